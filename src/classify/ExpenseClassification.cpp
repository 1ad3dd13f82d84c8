/*
 * Shows, checks and classifies the expense allocations of DESDIS against the court chart. The
 * constructor declares the table, its fields and the grid columns; cellColour builds, per court
 * column, a filter text from the row's category, type, function and patrimonial code and hands it
 * with the chart to accountColour or pairColour. lookupFor builds the F2 and F3 list requests with
 * filters close to, but not the same as, the colour ones. classifyCurrent writes, in one edit and
 * post, the court account found from the category for budgetary rows and the health group and code
 * from healthCode. The filter builders apply their rules in order, each later match replacing the
 * earlier.
 */
#include "classify/ExpenseClassification.h"

#include "classify/CourtChart.h"
#include "classify/RowFields.h"
#include "dataset/Dataset.h"

namespace lrf::classify {

namespace {

using dataset::FieldDef;
using dataset::FieldType;
using CourtCode = QPair<QString, QString>;

const QString kCategory = QStringLiteral("CATEC");
const QString kFunction = QStringLiteral("FUNCAO");
const QString kType = QStringLiteral("TIPO");
const QString kExtra = QStringLiteral("EXTRA");
const QString kPatrimonial = QStringLiteral("BALCO");
const QString kAppropriation = QStringLiteral("DOTAC");

const QString kAccountTitle = QStringLiteral("Plano TCE (F2)");
const QString kGroupTitle = QStringLiteral("Gr.TCE(F3)");
const QString kCodeTitle = QStringLiteral("Fonte TCE(F3)");

const QString kHealth = QStringLiteral("10");
const QString kEducation = QStringLiteral("12");

// Characters 5 and 6 of the category: "91" marks an intra-budget expense.
bool intraBudget(const RowFields& row) {
    return row.text(kCategory).mid(4, 2) == QLatin1String("91");
}

bool categoryBegins(const RowFields& row, const char* digit) {
    return row.text(kCategory).startsWith(QLatin1String(digit));
}

bool isEducationType(const QString& type) {
    // Allocation types whose group filter narrows to court group 205.
    static const QStringList types{QStringLiteral("EF"), QStringLiteral("EI"), QStringLiteral("FM"),
                                   QStringLiteral("FO"), QStringLiteral("QE")};
    return types.contains(type);
}

// An allocation of unpaid commitments of earlier exercises.
bool carriesCommitments(const RowFields& row) {
    // Compares the first four characters of BALCO: "321101" gives "3211".
    return row.prefix(kPatrimonial, 4) == QLatin1String("3211");
}

bool mustBeClassified(const RowFields& row) {
    const QString function = row.text(kFunction);
    // Health ("10") and education ("12") allocations.
    return function == kHealth || function == kEducation;
}

// The expense plan groups of the court account, each step replacing the previous one. The
// colour check and the F2 list differ in their start and in the capital intra-budget group.
// clang-format off
QString accountFilter(const RowFields& row, const QString& start, const QString& capitalIntraBudget) {
    QString filter = start;
    if (categoryBegins(row, "3") && !intraBudget(row)) filter = QStringLiteral("TIPO = 'D' AND CODTIPO = '201'");
    if (categoryBegins(row, "4") && !intraBudget(row)) filter = QStringLiteral("TIPO = 'D' AND CODTIPO = '202'");
    if (categoryBegins(row, "3") && intraBudget(row)) filter = QStringLiteral("TIPO = 'D' AND CODTIPO = '208' ");
    if (categoryBegins(row, "4") && intraBudget(row)) filter = capitalIntraBudget;
    if (row.number(kAppropriation) == 0.0 && !row.isBlank(kCategory)) filter = QStringLiteral("TIPO = 'D'");
    return filter;
}

// Health group 206 without the three numbers 4.10, 4.20 and 4.30.
const QString kHealthGroupFilter = QStringLiteral(
    "TIPO = 'V' AND CODTIPO = '206' AND NUM_CONTABIL <> '4.10' AND NUM_CONTABIL <> '4.20' AND NUM_CONTABIL <> '4.30'");
// clang-format on

QString accountColourFilter(const RowFields& row) {
    // A capital intra-budget expense is accepted against any expense plan group.
    return accountFilter(row, QStringLiteral("TIPO = 'D'"), QStringLiteral("TIPO = 'D'"));
}

// Later steps win: type "SD" with function "12" ends as group 205, and a patrimonial code starting
// "3211" gives "TIPO = 'P'" whatever the type or function.
QString groupColourFilter(const RowFields& row) {
    QString filter = QStringLiteral("TIPO = 'V'");
    const QString type = row.text(kType);
    const QString function = row.text(kFunction);
    if (type == QLatin1String("SD") || function == kHealth)
        filter = kHealthGroupFilter + QLatin1Char(' ');
    if (isEducationType(type) || function == kEducation)
        filter = QStringLiteral("TIPO = 'V' AND CODTIPO = '205'");
    if (carriesCommitments(row))
        filter = QStringLiteral("TIPO = 'P'");
    return filter;
}

QString codeColourFilter(const RowFields& row) {
    // The code column only checks the kind letter: 'P' for allocations of earlier commitments, 'V'
    // for the rest.
    return carriesCommitments(row) ? QStringLiteral("TIPO = 'P'") : QStringLiteral("TIPO = 'V'");
}

}  // namespace

ExpenseClassification::ExpenseClassification() {
    table_.datasetName = QStringLiteral("CdsDesdis");
    table_.statement = QStringLiteral("SELECT * FROM DESDIS ORDER BY FICHA ASCENDING");
    table_.table = QStringLiteral("DESDIS");
    table_.keyColumns = {QStringLiteral("FICHA")};
    // `text` defaults to not required and `number` to a Double field; FICHA is the key of the
    // allocation table.
    const auto text = [](const char* name, int width, bool required = false) {
        return FieldDef::text(QString::fromLatin1(name), width, required);
    };
    const auto number = [](const char* name, FieldType type = FieldType::Double) {
        return FieldDef::of(QString::fromLatin1(name), type);
    };
    table_.fields = {
        FieldDef::of(QStringLiteral("FICHA"), FieldType::Integer, true),
        text("PODER", 2, true),
        text("ORGAO", 3, true),
        text("UNIDADE", 2, true),
        text("FUNCAO", 2),
        text("SUBFUNCAO", 3),
        text("PROGRAMA", 4),
        text("PROJATIV", 4),
        text("ACAO", 4),
        text("CATEGORIA", 1),
        text("GRUPO", 1),
        text("MODALIDADE", 2),
        text("ELEMENTO", 2),
        text("DESDOBRO", 2),
        text("TIPO", 2),
        text("VINGRUPO", 3, true),
        text("VINCODIGO", 3, true),
        text("BALCO", 6),
        text("INCI", 8),
        number("DOTAC"),
        number("EMAED"),
        number("ALTDO"),
        number("SATUA"),
        text("TIPOORC", 1),
        text("CODLO", 9),
        text("CFPRO", 21),
        text("CATEC", 12),
        number("FORIGEM", FieldType::Integer),
        text("EXTRA", 1, true),
        text("ESPECIAL", 1),
        text("FONGRUPO", 3),
        text("FONCODIGO", 4),
        number("FONINDUSO", FieldType::Integer),
        number("TOTRESERVA"),
        number("SALDO_RESERVA"),
        text("BALCO_TCE", 18),
        text("RESTOS", 1),
        number("EMPRESA", FieldType::Integer),
        number("CODFOR", FieldType::Integer),
        text("CREDITO", 2),
        number("DT_INSERIR", FieldType::Date),
        number("DT_ALTERAR", FieldType::Date),
        text("EXP_TCE", 1),
        text("GRUPO_TCE", 5),
        text("COD_TCE", 18),
    };
    // The titles are what cellColour and the checks match on, so a changed title constant changes
    // which check a column gets; only the three court columns are editable.
    columns_ = {
        {QStringLiteral("FICHA"), QStringLiteral("Ficha")},
        {QStringLiteral("EMPRESA"), QStringLiteral("Ent.")},
        {QStringLiteral("CODLO"), QStringLiteral("Local")},
        {QStringLiteral("CFPRO"), QStringLiteral("Funcional")},
        {kCategory, QStringLiteral("Cat. Econ.")},
        {QStringLiteral("VINGRUPO"), QStringLiteral("VinGr.")},
        {QStringLiteral("VINCODIGO"), QStringLiteral("VinCod.")},
        {kType, QStringLiteral("Tipo")},
        {kExtra, QStringLiteral("Extra")},
        {kPatrimonial, QStringLiteral("Cód.Patr.")},
        {.field = kAppropriation,
         .title = QStringLiteral("Dotação"),
         .displayPattern = dataset::kSignedMoneyPattern},
        {.field = kCourtAccount, .title = kAccountTitle, .editable = true},
        {.field = kCourtGroup, .title = kGroupTitle, .editable = true},
        {.field = kCourtCode, .title = kCodeTitle, .editable = true},
    };
}

CellColour ExpenseClassification::cellColour(const RowFields& row, const QString& columnTitle,
                                             const CourtChart& chart) const {
    // Education and health allocations must be classified: their blank court pair is an error.
    const CellColour blank = mustBeClassified(row) ? CellColour::Red : CellColour::Grey;
    if (columnTitle == kAccountTitle)
        return accountColour(row, accountColourFilter(row), chart);
    if (columnTitle == kGroupTitle)
        return pairColour(row, kCourtGroup, groupColourFilter(row), chart, blank);
    if (columnTitle == kCodeTitle)
        return pairColour(row, kCourtCode, codeColourFilter(row), chart, blank);
    // Any other column title keeps the base colour.
    return CellColour::Base;
}

std::optional<LookupRequest> ExpenseClassification::lookupFor(int keyCode, const RowFields& row) const {
    if (keyCode == kKeyF2) {
        // No list for a blank category or an extra-budgetary ("S") allocation.
        if (row.isBlank(kCategory) || row.text(kExtra) == QLatin1String("S"))
            return std::nullopt;
        // clang-format off
        const QString filter = accountFilter(row,
            QStringLiteral("TIPO = 'D' AND CODTIPO <> '203' AND CODTIPO <> '012' AND CODTIPO <> '013'"),
            QStringLiteral("TIPO = 'D' AND CODTIPO = '209' "));
        // clang-format on
        return LookupRequest{
            LookupRequest::List::CourtAccounts, filter, {{kCourtAccount, QStringLiteral("NUM_CONTABIL")}}};
    }
    if (keyCode == kKeyF3) {
        // Unlike the colour check, the list does not look at the function.
        QString filter = QStringLiteral("TIPO = 'V' AND CODTIPO <> '105' AND CODTIPO <> '106'");
        const QString type = row.text(kType);
        if (type == QLatin1String("SD"))
            filter = kHealthGroupFilter;
        if (isEducationType(type))
            filter = QStringLiteral("TIPO = 'V' AND CODTIPO = '205'");
        if (carriesCommitments(row))
            filter = QStringLiteral("TIPO = 'P'");
        // A picked row fills both the court group (from CODTIPO) and the court code (from
        // NUM_CONTABIL).
        return LookupRequest{
            LookupRequest::List::CourtAccounts,
            filter,
            {{kCourtGroup, QStringLiteral("CODTIPO")}, {kCourtCode, QStringLiteral("NUM_CONTABIL")}}};
    }
    return std::nullopt;
}

std::optional<QPair<QString, QString>> ExpenseClassification::healthCode(const RowFields& row) {
    if (row.text(kFunction) != kHealth)
        return std::nullopt;
    const QString nine = row.prefix(kCategory, 9);
    const QString three = row.prefix(kCategory, 3);
    static const QStringList personnel{QStringLiteral("3.1.90.11"), QStringLiteral("3.1.90.01"),
                                       QStringLiteral("3.1.90.03")};
    std::optional<CourtCode> code;
    // Each matching rule overwrites the code, so the last rule that applies decides.
    const auto give = [&](const char* courtCode) {
        code = CourtCode{QStringLiteral("206"), QString::fromLatin1(courtCode)};
    };
    if (nine == personnel[0])
        give("1.11");
    if (nine == personnel[1])
        give("1.12");
    if (nine == personnel[2])
        give("1.13");
    if (row.text(QStringLiteral("CATEGORIA")) == QLatin1String("3") && !personnel.contains(nine) &&
        three != QLatin1String("3.2"))
        give("1.20");
    if (three == QLatin1String("3.2"))
        give("1.30");
    if (three == QLatin1String("4.4"))
        give("2.10");
    if (three == QLatin1String("4.5"))
        give("2.20");
    if (three == QLatin1String("4.6"))
        give("2.30");
    // None when no rule applies, for example a category starting "5" with CATEGORIA other than
    // "3".
    return code;
}

RowOutcome ExpenseClassification::classifyCurrent(dataset::Dataset& rows, const CourtChart& chart) const {
    const RowFields row = RowFields::current(rows);
    std::optional<QString> account;
    // Only budgetary ("N") allocations get an account from their category; the health code is
    // tried for every row.
    if (row.text(kExtra) == QLatin1String("N"))
        account = searchByZeroing(row.text(kCategory), chart);
    const std::optional<CourtCode> code = healthCode(row);
    if (!account && !code)
        return RowOutcome::Left;
    rows.edit();
    // A found account overwrites any court account already set; without one, the existing value
    // stays.
    if (account)
        rows.setValue(kCourtAccount, *account);
    if (code) {
        // The health code replaces both the group and the code, written in the same edit as the
        // account.
        rows.setValue(kCourtGroup, code->first);
        rows.setValue(kCourtCode, code->second);
    }
    rows.post();
    return RowOutcome::Classified;
}

}  // namespace lrf::classify
