/*
 * Loads the code tables the commitment rules check against, and derives a commitment's court group
 * and code. ProgrammeCodes::load and EntityKinds::load read their tables through textColumns,
 * which turns the chosen columns of every row into text. ProgrammeCodes::refusal then checks a
 * functional code part by part against the loaded sets. commitmentCourtCode builds the court pair
 * from an economic category and an EntityKind.
 */
#include "classify/CommitmentReferences.h"

#include "dataset/Field.h"
#include "db/Database.h"

namespace lrf::classify {

namespace {

// clang-format off
const QString kFunctions = QStringLiteral("SELECT * FROM TABFUNCAO ORDER BY FUNCAO ASCENDING");
const QString kSubfunctions = QStringLiteral("SELECT * FROM TABSUBFUNCAO ORDER BY SUBFUNCAO ASCENDING");
const QString kProgrammes = QStringLiteral("SELECT * FROM TABPROGRAMA ORDER BY PROGRAMA ASCENDING");
const QString kActions = QStringLiteral("SELECT * FROM TABACAO ORDER BY PROJATIV,ACAO ASCENDING");
const QString kCategories = QStringLiteral("SELECT * FROM TABCATEC ORDER BY CATEC ASCENDING");
const QString kEntities = QStringLiteral("SELECT EMPRESA, TIPO, ADM FROM TABEMPRESA");
// clang-format on

// The named columns of every row of a statement, as text.
QList<QStringList> textColumns(db::Connection& connection, const QString& statement,
                               const QStringList& names) {
    // Indexes follow the order of `names`, each name matched case-insensitively. A name the result
    // lacks adds no index and makes every row shorter; a name matched by several columns adds each
    // of them.
    const db::Result result = connection.query(statement);
    QList<int> indexes;
    for (const QString& name : names)
        for (qsizetype c = 0; c < result.columns.size(); ++c)
            if (result.columns[c].name.compare(name, Qt::CaseInsensitive) == 0)
                indexes.append(int(c));
    QList<QStringList> rows;
    for (const db::Row& row : result.rows) {
        QStringList values;
        for (int index : indexes)
            values.append(dataset::valueAsText(row.value(index)));
        rows.append(values);
    }
    return rows;
}

}  // namespace

ProgrammeCodes ProgrammeCodes::load(db::Connection& connection) {
    ProgrammeCodes codes;
    // Only the named column of each table is kept, so the statements' ORDER BY does not affect the
    // sets.
    const auto codesOf = [&](const QString& statement, const QString& column, QSet<QString>& into) {
        for (const QStringList& row : textColumns(connection, statement, {column}))
            into.insert(row.value(0));
    };
    codesOf(kFunctions, QStringLiteral("FUNCAO"), codes.functions_);
    codesOf(kSubfunctions, QStringLiteral("SUBFUNCAO"), codes.subfunctions_);
    codesOf(kProgrammes, QStringLiteral("PROGRAMA"), codes.programmes_);
    codesOf(kCategories, QStringLiteral("CATEC"), codes.categories_);
    // Actions are kept as (PROJATIV, ACAO) pairs, so refusal checks the two together.
    for (const QStringList& row :
         textColumns(connection, kActions, {QStringLiteral("PROJATIV"), QStringLiteral("ACAO")}))
        codes.actions_.insert({row.value(0), row.value(1)});
    return codes;
}

// The code is cut at fixed positions, and the characters at 2, 6, 11 and 16 are skipped, not
// checked. For "04.122.0001.2001.0001" the parts are "04", "122", "0001" and the pair ("2001",
// "0001"). The first part missing from its table decides the message; a code that is too short
// yields empty parts.
std::optional<QString> ProgrammeCodes::refusal(const QString& functionalCode) const {
    if (!functions_.contains(functionalCode.mid(0, 2)))
        return kInvalidFunction;
    if (!subfunctions_.contains(functionalCode.mid(3, 3)))
        return kInvalidSubfunction;
    if (!programmes_.contains(functionalCode.mid(7, 4)))
        return kInvalidProgramme;
    if (!actions_.contains({functionalCode.mid(12, 4), functionalCode.mid(17, 4)}))
        return kInvalidAction;
    return std::nullopt;
}

EntityKinds EntityKinds::load(db::Connection& connection) {
    EntityKinds kinds;
    for (const QStringList& row :
         textColumns(connection, kEntities,
                     {QStringLiteral("EMPRESA"), QStringLiteral("TIPO"), QStringLiteral("ADM")}))
        kinds.kinds_.insert(row.value(0).toInt(), {row.value(1), row.value(2)});
    return kinds;
}

std::optional<QPair<QString, QString>> commitmentCourtCode(const QString& category,
                                                           const EntityKind& entity) {
    // The digit is the category's third character and must be 1 to 6. A blank category, one
    // shorter than three characters, or any other digit gives none.
    const QString digit = category.mid(2, 1);
    if (category.trimmed().isEmpty() || digit.size() != 1 || digit < QLatin1String("1") ||
        digit > QLatin1String("6"))
        return std::nullopt;
    // Characters 4 and 5 equal to "91" mark the category as intra-budget. That sets the group
    // ("10" instead of "01") and the first digit of the pattern.
    const bool intraBudget = category.mid(4, 2) == QLatin1String("91");
    // The code patterns by entity, "d" standing for the digit.
    QString pattern;
    if (entity.type == QLatin1String("2"))
        pattern = intraBudget ? QStringLiteral("7.d00.000") : QStringLiteral("2.d00.000");
    else if (entity.administration == QLatin1String("D"))
        pattern = intraBudget ? QStringLiteral("6.100.d00") : QStringLiteral("1.100.d00");
    else
        pattern = intraBudget ? QStringLiteral("6.200.d00") : QStringLiteral("1.200.d00");
    return QPair<QString, QString>{intraBudget ? QStringLiteral("10") : QStringLiteral("01"),
                                   pattern.replace(QLatin1Char('d'), digit)};
}

}  // namespace lrf::classify
