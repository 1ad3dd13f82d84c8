/*
 * Builds the SQL text of the two lookup windows: a fixed statement listing everything and, per
 * search column, a statement narrowed by the typed text, which db::sqlQuote quotes before it is
 * put inside the literal. Court accounts are searched by exact group, by number prefix or by
 * description substring; economic categories by code prefix or by name substring. Both keep their
 * list order, group and number for accounts and CATEC for categories.
 */
#include "classify/LookupSearch.h"

#include "db/SqlText.h"

namespace lrf::classify {

using dataset::FieldDef;

// clang-format off
const QString CourtAccountSearch::kStatement = QStringLiteral(
    "SELECT A.*,B.DESC_TIPO, B.TIPO FROM KARVO_CONPLA A INNER JOIN KARVO_TIPO B ON B.CODTIPO = A.CODTIPO "
    "ORDER BY A.CODTIPO, A.NUM_CONTABIL ASC");

const QString CategorySearch::kStatement = QStringLiteral("SELECT * FROM TABCATEC ORDER BY CATEC ASCENDING");
// clang-format on

QList<FieldDef> CourtAccountSearch::fields() {
    // DESC_TIPO and TIPO come from the joined KARVO_TIPO row.
    return {FieldDef::text(QStringLiteral("CODTIPO"), 5), FieldDef::text(QStringLiteral("NUM_CONTABIL"), 18),
            FieldDef::text(QStringLiteral("DESC_CONTABIL"), 150),
            FieldDef::text(QStringLiteral("DESC_TIPO"), 150), FieldDef::text(QStringLiteral("TIPO"), 1)};
}

QString CourtAccountSearch::statement(Column column, const QString& text) {
    QString condition;
    // Blankness is judged on the trimmed text; whitespace alone therefore gives the unfiltered
    // list.
    if (!text.trimmed().isEmpty()) {
        const QString quoted = db::sqlQuote(text);
        // clang-format off
        switch (column) {
            // Example: Group with "201" gives WHERE A.CODTIPO = '201', an exact match; Code with
            // "1.1" gives LIKE '1.1%', so every number starting with 1.1 is listed.
            case Column::Group: condition = QStringLiteral(" WHERE A.CODTIPO = '") + quoted + QStringLiteral("'"); break;
            case Column::Code: condition = QStringLiteral(" WHERE A.NUM_CONTABIL LIKE '") + quoted + QStringLiteral("%'"); break;
            case Column::Description: condition = QStringLiteral(" WHERE A.DESC_CONTABIL LIKE '%") + quoted + QStringLiteral("%'"); break;
        }
        // clang-format on
    }
    // The condition starts with its own space and is empty for blank text, so the statement reads
    // the same as kStatement apart from spacing.
    return QStringLiteral(
               "SELECT A.*,B.DESC_TIPO, B.TIPO FROM KARVO_CONPLA A INNER JOIN KARVO_TIPO B ON B.CODTIPO = "
               "A.CODTIPO ") +
           condition + QStringLiteral(" ") + QStringLiteral("ORDER BY A.CODTIPO, A.NUM_CONTABIL ASC");
}

QList<FieldDef> CategorySearch::fields() {
    return {FieldDef::text(QStringLiteral("CATEGORIA"), 1, true),
            FieldDef::text(QStringLiteral("GRUPO"), 1, true),
            FieldDef::text(QStringLiteral("MODALIDADE"), 2, true),
            FieldDef::text(QStringLiteral("ELEMENTO"), 2, true),
            FieldDef::text(QStringLiteral("DESDOBRO"), 2, true),
            FieldDef::text(QStringLiteral("NOME"), 60, true),
            FieldDef::text(QStringLiteral("CATEC"), 12),
            FieldDef::text(QStringLiteral("COD_TCE"), 20)};
}

QString CategorySearch::statement(Column column, const QString& text) {
    // Unlike the court search, the trimmed text is both tested and quoted.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("SELECT * FROM TABCATEC ORDER BY CATEC ASCENDING ");
    const QString quoted = db::sqlQuote(trimmed);
    // clang-format off
    if (column == Column::Category)
        return QStringLiteral("SELECT * FROM TABCATEC WHERE CATEC LIKE '") + quoted + QStringLiteral("%' ORDER BY CATEC ASCENDING ");
    return QStringLiteral("SELECT * FROM TABCATEC WHERE NOME LIKE '%") + quoted + QStringLiteral("%' ORDER BY CATEC ASCENDING ");
    // clang-format on
}

}  // namespace lrf::classify
