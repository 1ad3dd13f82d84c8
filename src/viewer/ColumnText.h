#pragma once

#include <QString>

namespace lrf::viewer {

// How the window and the report show a column of a tipo's table to the user: headings in
// Portuguese and amounts in the Brazilian form. The table itself keeps the document's names and
// values (`lrf view` prints them raw for scripts).

// "Name" → "Descrição", "Value" → "Código", "Id" → "ID", "Periodicidade_2" → "Periodicidade (2)",
// a figure "valor_atualizado_1" → "Valor atualizado (1)"; "Outros" as it is.
QString columnHeading(const QString& column);
// A dados name as people read it ("valor_atualizado" → "Valor atualizado").
QString figureHeading(const QString& dadosName);

// A figure's amount as the user reads it ("12000.00" → "12.000,00"); the fixed columns, the
// other values and a figure that is no number are shown as written.
QString columnValueText(const QString& column, const QString& value);

}  // namespace lrf::viewer
