/*
 * Turns a display table's column names and stored values into what the window and the report show.
 * The fixed columns get Portuguese headings. A figure column "name_k" becomes its readable name
 * with the period in parentheses. A value that parses as a C-locale number is rewritten with two
 * decimals in the Brazilian form.
 */
#include "viewer/ColumnText.h"

#include <QRegularExpression>

#include "common/BrazilianLocale.h"
#include "viewer/DisplayTable.h"

namespace lrf::viewer {

namespace {

// A column of a period: its name and the period ("valor_orcado_1" → "valor_orcado", "1").
const QRegularExpression kPeriodColumn(QStringLiteral("^(.+)_(\\d+)$"));

// The comparison ignores case, so "name" or "ID" also count as fixed columns, and columnValueText
// leaves their text as it is.
bool isFixedColumn(const QString& column) {
    for (const QString& fixed : {kNameColumn, kValueColumn, kIdColumn, kOtherValuesColumn})
        if (column.compare(fixed, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

QString columnHeading(const QString& column) {
    if (column.compare(kNameColumn, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Descrição");
    if (column.compare(kValueColumn, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Código");
    if (column.compare(kIdColumn, Qt::CaseInsensitive) == 0)
        return QStringLiteral("ID");
    const QRegularExpressionMatch period = kPeriodColumn.match(column);
    if (!period.hasMatch())
        return column;
    // For "valor_orcado_1" the greedy first group takes "valor_orcado" and the second takes "1",
    // which gives "Valor orcado (1)".
    return figureHeading(period.captured(1)) + QStringLiteral(" (") + period.captured(2) + QLatin1Char(')');
}

QString figureHeading(const QString& dadosName) {
    QString name = QString(dadosName).replace(QLatin1Char('_'), QLatin1Char(' ')).simplified();
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QString columnValueText(const QString& column, const QString& value) {
    if (isFixedColumn(column) || column.startsWith(QStringLiteral("Periodicidade_"), Qt::CaseInsensitive))
        return value;
    // The document writes its amounts with a point before the decimals ("12000.00").
    bool isAmount = false;
    // Parsing in the C locale makes "12000.00" read as twelve thousand; text that fails to parse
    // comes back unchanged.
    const double amount = QLocale::c().toDouble(value.trimmed(), &isAmount);
    return isAmount ? brazilianLocale().toString(amount, 'f', 2) : value;
}

}  // namespace lrf::viewer
