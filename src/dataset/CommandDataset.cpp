/*
 * Runs a query text through the connection source and loads the whole result into the dataset.
 * Fields are either declared once and kept, or cleared before each new result so that the result
 * brings its own.
 */
#include "dataset/CommandDataset.h"

#include "db/Database.h"

namespace lrf::dataset {

CommandDataset::CommandDataset(QString name, ConnectionSource connection)
    : connection_(std::move(connection)) {
    setName(name);
}

void CommandDataset::declareFields(QList<FieldDef> fields) {
    close();
    // An empty list counts as no declaration, so later results then supply their fields.
    fieldsDeclared_ = !fields.isEmpty();
    setFields(std::move(fields));
}

void CommandDataset::setCommandText(const QString& sql) {
    commandText_ = sql;
}

void CommandDataset::open() {
    // The query runs before openFetched closes anything, so a query that throws leaves the
    // previous records and text in place.
    openFetched(commandText_, connection_().query(commandText_));
}

void CommandDataset::openFetched(const QString& sql, const db::Result& result) {
    setCommandText(sql);
    close();
    // Undeclared fields are those of each new statement, not of the previous one.
    if (!fieldsDeclared_)
        setFields({});
    // With declared fields, the result is loaded against them; otherwise against the cleared list.
    loadResult(result);
}

void CommandDataset::openQuery(const QString& sql) {
    close();
    setCommandText(sql);
    open();
}

}  // namespace lrf::dataset
