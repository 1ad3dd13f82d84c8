/*
 * Ties one annex's declaration to a data directory and routes every file operation through its
 * path: load reads the file into the declared fields, build makes a fresh zero-valued set of fixed
 * rows, save writes it back, and a file that cannot be read is renamed aside instead of being
 * overwritten. entitiesWithoutRecords compares a loaded dataset with the current entity list to
 * find entities that still need rows.
 */
#include "manual/AnnexFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <utility>

#include "common/Error.h"
#include "dataset/DataPacket.h"

namespace lrf::manual {

// Only a reference to the declaration is kept, so it must outlive this object; the references
// manualFile() returns do.
AnnexFile::AnnexFile(const ManualFile& declaration, QString dataDirectory)
    : declaration_(declaration), dataDirectory_(std::move(dataDirectory)) {}

QString AnnexFile::path() const {
    return manualFilePath(declaration_, dataDirectory_);
}

bool AnnexFile::exists() const {
    return QFileInfo::exists(path());
}

// Inserts are refused, and only a declaration with an index field gets sorted; among the shown
// declarations that is Guarantees, by Codigo. first() leaves the cursor on the first record.
dataset::Dataset AnnexFile::load() const {
    dataset::Dataset dataset(declaration_.fields);
    dataset.setName(declaration_.datasetName);
    dataset.loadFrom(dataset::loadDataPacket(path()));
    dataset.setInsertsRefused(true);
    if (!declaration_.indexField.isEmpty())
        dataset.sortBy({declaration_.indexField});
    dataset.first();
    return dataset;
}

dataset::Dataset AnnexFile::build(const QList<int>& entities) const {
    return buildFixedRows(declaration_, entities);
}

void AnnexFile::save(const dataset::Dataset& dataset) const {
    dataset::saveDataPacket(dataset, path());
}

QString AnnexFile::setDamagedFileAside() const {
    const QString damaged = path();
    QString aside = damaged + QStringLiteral(".danificado");
    // The first free name wins: if NAME.danificado and NAME.danificado2 both exist, the file
    // becomes NAME.danificado3.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = damaged + QStringLiteral(".danificado%1").arg(n);
    if (!QFile::rename(damaged, aside))
        throw Error(QStringLiteral("Não foi possível renomear \"%1\" para \"%2\".")
                        .arg(QDir::toNativeSeparators(damaged), QDir::toNativeSeparators(aside)));
    return aside;
}

QList<int> entitiesWithoutRecords(const dataset::Dataset& dataset, const ManualFile& declaration,
                                  const QList<int>& entities) {
    // Fails through requireField when the dataset lacks the declared entity field. The result
    // keeps the order of the given list, and a duplicated missing entity appears twice.
    const int entityField = dataset.requireField(declaration.entityField);
    QSet<int> present;
    for (int row = 0; row < dataset.rowCount(); ++row)
        present.insert(dataset.rowValues(row).at(entityField).toInt());
    QList<int> missing;
    for (int entity : entities)
        if (!present.contains(entity))
            missing.append(entity);
    return missing;
}

}  // namespace lrf::manual
