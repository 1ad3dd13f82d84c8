/*
 * Flattens one tipo into a dataset with one row per conta. buildDisplayTable first derives the
 * columns from the first conta's periodicidades and figures. It then lets a RowBuilder per conta
 * put each value into its matching column, and anything that finds no free column is collected as
 * "column: value" text. Only after every row is built is it known whether any row has such
 * leftovers, so the "Outros" memo column is appended last and filled as the rows are taken into
 * the dataset.
 */
#include "viewer/DisplayTable.h"

#include <vector>

namespace lrf::viewer {

namespace {

using dataset::FieldDef;
using dataset::FieldType;

// One conta's values in the table's columns, and what found no column.
class RowBuilder {
public:
    // values_ starts with one invalid QVariant per field, so an unset cell can be recognised and
    // the first value placed in a column wins.
    explicit RowBuilder(const QList<FieldDef>& fields) : fields_(&fields), values_(fields.size()) {}

    void placeText(const QString& column, const QString& text) { place(column, text, text); }

    // Periods and ids are numbers; a text that is none goes to the other values as written.
    void placeInteger(const QString& column, const QString& text) {
        // An empty id or periodicidade property leaves its cell empty and adds nothing to the
        // other values.
        if (text.isEmpty())
            return;
        bool isNumber = false;
        const int number = text.toInt(&isNumber);
        if (isNumber)
            place(column, number, text);
        else
            others_.append(column + QStringLiteral(": ") + text);
    }

    const QStringList& others() const { return others_; }
    // This moves values_ out, so it is called once per row. The row grows by the "Outros" field
    // only when it has leftovers and the column exists.
    QList<QVariant> take(int otherValuesField) {
        if (otherValuesField >= 0 && !others_.isEmpty()) {
            values_.resize(otherValuesField + 1);
            values_[otherValuesField] = others_.join(QStringLiteral("; "));
        }
        return std::move(values_);
    }

private:
    void place(const QString& column, const QVariant& value, const QString& text) {
        const int field = dataset::findField(*fields_, column);
        // A column missing from the table, or one already filled by an earlier value such as a
        // figure repeated in a period, sends the text to the other values instead.
        if (field >= 0 && !values_[field].isValid())
            values_[field] = value;
        else
            others_.append(column + QStringLiteral(": ") + text);
    }

    const QList<FieldDef>* fields_;
    QList<QVariant> values_;
    QStringList others_;
};

RowBuilder contaRow(const QList<FieldDef>& fields, const Conta& conta) {
    RowBuilder row(fields);
    row.placeText(kNameColumn, conta.name);
    row.placeText(kValueColumn, conta.value);
    row.placeInteger(kIdColumn, conta.id);
    // k counts from 1, like the names built in buildDisplayTable, so a conta's second
    // periodicidade fills "Periodicidade_2" and its figures fill "name_2".
    for (int k = 1; k <= conta.periodicidades.size(); ++k) {
        const Periodicidade& periodicidade = conta.periodicidades[k - 1];
        row.placeInteger(periodicidadeColumn(k), periodicidade.properties);
        for (const Dados& dados : periodicidade.dados)
            row.placeText(dadosColumn(dados.properties, k), dados.value);
    }
    return row;
}

}  // namespace

QString periodicidadeColumn(int period) {
    return QStringLiteral("Periodicidade_") + QString::number(period);
}

QString dadosColumn(const QString& properties, int period) {
    return properties + QLatin1Char('_') + QString::number(period);
}

DisplayTable buildDisplayTable(const Tipo& tipo) {
    QList<FieldDef> fields = {FieldDef::text(kNameColumn, 255), FieldDef::text(kValueColumn, 25),
                              FieldDef::of(kIdColumn, FieldType::Integer)};
    QStringList printable;
    // Only the first conta shapes the columns; a tipo with no contas gets just the three fixed
    // fields.
    if (!tipo.contas.isEmpty()) {
        const QList<Periodicidade>& periodicidades = tipo.contas.first().periodicidades;
        for (int k = 1; k <= periodicidades.size(); ++k) {
            fields.append(FieldDef::of(periodicidadeColumn(k), FieldType::Integer));
            // Only the first period's Periodicidade column is printable; later periods reach the
            // report only through their figure columns.
            if (k == 1)
                printable.append(periodicidadeColumn(k));
            for (const Dados& dados : periodicidades[k - 1].dados) {
                const QString column = dadosColumn(dados.properties, k);
                // A figure named twice in one period has one column; its second value is
                // listed with the other values.
                if (dataset::findField(fields, column) >= 0)
                    continue;
                fields.append(FieldDef::text(column, 25));
                printable.append(column);
            }
        }
    }

    std::vector<RowBuilder> rows;
    rows.reserve(tipo.contas.size());
    bool anyOthers = false;
    for (const Conta& conta : tipo.contas) {
        rows.push_back(contaRow(fields, conta));
        anyOthers = anyOthers || !rows.back().others().isEmpty();
    }
    int otherValuesField = -1;
    // "Outros" is appended after all rows are built, so its index is the old field count, and each
    // RowBuilder resizes its row to exactly that length plus one.
    if (anyOthers) {
        otherValuesField = static_cast<int>(fields.size());
        fields.append(FieldDef::of(kOtherValuesColumn, FieldType::Memo));
        printable.append(kOtherValuesColumn);
    }

    DisplayTable table;
    table.rows.setName(kDisplayTableName);
    table.rows.setFields(fields);
    table.rows.createDataset();
    for (RowBuilder& row : rows)
        table.rows.addStoredRow(row.take(otherValuesField));
    table.rows.first();
    // The report takes the first columns in their derived order, so with many figures only the
    // first period's figures are printed.
    table.extraReportFields = printable.mid(0, kExtraReportFields);
    return table;
}

}  // namespace lrf::viewer
