/*
 * Turns each pending record of a dataset into a parameterized INSERT or UPDATE on one table and
 * runs it on a connection. statementFor builds the text and fills the parameters in marker order;
 * writeRecords posts any open edit, walks the pending records, counts and describes the failures
 * and keeps the first engine error. apply and write differ only in the failure limit and in
 * whether written records are accepted at once.
 */
#include "dataset/UpdateResolver.h"

#include <QRegularExpression>

#include "dataset/DataError.h"
#include "dataset/Dataset.h"
#include "db/Database.h"

namespace lrf::dataset {

namespace {

// Table and column names go into the statement text as they are: they come from the program,
// never from the user, and anything but a plain name is refused.
void requirePlainName(const QString& name) {
    // A letter or underscore, then letters, digits, underscores or dollar signs: "A_1" passes,
    // "1A" and "a b" are refused.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!plain.match(name).hasMatch())
        throw DataError(QStringLiteral("Nome inválido para o banco: \"%1\"").arg(name));
}

}  // namespace

// Checking the names here makes a bad table or key name fail at construction, before any record is
// written.
UpdateResolver::UpdateResolver(QString table, QStringList keyColumns)
    : table_(std::move(table)), keyColumns_(std::move(keyColumns)) {
    requirePlainName(table_);
    for (const QString& key : keyColumns_)
        requirePlainName(key);
}

QString UpdateResolver::statementFor(const Dataset& dataset, int row, QVariantList& parameters) const {
    parameters.clear();
    const QList<FieldDef>& fields = dataset.fields();
    const QList<QVariant>& values = dataset.rowValues(row);
    const auto written = [&](qsizetype i) {
        return fields[i].writeBack && fields[i].type != FieldType::Nested;
    };

    if (dataset.rowChange(row) == RowChange::Inserted) {
        QStringList columns;
        QStringList markers;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // Null values are left out of an INSERT, so the table's default or null applies; with
            // no column left, DEFAULT VALUES is used.
            if (!written(i) || !values[i].isValid())
                continue;
            requirePlainName(fields[i].name);
            columns.append(fields[i].name);
            markers.append(QStringLiteral("?"));
            parameters.append(values[i]);
        }
        if (columns.isEmpty())
            return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_);
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table_, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
    }

    if (dataset.rowChange(row) != RowChange::Modified)
        return {};
    if (keyColumns_.isEmpty())
        throw DataError(QStringLiteral("Não há chave para gravar as alterações em %1").arg(table_));
    const QList<QVariant>& original = dataset.rowOriginalValues(row);
    QStringList assignments;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // Only written fields that differ from the original are set, so a Modified record changed
        // only in fields not written back gives empty text.
        if (!written(i) || sameValue(values[i], original[i]))
            continue;
        requirePlainName(fields[i].name);
        assignments.append(fields[i].name + QStringLiteral(" = ?"));
        parameters.append(values[i]);
    }
    if (assignments.isEmpty())
        return {};
    QStringList conditions;
    // The key comes from the original values, so a record whose key was edited is still found:
    // original ID 7 edited to 8 gives "SET ID = ? WHERE ID = ?" with 8 then 7. A null key becomes
    // IS NULL because "= ?" with null matches no row.
    for (const QString& key : keyColumns_) {
        const QVariant& keyValue = original[dataset.requireField(key)];
        if (keyValue.isValid()) {
            conditions.append(key + QStringLiteral(" = ?"));
            parameters.append(keyValue);
        } else {
            conditions.append(key + QStringLiteral(" IS NULL"));
        }
    }
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
        .arg(table_, assignments.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" AND ")));
}

int UpdateResolver::apply(Dataset& dataset, db::Connection& connection, int maxErrors) {
    return writeRecords(dataset, connection, maxErrors, true);
}

int UpdateResolver::write(Dataset& dataset, db::Connection& connection) {
    return writeRecords(dataset, connection, -1, false);
}

void UpdateResolver::acceptAll(Dataset& dataset) {
    for (int row = 0; row < dataset.rowCount(); ++row)
        if (dataset.rowChange(row) != RowChange::Unchanged)
            dataset.acceptRowChange(row);
}

// An edit or insert in progress is posted first so that it is written with the rest. The limit is
// checked before each pending record: with maxErrors 0 the first failure makes failed 1, and the
// loop stops at the next pending record.
int UpdateResolver::writeRecords(Dataset& dataset, db::Connection& connection, int maxErrors, bool accept) {
    errors_.clear();
    firstEngineError_.reset();
    if (dataset.state() == Dataset::State::Edit || dataset.state() == Dataset::State::Insert)
        dataset.post();
    int failed = 0;
    QVariantList parameters;
    for (int row = 0; row < dataset.rowCount(); ++row) {
        if (dataset.rowChange(row) == RowChange::Unchanged)
            continue;
        if (maxErrors >= 0 && failed > maxErrors)
            break;
        const QString sql = statementFor(dataset, row, parameters);
        if (sql.isEmpty()) {
            if (accept)
                dataset.acceptRowChange(row);
            continue;
        }
        try {
            // No affected record means the key matched nothing; it counts as a failure without an
            // engine error.
            if (connection.execute(sql, parameters) > 0) {
                if (accept)
                    dataset.acceptRowChange(row);
                continue;
            }
            errors_.append(QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
        } catch (const db::DbError& e) {
            errors_.append(e.message());
            if (!firstEngineError_)
                firstEngineError_ = e;
        }
        ++failed;
    }
    return failed;
}

}  // namespace lrf::dataset
