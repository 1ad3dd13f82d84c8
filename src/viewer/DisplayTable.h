#pragma once

#include <QString>
#include <QStringList>

#include "dataset/Dataset.h"
#include "viewer/ViewerDocument.h"

namespace lrf::viewer {

// The flat table of one tipo (`CdsVer`): one row per conta with its name, value and id and,
// for every periodicidade k of the tipo's first conta, the column "Periodicidade_k" and one
// column per figure of that periodicidade, named after the figure ("valor_orcado_1").
//
// A conta whose periodicidades or figures differ from the first conta's puts each value in the
// column of the same name and period; a value that has no column there (or cannot be held by
// it) is listed in the last column, "Outros", as "column: value" — nothing is dropped.
struct DisplayTable {
    dataset::Dataset rows;
    // The columns the report prints in its extra fields, in order: the first periodicidade
    // column, then the figure columns (and "Outros"), at most kExtraReportFields of them.
    QStringList extraReportFields;
};

inline constexpr int kExtraReportFields = 8;
inline const QString kDisplayTableName = QStringLiteral("CdsVer");
inline const QString kNameColumn = QStringLiteral("Name");
inline const QString kValueColumn = QStringLiteral("Value");
inline const QString kIdColumn = QStringLiteral("Id");
inline const QString kOtherValuesColumn = QStringLiteral("Outros");

QString periodicidadeColumn(int period);
QString dadosColumn(const QString& properties, int period);

DisplayTable buildDisplayTable(const Tipo& tipo);

}  // namespace lrf::viewer
