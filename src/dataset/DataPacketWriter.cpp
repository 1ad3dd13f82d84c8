/*
 * Serializes a Dataset as an XML data packet and saves it to disk. writeDataPacket writes the
 * METADATA field list through writeFields and the current rows through writeRows, and both recurse
 * into nested fields. typeAttributes and valueText choose the type names and the value text in the
 * forms the reader parses back. Rows are written in their current state with no change log, and
 * fields that are neither write-back nor nested are left out. saveDataPacket refuses to overwrite
 * an unreadable existing file and replaces the target only after a complete, flushed write.
 */
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>
#include <QXmlStreamWriter>

#include "common/WriteFailure.h"
#include "dataset/DataError.h"
#include "dataset/DataPacket.h"

namespace lrf::dataset {

namespace {

// The packet type names for a field; width says whether a WIDTH attribute is written.
struct TypeAttributes {
    const char* fieldtype;
    const char* subtype;  // null when none
    bool width;
};

TypeAttributes typeAttributes(FieldType type) {
    switch (type) {
        case FieldType::SmallInt:
            return {"i2", nullptr, false};
        case FieldType::Integer:
            return {"i4", nullptr, false};
        case FieldType::LargeInt:
            return {"i8", nullptr, false};
        case FieldType::Double:
            return {"r8", nullptr, false};
        case FieldType::Currency:
            return {"r8", "Money", false};
        case FieldType::Text:
            return {"string", nullptr, true};
        case FieldType::FixedText:
            return {"string", "FixedChar", true};
        case FieldType::Memo:
            return {"bin.hex", "Text", false};
        case FieldType::Date:
            return {"date", nullptr, false};
        case FieldType::Time:
            return {"time", nullptr, false};
        case FieldType::DateTime:
            return {"dateTime", nullptr, false};
        case FieldType::Boolean:
            return {"boolean", nullptr, false};
        case FieldType::Blob:
            return {"bin.hex", "Binary", false};
        case FieldType::Nested:
            return {"nested", nullptr, false};
    }
    // Fallback for values outside the enumerators listed in the switch.
    return {"string", nullptr, true};
}

// Nested fields are always written, so their child records keep a place in the packet.
bool written(const FieldDef& f) {
    return f.writeBack || f.type == FieldType::Nested;
}

void writeFields(QXmlStreamWriter& xml, const QList<FieldDef>& fields) {
    xml.writeStartElement(QStringLiteral("FIELDS"));
    for (const FieldDef& f : fields) {
        if (!written(f))
            continue;
        const TypeAttributes t = typeAttributes(f.type);
        xml.writeStartElement(QStringLiteral("FIELD"));
        xml.writeAttribute(QStringLiteral("attrname"), f.name);
        xml.writeAttribute(QStringLiteral("fieldtype"), QLatin1String(t.fieldtype));
        if (t.subtype)
            xml.writeAttribute(QStringLiteral("SUBTYPE"), QLatin1String(t.subtype));
        if (t.width)
            xml.writeAttribute(QStringLiteral("WIDTH"), QString::number(f.width > 0 ? f.width : 255));
        if (f.required)
            xml.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
        if (f.readOnly)
            xml.writeAttribute(QStringLiteral("readonly"), QStringLiteral("true"));
        // A nested FIELD holds its children's FIELDS and an empty PARAMS inside it.
        if (f.type == FieldType::Nested) {
            writeFields(xml, f.childFields());
            xml.writeEmptyElement(QStringLiteral("PARAMS"));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

QString timeText(const QTime& t) {
    // Milliseconds follow the seconds with no separator, so 10:20:30 plus 5 ms gives
    // "10:20:30005", the form parseTime reads back.
    return t.toString(QStringLiteral("hh:mm:ss")) + t.toString(QStringLiteral("zzz"));
}

QString valueText(const FieldDef& f, const QVariant& v) {
    switch (f.type) {
        case FieldType::Double:
        case FieldType::Currency:
            // The shortest text that reads back as the same double.
            return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        case FieldType::Date:
            return v.toDate().toString(QStringLiteral("yyyyMMdd"));
        case FieldType::Time:
            return timeText(v.toTime());
        case FieldType::DateTime: {
            const QDateTime dt = v.toDateTime();
            return dt.date().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('T') + timeText(dt.time());
        }
        case FieldType::Boolean:
            return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        case FieldType::Blob:
            // Base64, which the reader decodes strictly.
            return QString::fromLatin1(v.toByteArray().toBase64());
        default:
            // Other types, text included, use valueAsText.
            return valueAsText(v);
    }
}

void writeRows(QXmlStreamWriter& xml, const Dataset& dataset, const QString& rowName) {
    const QList<FieldDef>& fields = dataset.fields();
    for (int r = 0; r < dataset.rowCount(); ++r) {
        const QList<QVariant>& values = dataset.rowValues(r);
        xml.writeStartElement(rowName);
        // All attributes are written before any child element, because QXmlStreamWriter only
        // accepts attributes right after a start tag; this is why there are two loops.
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const FieldDef& f = fields[i];
            // A null value gets no attribute, and the reader turns a missing attribute back into
            // null.
            if (f.type == FieldType::Nested || !written(f) || !values[i].isValid())
                continue;
            xml.writeAttribute(f.name, valueText(f, values[i]));
        }
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (fields[i].type != FieldType::Nested)
                continue;
            const Dataset& child = dataset.rowNested(r, static_cast<int>(i));
            // An empty nested dataset writes no element at all.
            if (child.rowCount() == 0)
                continue;
            xml.writeStartElement(fields[i].name);
            // Child rows are named ROW plus the field name; for example, field Items gives
            // ROWItems.
            writeRows(xml, child, QStringLiteral("ROW") + fields[i].name);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
}

}  // namespace

QByteArray writeDataPacket(const Dataset& dataset) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    // Writes an XML 1.0 declaration with standalone set.
    xml.writeStartDocument(QStringLiteral("1.0"), true);
    xml.writeStartElement(QStringLiteral("DATAPACKET"));
    xml.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("METADATA"));
    writeFields(xml, dataset.fields());
    xml.writeEmptyElement(QStringLiteral("PARAMS"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("ROWDATA"));
    writeRows(xml, dataset, QStringLiteral("ROW"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

void saveDataPacket(const Dataset& dataset, const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) {
        // A file we cannot read may hold data nobody has seen yet: never replace it blindly.
        QFile existing(path);
        // A directory at the path is refused in the same way.
        if (info.isDir() || !existing.open(QIODevice::ReadOnly))
            throw PacketError(path,
                              QStringLiteral("o arquivo existente não pode ser lido e não será substituído"));
    }
    // The packet is built before the QSaveFile opens, so an exception here leaves the target
    // untouched.
    const QByteArray bytes = writeDataPacket(dataset);
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PacketError(path, QStringLiteral("não foi possível gravar: %1").arg(file.errorString()));
    // A full disk may show only when the buffer is flushed, and the commit would still replace
    // the previous file with the truncated one: flush first and give up on any error.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
        const QString reason = writeFailureReason(path, bytes.size(), file.errorString());
        // Discards the temporary file, so any existing file stays as it was.
        file.cancelWriting();
        throw PacketError(path, QStringLiteral("não foi possível gravar: %1").arg(reason));
    }
}

}  // namespace lrf::dataset
