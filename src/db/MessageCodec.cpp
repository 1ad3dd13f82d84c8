/*
 * Converts between QVariant values and the byte layout of Firebird messages. On input,
 * bindParameters takes the statement's declared parameters, picks a Binding for each value, and
 * rebuilds the metadata through a builder so each slot's type fits its value. It then lays out a
 * buffer from the rebuilt metadata and writes the null flags and values at their offsets. On
 * output, describe turns metadata into Field records, columnsOf maps them to Column descriptions,
 * and readRow decodes each field through readValue. Every blob read or write goes through the
 * attachment, transaction and status wrapper the codec was built with.
 */
#include "db/MessageCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/Windows1252.h"

namespace lrf::db::detail {

using Firebird::IBlob;
using Firebird::IMessageMetadata;
using Firebird::IMetadataBuilder;
using Firebird::IStatement;
using Firebird::IStatus;
using Firebird::ThrowStatusWrapper;

namespace {

// Text parameters travel as Windows-1252, which the engine stores unchanged in columns
// without a character set and transliterates into columns that declare one.
constexpr unsigned kWindows1252CharSet = 53;
// Given to byte-array parameters bound as VARYING, so their bytes are declared with no character
// set, unlike text.
constexpr unsigned kNoCharSet = 0;
// Dates count days from 17 November 1858, Julian day 2400001.
constexpr qint64 kJulianDayOfDateZero = 2400001;
// Blobs move in pieces of at most this size: a 70000-byte array is written as 32768, 32768 and
// 4464 bytes.
constexpr unsigned kBlobSegment = 32768;

// Copies through memcpy, so a value can be read at any byte offset of the buffer without alignment
// demands or a pointer cast.
template <class T>
T load(const unsigned char* place) {
    T value;
    std::memcpy(&value, place, sizeof value);
    return value;
}

// The counterpart of load, with the same reason for memcpy.
template <class T>
void store(unsigned char* place, T value) {
    std::memcpy(place, &value, sizeof value);
}

// fromDate below is its inverse: a stored 1 is Julian day 2400002, 18 November 1858, and fromDate
// turns that date back into 1.
QDate toDate(ISC_DATE value) {
    return QDate::fromJulianDay(value + kJulianDayOfDateZero);
}
ISC_DATE fromDate(const QDate& date) {
    return static_cast<ISC_DATE>(date.toJulianDay() - kJulianDayOfDateZero);
}
// Times count ten-thousandths of a second since midnight.
QTime toTime(ISC_TIME value) {
    // The last digit is dropped: 123456789 ten-thousandths become 12345678 ms, that is
    // 03:25:45.678.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(value / 10));
}
ISC_TIME fromTime(const QTime& time) {
    // Written times always end in a zero digit: 12:00 is 43200000 ms, stored as 432000000.
    return static_cast<ISC_TIME>(time.msecsSinceStartOfDay()) * 10;
}

// The engine keeps NUMERIC and DECIMAL as an integer plus a power-of-ten scale: raw 12345 with
// scale -2 gives 123.45, and a positive scale multiplies instead.
double scaled(qint64 raw, int scale) {
    // Dividing by an exact power of ten gives the nearest double to the decimal value.
    return scale < 0 ? static_cast<double>(raw) / std::pow(10.0, -scale)
                     : static_cast<double>(raw) * std::pow(10.0, scale);
}

// How one parameter value is handed to the engine.
enum class Binding { Null, Int32, Int64, Double, Text, Bytes, Blob, Date, Time, Timestamp, Boolean };

// Chooses the wire form from the value's own type, looking at the declared slot type only for the
// boolean and blob cases. declaredType must already have its nullable bit cleared, or the
// SQL_BOOLEAN and SQL_BLOB comparisons never match.
Binding bindingFor(const QVariant& value, unsigned declaredType) {
    if (value.isNull())
        return Binding::Null;
    // A BLOB slot carries a blob id, not the bytes, so byte arrays and text aimed at one must
    // first be written through writeBlob.
    const bool blobTarget = declaredType == SQL_BLOB;
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            // A bool aimed at a non-boolean slot is sent as the integer 1 or 0.
            return declaredType == SQL_BOOLEAN ? Binding::Boolean : Binding::Int32;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return Binding::Int32;
        // UInt can exceed a signed 32-bit ISC_LONG, so it travels as 64-bit, as the longs do.
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return Binding::Int64;
        case QMetaType::Double:
        case QMetaType::Float:
            return Binding::Double;
        case QMetaType::QByteArray:
            return blobTarget ? Binding::Blob : Binding::Bytes;
        case QMetaType::QDate:
            return Binding::Date;
        case QMetaType::QTime:
            return Binding::Time;
        case QMetaType::QDateTime:
            return Binding::Timestamp;
        default:
            // Every other type, QString included, goes as text when Qt can turn it into a QString;
            // otherwise binding fails before anything reaches the engine.
            if (!value.canConvert<QString>())
                throw DbError(QStringLiteral("Um parâmetro do tipo %1 não pode ser enviado ao banco de dados")
                                  .arg(QString::fromLatin1(value.metaType().name())));
            return blobTarget ? Binding::Blob : Binding::Text;
    }
}

// Byte arrays pass unchanged; any other value is taken as its string and encoded as Windows-1252.
QByteArray bytesOf(const QVariant& value) {
    return value.metaType().id() == QMetaType::QByteArray ? value.toByteArray()
                                                          : encodeWindows1252(value.toString());
}

}  // namespace

// Null metadata yields an empty list. Each Field records the offsets needed to find a value and
// its null flag inside a message buffer.
std::vector<Field> describe(IMessageMetadata* metadata, ThrowStatusWrapper* status) {
    std::vector<Field> fields;
    if (!metadata)
        return fields;
    const unsigned count = metadata->getCount(status);
    fields.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        Field field;
        // The low bit of the reported type is the nullable flag; clearing it lets every switch
        // compare against the plain SQL_ constants.
        field.type = metadata->getType(status, i) & ~1u;
        field.subType = metadata->getSubType(status, i);
        field.length = metadata->getLength(status, i);
        field.scale = metadata->getScale(status, i);
        field.offset = metadata->getOffset(status, i);
        field.nullOffset = metadata->getNullOffset(status, i);
        fields.push_back(field);
    }
    return fields;
}

// Appends segments until getSegment reports neither RESULT_OK nor RESULT_SEGMENT. RESULT_SEGMENT
// means the piece filled the buffer and the segment goes on, so it is appended too. If any call
// throws, the Ref releases the blob.
QByteArray MessageCodec::readBlob(ISC_QUAD id) {
    Ref<IBlob> blob(attachment_->openBlob(status_, transaction_, &id, 0, nullptr));
    QByteArray data;
    std::vector<char> chunk(kBlobSegment);
    for (;;) {
        unsigned length = 0;
        const int result = blob->getSegment(status_, kBlobSegment, chunk.data(), &length);
        if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT)
            break;
        data.append(chunk.data(), static_cast<qsizetype>(length));
    }
    // Closing comes before forget: if close throws, the Ref still holds the blob and releases it
    // on unwinding.
    blob->close(status_);
    blob.forget();
    return data;
}

// createBlob fills id, which the caller stores in the parameter's slot. An empty array puts no
// segment, and the closed blob is empty.
ISC_QUAD MessageCodec::writeBlob(const QByteArray& data) {
    ISC_QUAD id{};
    Ref<IBlob> blob(attachment_->createBlob(status_, transaction_, &id, 0, nullptr));
    for (qsizetype done = 0; done < data.size(); done += kBlobSegment) {
        const auto length = static_cast<unsigned>(std::min<qsizetype>(kBlobSegment, data.size() - done));
        blob->putSegment(status_, length, data.constData() + done);
    }
    blob->close(status_);
    blob.forget();
    return id;
}

// Works in two passes, because field offsets exist only once the builder has produced the final
// metadata. The first pass chooses bindings and retypes the slots; the second writes null flags
// and values. A count mismatch throws before any blob is written.
InputMessage MessageCodec::bindParameters(IStatement* statement, const QVariantList& parameters) {
    ThrowStatusWrapper* st = status_;
    InputMessage message;
    Ref<IMessageMetadata> declared(statement->getInputMetadata(st));
    const unsigned count = declared->getCount(st);
    if (count != static_cast<unsigned>(parameters.size()))
        throw DbError(QStringLiteral("O comando tem %1 marcadores de parâmetro, mas recebeu %2 valores")
                          .arg(count)
                          .arg(parameters.size()));
    // With no markers the message keeps no metadata and an empty buffer, whose data() is null.
    if (count == 0)
        return message;

    std::vector<Binding> bindings;
    bindings.reserve(count);
    // Text and bytes are encoded once here, so the length given to the builder is exactly what the
    // second pass copies.
    std::vector<QByteArray> bytes(count);
    Ref<IMetadataBuilder> builder(declared->getBuilder(st));
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& value = parameters.at(i);
        const Binding binding = bindingFor(value, declared->getType(st, i) & ~1u);
        bindings.push_back(binding);
        // Scale is reset to 0, so a value bound into a NUMERIC slot is sent as the plain number
        // and not read as a scaled integer.
        const auto retype = [&](unsigned type, unsigned length) {
            builder->setType(st, i, type | 1u);  // nullable: the null flag is honoured
            builder->setLength(st, i, length);
            builder->setScale(st, i, 0);
        };
        switch (binding) {
            // A null keeps the declared type because only its flag matters; a blob keeps SQL_BLOB
            // because its slot holds the id writeBlob returns.
            case Binding::Null:
            case Binding::Blob:
                break;  // the declared type stays
            case Binding::Int32:
                retype(SQL_LONG, sizeof(ISC_LONG));
                break;
            case Binding::Int64:
                retype(SQL_INT64, sizeof(ISC_INT64));
                break;
            case Binding::Double:
                retype(SQL_DOUBLE, sizeof(double));
                break;
            case Binding::Text:
            case Binding::Bytes:
                bytes[i] = bytesOf(value);
                // The declared length is at least 1: an empty string is declared with length 1 yet
                // written with a stored length of 0.
                retype(SQL_VARYING, static_cast<unsigned>(std::max<qsizetype>(1, bytes[i].size())));
                builder->setCharSet(st, i, binding == Binding::Text ? kWindows1252CharSet : kNoCharSet);
                break;
            case Binding::Date:
                retype(SQL_TYPE_DATE, sizeof(ISC_DATE));
                break;
            case Binding::Time:
                retype(SQL_TYPE_TIME, sizeof(ISC_TIME));
                break;
            case Binding::Timestamp:
                retype(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
                break;
            case Binding::Boolean:
                retype(SQL_BOOLEAN, sizeof(FB_BOOLEAN));
                break;
        }
    }
    // The rebuilt metadata decides the layout; describe reads its offsets so the second pass
    // writes where the engine will look.
    message.metadata.reset(builder->getMetadata(st));
    const std::vector<Field> fields = describe(message.metadata.get(), st);
    // MessageBuffer rounds up to whole 8-byte words: a 20-byte message gets 20 / 8 + 1 = 3 words,
    // 24 bytes.
    message.buffer = MessageBuffer(message.metadata->getMessageLength(st));
    unsigned char* buffer = message.buffer.data();

    for (unsigned i = 0; i < count; ++i) {
        const QVariant& value = parameters.at(i);
        const Field& field = fields[i];
        unsigned char* place = buffer + field.offset;
        // Every slot gets a flag, -1 for null and 0 otherwise, so no slot is left with an
        // indeterminate flag.
        store<ISC_SHORT>(buffer + field.nullOffset, bindings[i] == Binding::Null ? -1 : 0);
        switch (bindings[i]) {
            case Binding::Null:
                break;
            case Binding::Int32:
                store<ISC_LONG>(place, value.toInt());
                break;
            case Binding::Int64:
                store<ISC_INT64>(place, value.toLongLong());
                break;
            case Binding::Double:
                store<double>(place, value.toDouble());
                break;
            case Binding::Text:
            case Binding::Bytes:
                // VARYING is a 2-byte length followed by the bytes: "abc" is stored as 3, then
                // 'a', 'b', 'c'.
                store<ISC_USHORT>(place, static_cast<ISC_USHORT>(bytes[i].size()));
                std::memcpy(place + sizeof(ISC_USHORT), bytes[i].constData(),
                            static_cast<size_t>(bytes[i].size()));
                break;
            case Binding::Blob:
                // The blob is created and filled now, inside the codec's transaction, before the
                // statement that will refer to its id runs.
                store<ISC_QUAD>(place, writeBlob(bytesOf(value)));
                break;
            case Binding::Date:
                store<ISC_DATE>(place, fromDate(value.toDate()));
                break;
            case Binding::Time:
                store<ISC_TIME>(place, fromTime(value.toTime()));
                break;
            case Binding::Timestamp: {
                // The wall-clock value as written, whatever time zone the caller's value holds.
                const QDateTime moment = value.toDateTime();
                // ISC_TIMESTAMP holds the day count first, then the time of day, each encoded as
                // for plain dates and times.
                ISC_TIMESTAMP stamp{fromDate(moment.date()), fromTime(moment.time())};
                store<ISC_TIMESTAMP>(place, stamp);
                break;
            }
            case Binding::Boolean:
                store<FB_BOOLEAN>(place, value.toBool() ? FB_TRUE : FB_FALSE);
                break;
        }
    }
    return message;
}

// Maps each field to a Column. A negative engine scale becomes a positive count of decimal places:
// NUMERIC(9,2), held as SQL_LONG with scale -2, becomes Numeric with scale 2. Column names are
// decoded as Windows-1252, and an unknown type throws, naming the column.
QList<Column> MessageCodec::columnsOf(IMessageMetadata* metadata, const std::vector<Field>& fields) {
    QList<Column> columns;
    columns.reserve(static_cast<qsizetype>(fields.size()));
    for (unsigned i = 0; i < fields.size(); ++i) {
        const Field& field = fields[i];
        Column column;
        column.name = decodeWindows1252(QByteArray(metadata->getAlias(status_, i)));
        column.nullable = metadata->isNullable(status_, i);
        column.scale = field.scale < 0 ? -field.scale : 0;
        switch (field.type) {
            case SQL_SHORT:
            case SQL_LONG:
                // Any nonzero scale makes an integer field a Numeric, matching readValue, which
                // returns such values as doubles.
                column.type = field.scale != 0 ? ColumnType::Numeric : ColumnType::Integer;
                break;
            case SQL_INT64:
                column.type = field.scale != 0 ? ColumnType::Numeric : ColumnType::BigInt;
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                column.type = ColumnType::Double;
                break;
            case SQL_TEXT:
            // SQL_NULL is reported as text of the field's length.
            case SQL_NULL:
                column.type = ColumnType::Text;
                column.width = static_cast<int>(field.length);
                break;
            case SQL_VARYING:
                column.type = ColumnType::Text;
                column.width = static_cast<int>(field.length);  // one byte per character: no charset
                break;
            case SQL_TYPE_DATE:
                column.type = ColumnType::Date;
                break;
            case SQL_TYPE_TIME:
                column.type = ColumnType::Time;
                break;
            case SQL_TIMESTAMP:
                column.type = ColumnType::Timestamp;
                break;
            case SQL_BLOB:
                // Only the text subtype becomes TextBlob; every other subtype is read as raw
                // bytes.
                column.type = field.subType == isc_blob_text ? ColumnType::TextBlob : ColumnType::Blob;
                break;
            case SQL_BOOLEAN:
                column.type = ColumnType::Boolean;
                break;
            default:
                throw DbError(QStringLiteral("A coluna %1 tem um tipo que o programa não sabe ler (%2)")
                                  .arg(column.name)
                                  .arg(field.type));
        }
        columns.append(column);
    }
    return columns;
}

// A nonzero null flag gives an invalid QVariant. Scaled integers become doubles (raw -150 with
// scale -2 gives -1.5), unscaled INT64 stays qint64, and SHORT and LONG come back as qint32.
QVariant MessageCodec::readValue(const Field& field, const unsigned char* buffer) {
    if (load<ISC_SHORT>(buffer + field.nullOffset) != 0)
        return {};
    const unsigned char* place = buffer + field.offset;
    const auto integer = [&field](qint64 raw) -> QVariant {
        if (field.scale != 0)
            return scaled(raw, field.scale);
        if (field.type == SQL_INT64)
            return raw;
        return static_cast<qint32>(raw);
    };
    switch (field.type) {
        case SQL_SHORT:
            return integer(load<ISC_SHORT>(place));
        case SQL_LONG:
            return integer(load<ISC_LONG>(place));
        case SQL_INT64:
            return integer(load<ISC_INT64>(place));
        case SQL_FLOAT:
            // A float is widened to double, so every floating column is read as a double.
            return static_cast<double>(load<float>(place));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return load<double>(place);
        // CHAR has a fixed length, so the whole field.length bytes are decoded, with no length
        // prefix.
        case SQL_TEXT:
            // CHAR keeps its trailing blanks: codes are compared and trimmed by their readers.
            return decodeWindows1252(
                QByteArray(reinterpret_cast<const char*>(place), static_cast<qsizetype>(field.length)));
        case SQL_VARYING: {
            // Only the stored length is decoded, not the declared width that field.length holds.
            const auto length = load<ISC_USHORT>(place);
            return decodeWindows1252(QByteArray(reinterpret_cast<const char*>(place + sizeof(ISC_USHORT)),
                                                static_cast<qsizetype>(length)));
        }
        case SQL_TYPE_DATE:
            return toDate(load<ISC_DATE>(place));
        case SQL_TYPE_TIME:
            return toTime(load<ISC_TIME>(place));
        case SQL_TIMESTAMP: {
            const auto stamp = load<ISC_TIMESTAMP>(place);
            // Held as UTC so that no daylight-saving gap can move a stored wall-clock value.
            return QDateTime(toDate(stamp.timestamp_date), toTime(stamp.timestamp_time), Qt::UTC);
        }
        case SQL_BLOB: {
            // The blob's content is fetched while the row is decoded, one open, read and close per
            // blob field.
            const QByteArray data = readBlob(load<ISC_QUAD>(place));
            if (field.subType == isc_blob_text)
                return decodeWindows1252(data);
            return data;
        }
        case SQL_BOOLEAN:
            // Any byte other than FB_FALSE reads as true.
            return load<FB_BOOLEAN>(place) != FB_FALSE;
        default:
            // A type not listed comes back as a null QVariant, the same as SQL NULL.
            return {};
    }
}

// buffer must be laid out by the same metadata that fields were described from; values come back
// in field order.
Row MessageCodec::readRow(const std::vector<Field>& fields, const unsigned char* buffer) {
    Row row;
    row.reserve(static_cast<qsizetype>(fields.size()));
    for (const Field& field : fields)
        row.append(readValue(field, buffer));
    return row;
}

}  // namespace lrf::db::detail
