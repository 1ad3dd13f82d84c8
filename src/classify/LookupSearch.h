#pragma once

#include <QList>
#include <QString>

#include "dataset/Field.h"

namespace lrf::classify {

// The court account lookup (`TFrmPesPlano`, dataset `CdsPlano`): the whole chart with the
// group names, and the statement of a search by the chosen column. The typed text is quoted,
// so that a quote in it is searched as a quote.
struct CourtAccountSearch {
    enum class Column { Group, Code, Description };  // "Grupo", "Código", "Descrição Código Contabil"

    static const QString kStatement;  // every account, in group and number order
    static QList<dataset::FieldDef> fields();
    // Blank text (after trimming): every account; otherwise the text as typed.
    static QString statement(Column column, const QString& text);
};

// The economic category lookup (`TFrmPesCatec`, dataset `CdsCatec`).
struct CategorySearch {
    enum class Column { Category, Description };  // "Cat.Econ.", "Descrição"

    static const QString kStatement;
    static QList<dataset::FieldDef> fields();
    // Blank text: every category; otherwise the trimmed text.
    static QString statement(Column column, const QString& text);
};

}  // namespace lrf::classify
