#pragma once

#include <QString>
#include <functional>

#include "dataset/Dataset.h"

namespace lrf::db {
class Connection;
}

namespace lrf::dataset {

// A dataset fed by a query text on one of the data module's connections: set the text, open,
// and the whole result is fetched into memory (columns read by name, a null as 0 or "").
class CommandDataset : public Dataset {
public:
    using ConnectionSource = std::function<db::Connection&()>;

    CommandDataset(QString name, ConnectionSource connection);

    // A dataset over one table declares its columns once: every open then checks that the
    // result has them (FieldNotFound otherwise) and converts to their types. Without a
    // declaration the fields are those of each statement's result.
    void declareFields(QList<FieldDef> fields);

    void setCommandText(const QString& sql);
    // Runs the command text and replaces the records with its result. The filter text stays.
    void open();
    // Close, set the text, open: the way every one-off query of the program runs.
    void openQuery(const QString& sql);
    // Close, set the text, and take rows already fetched for it (the same statement's result
    // reused within one read-only run).
    void openFetched(const QString& sql, const db::Result& result);

private:
    ConnectionSource connection_;
    QString commandText_;
    bool fieldsDeclared_ = false;
};

}  // namespace lrf::dataset
