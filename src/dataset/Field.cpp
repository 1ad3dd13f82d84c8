/*
 * Converts, compares and hashes the values that datasets store. toFieldValue turns any QVariant
 * into the stored form of a field type (int for SmallInt and Integer, qlonglong for LargeInt,
 * double for Double and Currency, QString for the text types, QDate, QTime, QDateTime, bool or
 * QByteArray) and throws ConversionError when it cannot; a null value stays null. The valueAs*
 * readers go the other way, reading null as 0, "" or false. sameValue, compareValues and valueHash
 * give equality, ordering and hashing over those stored forms, and valueHash must agree with
 * sameValue. Text parsing ignores the locale.
 */
#include "dataset/Field.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <cmath>
#include <cstring>
#include <limits>

#include "dataset/DataError.h"

namespace lrf::dataset {

// A function-local static gives non-nested fields an empty list whose reference stays valid for
// the whole program.
const QList<FieldDef>& FieldDef::childFields() const {
    static const QList<FieldDef> none;
    return nestedFields ? *nestedFields : none;
}

// Child definitions compare by pointer first, so shared or both-absent lists match without a deep
// comparison; otherwise they compare by content.
bool FieldDef::operator==(const FieldDef& other) const {
    return name == other.name && type == other.type && width == other.width && required == other.required &&
           readOnly == other.readOnly && writeBack == other.writeBack &&
           (nestedFields == other.nestedFields || childFields() == other.childFields());
}

// The final return is reached only by a value outside the enumerators.
QString fieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::SmallInt:
            return QStringLiteral("SmallInt");
        case FieldType::Integer:
            return QStringLiteral("Integer");
        case FieldType::LargeInt:
            return QStringLiteral("LargeInt");
        case FieldType::Double:
            return QStringLiteral("Double");
        case FieldType::Currency:
            return QStringLiteral("Currency");
        case FieldType::Text:
            return QStringLiteral("Text");
        case FieldType::FixedText:
            return QStringLiteral("FixedText");
        case FieldType::Memo:
            return QStringLiteral("Memo");
        case FieldType::Date:
            return QStringLiteral("Date");
        case FieldType::Time:
            return QStringLiteral("Time");
        case FieldType::DateTime:
            return QStringLiteral("DateTime");
        case FieldType::Boolean:
            return QStringLiteral("Boolean");
        case FieldType::Blob:
            return QStringLiteral("Blob");
        case FieldType::Nested:
            return QStringLiteral("Nested");
    }
    return {};
}

bool isIntegerType(FieldType type) {
    return type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::LargeInt;
}

bool isNumericType(FieldType type) {
    return isIntegerType(type) || type == FieldType::Double || type == FieldType::Currency;
}

bool isTextType(FieldType type) {
    return type == FieldType::Text || type == FieldType::FixedText || type == FieldType::Memo;
}

// Linear scan with case-insensitive comparison; the first match wins and -1 means absent.
int findField(const QList<FieldDef>& fields, const QString& name) {
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

namespace {

// Marked noreturn so the converters' branches can end in it without a return value.
[[noreturn]] void notConvertible(const QString& field, const QVariant& value, FieldType type) {
    throw ConversionError(QStringLiteral("Valor \"%1\" inválido para o campo \"%2\" (%3)")
                              .arg(value.toString(), field, fieldTypeName(type)));
}

// Only QString counts as text; a QByteArray takes its own branch in each converter.
bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

// Whole numbers in text: blanks around them are accepted, nothing else.
bool parseInteger(const QString& text, qint64& out) {
    // Base-10 whole numbers only: " 42 " gives 42, while "1.0", "1e3", "12a" and "" fail.
    bool ok = false;
    out = text.trimmed().toLongLong(&ok);
    return ok;
}

// Numbers in text always use "." as the decimal separator, whatever the workstation's locale.
bool parseDouble(const QString& text, double& out) {
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(out);
}

QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    // Formats are tried in order and the first valid date wins, so ISO text is recognised before
    // the day-first forms.
    for (const char* format : {"yyyy-MM-dd", "dd/MM/yyyy", "yyyyMMdd", "dd.MM.yyyy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return {};
}

QTime parseTime(const QString& text) {
    const QString t = text.trimmed();
    // The plain seconds form is tried before the one with milliseconds, so text carrying
    // milliseconds falls through to the second format.
    for (const char* format : {"hh:mm:ss", "hh:mm:ss.zzz", "hh:mm"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

QDateTime parseDateTime(const QString& text) {
    const QString t = text.trimmed();
    // ISO text, with or without milliseconds, is tried before the day-first forms.
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (dt.isValid())
        return dt;
    for (const char* format : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd.MM.yyyy hh:mm:ss"}) {
        dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    const QDate d = parseDate(t);
    // A date with no time becomes the start of that day in local time; anything else is invalid
    // and makes the caller throw.
    return d.isValid() ? d.startOfDay() : QDateTime();
}

// Every integer metatype passes through toLongLong. Doubles round half away from zero (2.5 gives
// 3, -2.5 gives -3); the 9.2e18 bound keeps llround inside the qint64 range, whose maximum is
// about 9.22e18.
QVariant toInteger(const FieldDef& field, const QVariant& value) {
    qint64 n = 0;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Long:
            n = value.toLongLong();
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = value.toDouble();
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
                notConvertible(field.name, value, field.type);
            n = std::llround(d);
            break;
        }
        case QMetaType::Bool:
            n = value.toBool() ? 1 : 0;
            break;
        case QMetaType::QString:
            if (!parseInteger(value.toString(), n))
                notConvertible(field.name, value, field.type);
            break;
        default:
            notConvertible(field.name, value, field.type);
    }
    // LargeInt takes the full 64-bit range without a further check.
    if (field.type == FieldType::LargeInt)
        return QVariant::fromValue<qlonglong>(n);
    // SmallInt allows -32768 to 32767 and Integer the int32 range. Example: 40000 throws for a
    // SmallInt field and is stored as int for an Integer one.
    const qint64 low = field.type == FieldType::SmallInt ? std::numeric_limits<qint16>::min()
                                                         : std::numeric_limits<qint32>::min();
    const qint64 high = field.type == FieldType::SmallInt ? std::numeric_limits<qint16>::max()
                                                          : std::numeric_limits<qint32>::max();
    if (n < low || n > high)
        notConvertible(field.name, value, field.type);
    // SmallInt and Integer are both stored as int, so their values share one metatype for
    // sameValue and valueHash.
    return QVariant::fromValue<int>(static_cast<int>(n));
}

QVariant toDouble(const FieldDef& field, const QVariant& value) {
    double d = 0;
    // Text goes through the locale-free parser; other types use QVariant's conversion, with dates
    // and date-times refused even when it reports success. Currency stays a plain double, not
    // rounded.
    if (isText(value)) {
        if (!parseDouble(value.toString(), d))
            notConvertible(field.name, value, field.type);
    } else {
        bool ok = false;
        d = value.toDouble(&ok);
        if (!ok || value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
            notConvertible(field.name, value, field.type);
    }
    return QVariant::fromValue<double>(d);
}

// Byte arrays decode as UTF-8; other types take valueAsText, so numbers and dates get the same
// text the readers produce.
QVariant toText(const FieldDef& field, const QVariant& value) {
    QString text;
    switch (value.typeId()) {
        case QMetaType::QString:
            text = value.toString();
            break;
        case QMetaType::QByteArray:
            text = QString::fromUtf8(value.toByteArray());
            break;
        default:
            text = valueAsText(value);
    }
    // A width of 0 means no limit and Memo is never cut. Example: width 3 turns "abcd" into "abc",
    // counting UTF-16 units.
    if (field.width > 0 && field.type != FieldType::Memo && text.size() > field.width)
        text.truncate(field.width);
    return QVariant::fromValue<QString>(text);
}

QVariant toDate(const FieldDef& field, const QVariant& value) {
    QDate d;
    // A date-time keeps only its date; numbers and other types leave the date invalid and throw.
    switch (value.typeId()) {
        case QMetaType::QDate:
            d = value.toDate();
            break;
        case QMetaType::QDateTime:
            d = value.toDateTime().date();
            break;
        case QMetaType::QString:
            d = parseDate(value.toString());
            break;
        default:
            break;
    }
    if (!d.isValid())
        notConvertible(field.name, value, field.type);
    return QVariant::fromValue<QDate>(d);
}

QVariant toTime(const FieldDef& field, const QVariant& value) {
    QTime t;
    // A date-time keeps only its time; any other type leaves the time invalid and throws.
    switch (value.typeId()) {
        case QMetaType::QTime:
            t = value.toTime();
            break;
        case QMetaType::QDateTime:
            t = value.toDateTime().time();
            break;
        case QMetaType::QString:
            t = parseTime(value.toString());
            break;
        default:
            break;
    }
    if (!t.isValid())
        notConvertible(field.name, value, field.type);
    return QVariant::fromValue<QTime>(t);
}

QVariant toDateTime(const FieldDef& field, const QVariant& value) {
    QDateTime dt;
    // A date alone becomes the start of its day; other types leave the value invalid and throw.
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            dt = value.toDateTime();
            break;
        case QMetaType::QDate:
            dt = value.toDate().startOfDay();
            break;
        case QMetaType::QString:
            dt = parseDateTime(value.toString());
            break;
        default:
            break;
    }
    if (!dt.isValid())
        notConvertible(field.name, value, field.type);
    return QVariant::fromValue<QDateTime>(dt);
}

QVariant toBoolean(const FieldDef& field, const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value;
    // Text accepts only "true"/"false" in any case or "1"/"0", after trimming; "yes" throws.
    if (isText(value)) {
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
            return QVariant::fromValue<bool>(true);
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
            return QVariant::fromValue<bool>(false);
        notConvertible(field.name, value, field.type);
    }
    // Other values must convert to a whole number, and any non-zero one is true, so 2 gives true.
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    if (!ok)
        notConvertible(field.name, value, field.type);
    return QVariant::fromValue<bool>(n != 0);
}

QVariant toBlob(const FieldDef& field, const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray)
        return value;
    // Text is stored as its UTF-8 bytes; every other non-byte type throws.
    if (isText(value))
        return QVariant::fromValue<QByteArray>(value.toString().toUtf8());
    notConvertible(field.name, value, field.type);
}

}  // namespace

QVariant toFieldValue(const FieldDef& field, const QVariant& value) {
    // Null and invalid values return before the type switch, so even a Nested field accepts null.
    if (!value.isValid() || value.isNull())
        return {};
    switch (field.type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
            return toInteger(field, value);
        case FieldType::Double:
        case FieldType::Currency:
            return toDouble(field, value);
        case FieldType::Text:
        case FieldType::FixedText:
        case FieldType::Memo:
            return toText(field, value);
        case FieldType::Date:
            return toDate(field, value);
        case FieldType::Time:
            return toTime(field, value);
        case FieldType::DateTime:
            return toDateTime(field, value);
        case FieldType::Boolean:
            return toBoolean(field, value);
        case FieldType::Blob:
            return toBlob(field, value);
        case FieldType::Nested:
            // Nested fields hold child datasets, so any non-null value is refused.
            throw ConversionError(
                QStringLiteral("O campo \"%1\" contém registros, não um valor").arg(field.name));
    }
    return {};
}

QString valueAsText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            return {};
        case QMetaType::QString:
            return value.toString();
        case QMetaType::Double:
            // Shortest round-trip form: 0.1 gives "0.1" and very large values use an exponent.
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        case QMetaType::QDate:
            return value.toDate().toString(Qt::ISODate);
        case QMetaType::QTime:
            return value.toTime().toString(QStringLiteral("hh:mm:ss"));
        case QMetaType::QDateTime:
            // A space separates date and time, with no milliseconds or zone.
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        case QMetaType::Bool:
            // Capitalised words, which toBoolean reads back because it ignores case.
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QByteArray:
            return QString::fromUtf8(value.toByteArray());
        default:
            return value.toString();
    }
}

// Null reads as 0. Int, LongLong, Bool, text of a whole number and doubles within the llround
// bound are read, doubles rounded half away from zero; anything else throws, naming the field.
qint64 valueAsInteger(const QVariant& value, const QString& fieldName) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            return 0;
        case QMetaType::Int:
            return *static_cast<const int*>(value.constData());
        case QMetaType::LongLong:
            return value.toLongLong();
        case QMetaType::Double: {
            const double d = value.toDouble();
            if (std::fabs(d) > 9.2e18)
                break;
            return std::llround(d);
        }
        case QMetaType::Bool:
            return value.toBool() ? 1 : 0;
        case QMetaType::QString: {
            qint64 n = 0;
            if (parseInteger(value.toString(), n))
                return n;
            break;
        }
        default:
            break;
    }
    throw ConversionError(QStringLiteral("Valor \"%1\" do campo \"%2\" não é um número inteiro")
                              .arg(valueAsText(value), fieldName));
}

// Null reads as 0. Int, LongLong, Double, Bool and locale-free numeric text are read; other types,
// dates included, throw.
double valueAsDouble(const QVariant& value, const QString& fieldName) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            return 0;
        case QMetaType::Double:
            return *static_cast<const double*>(value.constData());
        case QMetaType::Int:
            return *static_cast<const int*>(value.constData());
        case QMetaType::LongLong:
            return static_cast<double>(value.toLongLong());
        case QMetaType::Bool:
            return value.toBool() ? 1 : 0;
        case QMetaType::QString: {
            double d = 0;
            if (parseDouble(value.toString(), d))
                return d;
            break;
        }
        default:
            break;
    }
    throw ConversionError(
        QStringLiteral("Valor \"%1\" do campo \"%2\" não é um número").arg(valueAsText(value), fieldName));
}

// Null reads as false. A throwaway Boolean definition lets toBoolean apply its rules and name this
// field in any error.
bool valueAsBoolean(const QVariant& value, const QString& fieldName) {
    if (!value.isValid())
        return false;
    FieldDef field{fieldName, FieldType::Boolean, 0, false, false, true, {}};
    return toBoolean(field, value).toBool();
}

// Equality is strict by metatype: Int 1 differs from LongLong 1 and from Double 1.0, and null
// equals only null. Values therefore need converting to a field's type before comparison.
bool sameValue(const QVariant& a, const QVariant& b) {
    const int type = a.typeId();
    if (type != b.typeId())
        return false;
    switch (type) {
        case QMetaType::UnknownType:
            return true;
        case QMetaType::QString:
            // Reading the payloads directly avoids the conversions QVariant's operator== may
            // attempt.
            return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
        case QMetaType::Int:
            return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
        case QMetaType::Double:
            return *static_cast<const double*>(a.constData()) == *static_cast<const double*>(b.constData());
        default:
            return a == b;
    }
}

namespace {
template <typename T>
int order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

// A three-way result of -1, 0 or 1. Unlike sameValue, numbers compare across Int, LongLong and
// Double, so Int 1 and Double 1.0 give 0 and Int 2 against Double 2.5 gives -1.
int compareValues(const QVariant& a, const QVariant& b) {
    const int ta = a.typeId();
    const int tb = b.typeId();
    if (ta == QMetaType::UnknownType || tb == QMetaType::UnknownType)
        return order(ta != QMetaType::UnknownType, tb != QMetaType::UnknownType);
    const bool numA = ta == QMetaType::Int || ta == QMetaType::LongLong || ta == QMetaType::Double;
    const bool numB = tb == QMetaType::Int || tb == QMetaType::LongLong || tb == QMetaType::Double;
    if (numA && numB) {
        // Two integers compare as 64-bit values; a double on either side moves the comparison to
        // double.
        if (ta != QMetaType::Double && tb != QMetaType::Double)
            return order(a.toLongLong(), b.toLongLong());
        return order(a.toDouble(), b.toDouble());
    }
    if (ta == tb) {
        switch (ta) {
            case QMetaType::QString:
                // Case-sensitive comparison by UTF-16 code units, not by locale.
                return order(static_cast<const QString*>(a.constData())
                                 ->compare(*static_cast<const QString*>(b.constData())),
                             0);
            case QMetaType::QDate:
                return order(a.toDate(), b.toDate());
            case QMetaType::QTime:
                return order(a.toTime(), b.toTime());
            case QMetaType::QDateTime:
                return order(a.toDateTime(), b.toDateTime());
            case QMetaType::Bool:
                return order(a.toBool(), b.toBool());
            case QMetaType::QByteArray:
                return order(a.toByteArray().compare(b.toByteArray()), 0);
            default:
                break;
        }
    }
    // Any other pairing, such as a Bool against text, falls back to comparing both as text.
    return order(valueAsText(a).compare(valueAsText(b)), 0);
}

// Values equal under sameValue share one metatype and payload, so each branch hashes the payload
// alone. Null returns a fixed constant so that all nulls hash alike.
size_t valueHash(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::UnknownType:
            return 0x9e3779b97f4a7c15ULL;
        case QMetaType::QString:
            return qHash(*static_cast<const QString*>(value.constData()));
        case QMetaType::Int:
            return qHash(*static_cast<const int*>(value.constData()));
        case QMetaType::LongLong:
            return qHash(value.toLongLong());
        case QMetaType::Double: {
            double d = *static_cast<const double*>(value.constData());
            if (d == 0)
                d = 0;  // -0.0 and 0.0 are equal, so they must hash alike
            quint64 bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            return qHash(bits);
        }
        case QMetaType::Bool:
            return qHash(value.toBool() ? 1 : 0);
        case QMetaType::QDate:
            // Dates, times and date-times hash their numeric day, millisecond or epoch count.
            return qHash(value.toDate().toJulianDay());
        case QMetaType::QTime:
            return qHash(value.toTime().msecsSinceStartOfDay());
        case QMetaType::QDateTime:
            return qHash(value.toDateTime().toMSecsSinceEpoch());
        case QMetaType::QByteArray:
            return qHash(value.toByteArray());
        default:
            // Any other type hashes its text form.
            return qHash(value.toString());
    }
}

}  // namespace lrf::dataset
