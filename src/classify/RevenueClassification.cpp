/*
 * Shows, checks and classifies the revenue allocations of RECDIS against the court chart. The
 * filters come from the first digit of the revenue code CODRE, from its leading characters, from
 * the type and from EXTRA; cellColour passes them to accountColour and pairColour, and lookupFor
 * to the F2 and F3 lists. classifyCurrent handles only budgetary rows: it turns the revenue code
 * into a dotted account candidate, hands it to searchByZeroing and, only when an account is found,
 * writes it together with any group and code from courtCode. In the rule chains a later match
 * replaces an earlier one.
 */
#include "classify/RevenueClassification.h"

#include "classify/CourtChart.h"
#include "classify/RowFields.h"
#include "dataset/Dataset.h"

namespace lrf::classify {

namespace {

using dataset::FieldDef;
using dataset::FieldType;
using CourtCode = QPair<QString, QString>;

const QString kRevenueCode = QStringLiteral("CODRE");
const QString kType = QStringLiteral("TIPO");
const QString kExtra = QStringLiteral("EXTRA");

const QString kAccountTitle = QStringLiteral("Plano TCE (F2)");
const QString kGroupTitle = QStringLiteral("Grupo TCE (F3)");
const QString kCodeTitle = QStringLiteral("Fonte TCE (F3)");

// Differs from the expense list: "ED" and "FU" count here, "FM" and "FO" do not.
bool isEducation(const QString& type) {
    static const QStringList types{QStringLiteral("ED"), QStringLiteral("EF"), QStringLiteral("EI"),
                                   QStringLiteral("FU"), QStringLiteral("QE")};
    return types.contains(type);
}

bool budgetary(const RowFields& row) {
    return row.text(kExtra) == QLatin1String("N");
}

QChar firstDigit(const RowFields& row) {
    const QString code = row.text(kRevenueCode);
    // An empty code gives a null character, which no switch case or '9' test matches.
    return code.isEmpty() ? QChar() : code[0];
}

bool creditOperation(const RowFields& row) {
    // Codes starting "211" or "212", for example "2114.02".
    const QString prefix = row.prefix(kRevenueCode, 3);
    return prefix == QLatin1String("211") || prefix == QLatin1String("212");
}

// The court account groups a revenue code may use, by its first digit; none for the others.
// clang-format off
std::optional<QString> accountGroupFilter(const RowFields& row) {
    // Digits 3 to 6 fall to the default and give none; accountColourFilter then uses "TIPO = 'R'".
    switch (firstDigit(row).unicode()) {
        case '1': return QStringLiteral("TIPO = 'R' AND CODTIPO = 101");
        case '2': return QStringLiteral("TIPO = 'R' AND CODTIPO = 102");
        case '7': return QStringLiteral("TIPO = 'R' AND CODTIPO = 108 OR CODTIPO = 103");
        case '8': return QStringLiteral("TIPO = 'R' AND CODTIPO = 109 OR CODTIPO = 103");
        case '9':
            // A '9' code that is not budgetary gives none as well.
            if (budgetary(row)) return QStringLiteral("TIPO = 'R' AND CODTIPO ='001'");
            break;
        default: break;
    }
    return std::nullopt;
}

// The court groups of the pair, each step replacing the previous one; `start` and `health`
// differ between the colour check and the F3 list.
QString pairFilter(const RowFields& row, const QString& start, const QString& health) {
    // Later steps win: a credit code of type "SD" ends as group 009, and a budgetary '9' code ends
    // as 111 whatever its type; the two last steps cannot both match, as credit codes start with
    // '2'.
    QString filter = start;
    const QString type = row.text(kType);
    if (type == QLatin1String("SD")) filter = health;
    if (isEducation(type)) filter = QStringLiteral("TIPO = 'V' AND CODTIPO = '105'");
    if (creditOperation(row)) filter = QStringLiteral("TIPO = 'V' AND CODTIPO = '009'");
    if (firstDigit(row) == QLatin1Char('9') && budgetary(row)) filter = QStringLiteral("TIPO = 'V' AND CODTIPO = '111'");
    return filter;
}
// clang-format on

QString accountColourFilter(const RowFields& row) {
    if (firstDigit(row) == QLatin1Char('9') && row.text(kExtra) == QLatin1String("S"))
        return QStringLiteral("TIPO = '-1'");  // an extra-budgetary revenue has no court account
    return accountGroupFilter(row).value_or(QStringLiteral("TIPO = 'R'"));
}

QString pairColourFilter(const RowFields& row) {
    return pairFilter(row, QStringLiteral("TIPO = 'V'"), QStringLiteral("TIPO = 'V' AND CODTIPO = '106'"));
}

// Health revenues by the first seven characters of their code.
CourtCode healthCode(const QString& prefix) {
    // Keyed by the first seven characters, such as "2421.01"; a code in no list still gets 3.00,
    // so a health revenue always receives group 106.
    static const QList<QPair<QStringList, QString>> codes{
        {{"2421.01", "2471.01", "1721.33", "1761.01"}, "1.10"},
        {{"1762.01", "2422.01", "1722.33", "2472.01"}, "1.20"},
        {{"1763.01"}, "1.30"},
        {{"2123.02", "2114.02"}, "2.00"},
    };
    for (const auto& [prefixes, code] : codes)
        if (prefixes.contains(prefix))
            return {QStringLiteral("106"), code};
    return {QStringLiteral("106"), QStringLiteral("3.00")};
}

// Credit operations by the first four digits of their code; revenues of type "RD" and the
// listed seven-character codes stay out.
struct CreditRule {
    const char* prefix;
    // Null means no code of that prefix is excluded.
    const char* excluded;  // first seven characters kept out, or null
    const char* code;
};
// clang-format off
const CreditRule kCreditRules[] = {
    {"2111", "2111.01", "1.10"},
    {"2114", nullptr,   "1.20"},
    {"2119", nullptr,   "1.30"},
    {"2121", "2121.01", "2.10"},
    {"2123", "2123.07", "2.20"},
    {"2129", nullptr,   "2.30"},
};
// clang-format on

std::optional<CourtCode> creditCode(const RowFields& row) {
    if (row.text(kType) == QLatin1String("RD"))
        return std::nullopt;
    const QString prefix = row.prefix(kRevenueCode, 4);
    const QString seven = row.prefix(kRevenueCode, 7);
    // The first rule whose prefix matches decides: "2111.01" matches 2111 but is excluded and no
    // other rule has that prefix, so none; "2114.02" gives 009/1.20.
    for (const CreditRule& rule : kCreditRules)
        if (prefix == QLatin1String(rule.prefix) && !(rule.excluded && seven == QLatin1String(rule.excluded)))
            return CourtCode{QStringLiteral("009"), QString::fromLatin1(rule.code)};
    return std::nullopt;
}

}  // namespace

RevenueClassification::RevenueClassification() {
    table_.datasetName = QStringLiteral("CdsRecdis");
    table_.statement = QStringLiteral("SELECT * FROM RECDIS ORDER BY FICHA ASCENDING");
    table_.table = QStringLiteral("RECDIS");
    table_.keyColumns = {QStringLiteral("FICHA")};
    // The court account, group and code fields are part of the table, with widths 18, 5 and 18.
    table_.fields = {
        FieldDef::of(QStringLiteral("FICHA"), FieldType::Integer, true),
        FieldDef::text(kRevenueCode, 13, true),
        FieldDef::text(QStringLiteral("LEGIS"), 60),
        FieldDef::text(QStringLiteral("VINGRUPO"), 3, true),
        FieldDef::text(QStringLiteral("VINCODIGO"), 3, true),
        FieldDef::of(QStringLiteral("DTREC"), FieldType::DateTime),
        FieldDef::text(QStringLiteral("BALCO"), 6),
        FieldDef::text(kType, 2),
        FieldDef::of(QStringLiteral("TOTOR"), FieldType::Double),
        FieldDef::of(QStringLiteral("ALTDO"), FieldType::Double),
        FieldDef::of(QStringLiteral("TOTLA"), FieldType::Double),
        FieldDef::of(QStringLiteral("DIFOA"), FieldType::Double),
        FieldDef::of(QStringLiteral("PERCE"), FieldType::Double),
        FieldDef::text(kExtra, 1, true),
        FieldDef::text(QStringLiteral("FONGRUPO"), 3),
        FieldDef::text(QStringLiteral("FONCODIGO"), 4),
        FieldDef::of(QStringLiteral("FONINDUSO"), FieldType::Integer),
        FieldDef::text(kCourtAccount, 18),
        FieldDef::of(QStringLiteral("EMPRESA"), FieldType::Integer),
        FieldDef::of(QStringLiteral("CODFOR"), FieldType::Integer),
        FieldDef::of(QStringLiteral("DT_INSERIR"), FieldType::Date),
        FieldDef::of(QStringLiteral("DT_ALTERAR"), FieldType::Date),
        FieldDef::text(QStringLiteral("EXP_TCE"), 1),
        FieldDef::text(kCourtGroup, 5),
        FieldDef::text(kCourtCode, 18),
    };
    // cellColour picks its check by these titles, so they must stay equal to the title constants.
    columns_ = {
        {QStringLiteral("FICHA"), QStringLiteral("Ficha")},
        {kRevenueCode, QStringLiteral("Rec. VORN")},
        {QStringLiteral("VINGRUPO"), QStringLiteral("VinGrupo")},
        {QStringLiteral("VINCODIGO"), QStringLiteral("VinCodigo")},
        {kType, QStringLiteral("Tipo")},
        {kExtra, QStringLiteral("Extra")},
        {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
        {.field = kCourtAccount, .title = kAccountTitle, .editable = true},
        {.field = kCourtGroup, .title = kGroupTitle, .editable = true},
        {.field = kCourtCode, .title = kCodeTitle, .editable = true},
    };
}

CellColour RevenueClassification::cellColour(const RowFields& row, const QString& columnTitle,
                                             const CourtChart& chart) const {
    if (columnTitle == kAccountTitle)
        return accountColour(row, accountColourFilter(row), chart);
    // Unlike expenses, no blank colour is passed for the group and code columns.
    if (columnTitle == kGroupTitle)
        return pairColour(row, kCourtGroup, pairColourFilter(row), chart);
    if (columnTitle == kCodeTitle)
        return pairColour(row, kCourtCode, pairColourFilter(row), chart);
    return CellColour::Base;
}

std::optional<LookupRequest> RevenueClassification::lookupFor(int keyCode, const RowFields& row) const {
    if (keyCode == kKeyF2) {
        // Extra-budgetary revenues get no F2 list; the filter passed on is none for codes starting
        // 3 to 6.
        if (row.text(kExtra) == QLatin1String("S"))
            return std::nullopt;
        return LookupRequest{LookupRequest::List::CourtAccounts,
                             accountGroupFilter(row),
                             {{kCourtAccount, QStringLiteral("NUM_CONTABIL")}}};
    }
    if (keyCode == kKeyF3) {
        // clang-format off
        const QString filter = pairFilter(row,
            QStringLiteral("TIPO = 'V' AND CODTIPO <> '205' AND CODTIPO <> '206'"),
            QStringLiteral("TIPO = 'V' AND CODTIPO = '106' AND CODTIPO <> '205' AND CODTIPO <> '206'"));
        // clang-format on
        return LookupRequest{
            LookupRequest::List::CourtAccounts,
            filter,
            {{kCourtGroup, QStringLiteral("CODTIPO")}, {kCourtCode, QStringLiteral("NUM_CONTABIL")}}};
    }
    return std::nullopt;
}

QString RevenueClassification::accountCandidate(const QString& revenueCode) {
    QString digits = revenueCode;
    digits.remove(QLatin1Char('.'));
    // Digits are padded with zeros or cut to eight: "1112.02.00" gives "11120200" and
    // "1.1.12.02.00"; "1721" gives "17210000" and "1.7.21.00.00".
    digits = digits.leftJustified(8, QLatin1Char('0'), true);
    const QString dot = QStringLiteral(".");
    return digits.left(1) + dot + digits.mid(1, 1) + dot + digits.mid(2, 2) + dot + digits.mid(4, 2) + dot +
           digits.mid(6, 2);
}

std::optional<QPair<QString, QString>> RevenueClassification::courtCode(const RowFields& row) {
    std::optional<CourtCode> code;
    // Later rules replace earlier ones: type "AR" always ends as 009/3.00, even for a code a
    // credit rule would match.
    const QString type = row.text(kType);
    if (isEducation(type))
        code = CourtCode{QStringLiteral("105"), row.number(QStringLiteral("TOTOR")) != 0.0
                                                    ? QStringLiteral("6.00")
                                                    : QStringLiteral("7.00")};
    if (type == QLatin1String("SD"))
        code = healthCode(row.prefix(kRevenueCode, 7));
    if (const auto credit = creditCode(row))
        code = credit;
    if (type == QLatin1String("AR"))
        code = CourtCode{QStringLiteral("009"), QStringLiteral("3.00")};
    return code;
}

RowOutcome RevenueClassification::classifyCurrent(dataset::Dataset& rows, const CourtChart& chart) const {
    const RowFields row = RowFields::current(rows);
    // Extra-budgetary rows are not edited.
    if (!budgetary(row))
        return RowOutcome::Left;
    const std::optional<QString> account = searchByZeroing(accountCandidate(row.text(kRevenueCode)), chart);
    // Without a chart account the group and code are not written either, even when courtCode would
    // give one.
    if (!account)
        return RowOutcome::Left;
    rows.edit();
    // When courtCode gives none, the existing group and code stay.
    if (const auto code = courtCode(row)) {
        rows.setValue(kCourtGroup, code->first);
        rows.setValue(kCourtCode, code->second);
    }
    rows.setValue(kCourtAccount, *account);
    rows.post();
    return RowOutcome::Classified;
}

}  // namespace lrf::classify
