#pragma once

#include <QList>
#include <QString>

#include "dataset/Dataset.h"
#include "manual/ManualFiles.h"

namespace lrf::manual {

// One annex's data file as its window keeps it: read into the declared fields, saved whole and
// atomically, and, when it exists but cannot be read, set aside rather than overwritten.
class AnnexFile {
public:
    AnnexFile(const ManualFile& declaration, QString dataDirectory);

    const ManualFile& declaration() const { return declaration_; }
    // The existing file's own spelling of the name, or the declared name in the data directory.
    QString path() const;
    bool exists() const;

    // Every record of the file in the declared fields, in the declared order (guarantees by code),
    // inserts refused. Throws dataset::DataError naming the file when it cannot be read or lacks a
    // declared field.
    dataset::Dataset load() const;
    // The fixed rows of the entities, every amount 0, in the declared order.
    dataset::Dataset build(const QList<int>& entities) const;
    // Writes every record, whatever the dataset's filter, through a temporary file that replaces
    // the previous one only once complete. Throws dataset::DataError naming the file.
    void save(const dataset::Dataset& dataset) const;
    // Renames a file that cannot be read to NAME.danificado (NAME.danificado2, 3 ... when that is
    // taken) and returns the new path; the file's bytes stay as they were. Throws lrf::Error.
    QString setDamagedFileAside() const;

private:
    const ManualFile& declaration_;
    QString dataDirectory_;
};

// The entities of the list that have no record in the dataset (entities created after the file).
QList<int> entitiesWithoutRecords(const dataset::Dataset& dataset, const ManualFile& declaration,
                                  const QList<int>& entities);

}  // namespace lrf::manual
