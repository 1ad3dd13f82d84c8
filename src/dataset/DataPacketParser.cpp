/*
 * Turns the bytes of a data packet into a tree of Level objects. decodePacket chooses the text
 * encoding, and checkAttributeCounts scans the text once to refuse oversized elements.
 * PacketParser then walks the XML with a stream reader: METADATA becomes the fields and change log
 * of each level, and ROWDATA becomes raw rows, each pointing at its parent row. The parser keeps
 * counts of nesting depth, rows and values across the whole packet. It fails with a PacketError
 * naming the source and usually the line, and throws Cancelled when a termination request is seen.
 */
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

#include "common/RunObserver.h"
#include "common/TerminationSignals.h"
#include "common/Windows1252.h"
#include "dataset/DataError.h"
#include "dataset/DataPacket.h"
#include "dataset/DataPacketLevels.h"

// The XML side of reading a data packet: the text decoded, the bounds checked, and the elements
// walked into levels of raw rows.

namespace lrf::dataset::packet {

namespace {

// Attribute names match without case and the first match wins. An absent attribute gives the same
// empty string as one written empty, so hasAttribute is used where presence itself matters.
QString attribute(const QXmlStreamAttributes& attributes, QLatin1String name) {
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name().compare(name, Qt::CaseInsensitive) == 0)
            return a.value().toString();
    return {};
}

bool hasAttribute(const QXmlStreamAttributes& attributes, QLatin1String name) {
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Only "true" in any case counts; "1", "yes", "" or an absent attribute all read as false.
bool isTrue(const QString& text) {
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Text of the packet: a byte-order mark or the declared encoding decides; without either,
// UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252 (files written by the suite's
// Windows programs carry no encoding and hold the code page's bytes).
QString decodePacket(const QByteArray& bytes, const QString& source) {
    // A UTF-8 byte-order mark decides before any declaration. The three mark bytes are dropped,
    // and any invalid sequence after them is refused instead of being replaced.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(bytes.mid(3));
        if (utf8.hasError())
            throw PacketError(source, QStringLiteral("texto UTF-8 inválido"));
        return text;
    }
    // Either UTF-16 mark: the whole byte array, mark included, goes to a UTF-16 decoder, which
    // takes the byte order from the mark.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16(bytes);
    }
    // Only the first 300 bytes are searched for an encoding in a leading XML declaration. They are
    // read as Latin-1, so every byte maps to one character. For example, <?xml version="1.0"
    // encoding="ISO-8859-1"?> yields "iso-8859-1" after trimming and lowering.
    static const QRegularExpression declared(
        QStringLiteral("^\\s*<\\?xml[^>]*\\bencoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const QRegularExpressionMatch match = declared.match(QString::fromLatin1(bytes.left(300)));
    const QString encoding = match.hasMatch() ? match.captured(1).trimmed().toLower() : QString();
    // With no declared encoding, or a declared UTF-8, UTF-8 is tried first. An undeclared file
    // that fails falls back to Windows-1252; a file that declares UTF-8 and fails is refused. So a
    // lone byte 0xE9 reads through Windows-1252 when undeclared, but throws under
    // encoding="utf-8".
    if (encoding.isEmpty() || encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(bytes);
        if (!utf8.hasError())
            return text;
        if (!encoding.isEmpty())
            throw PacketError(source, QStringLiteral("texto UTF-8 inválido"));
        return decodeWindows1252(bytes);
    }
    static const QStringList singleByte{QStringLiteral("iso-8859-1"),   QStringLiteral("iso8859-1"),
                                        QStringLiteral("latin1"),       QStringLiteral("latin-1"),
                                        QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
                                        QStringLiteral("us-ascii"),     QStringLiteral("ascii")};
    // Every name in this list, ASCII and Latin-1 spellings included, goes through the Windows-1252
    // decoder.
    if (singleByte.contains(encoding))
        return decodeWindows1252(bytes);
    // Any other name is looked up as a decoder by its lowered name. An unknown name or a decoding
    // error is refused, quoting the name as the file wrote it.
    QStringDecoder other(encoding.toLatin1().constData());
    if (!other.isValid())
        throw PacketError(source, QStringLiteral("codificação \"%1\" não suportada").arg(match.captured(1)));
    QString text = other(bytes);
    if (other.hasError())
        throw PacketError(source, QStringLiteral("texto inválido em %1").arg(match.captured(1)));
    return text;
}

QString limitText(const QString& what, qint64 limit) {
    // For example "linhas demais (limite do leitor: 1000000)".
    return QStringLiteral("%1 (limite do leitor: %2)").arg(what).arg(limit);
}

// The stream reader compares every attribute of an element with every other one, so an element
// with tens of thousands of attributes takes seconds; elements are counted here first, in one
// pass over the text, and refused beyond the bound.
void checkAttributeCounts(const QString& text, const QString& source) {
    // The scan goes character by character and keeps a line count for the message. Text between
    // tags is passed over without looking for '='.
    const QChar* c = text.constData();
    const QChar* const end = c + text.size();
    int line = 1;
    while (c < end) {
        if (*c == QLatin1Char('\n'))
            ++line;
        if (*c != QLatin1Char('<')) {
            ++c;
            continue;
        }
        const QStringView rest(c, end);
        QLatin1String closing;
        if (rest.startsWith(QLatin1String("<!--")))
            closing = QLatin1String("-->");
        else if (rest.startsWith(QLatin1String("<![CDATA[")))
            closing = QLatin1String("]]>");
        else if (rest.startsWith(QLatin1String("<?")) || rest.startsWith(QLatin1String("<!")))
            closing = QLatin1String(">");
        // Comments, CDATA sections, processing instructions and declarations are skipped to their
        // closing marker, or to the end of the text when it is missing. Their newlines are still
        // counted so later line numbers stay right.
        if (closing.size() > 0) {
            const qsizetype at = rest.indexOf(closing);
            const QChar* stop = at < 0 ? end : c + at + closing.size();
            line += static_cast<int>(QStringView(c, stop).count(QLatin1Char('\n')));
            c = stop;
            continue;
        }
        // Inside a tag, each '=' outside quotes counts one attribute, up to the unquoted '>'. So
        // a="x=y" b='1' counts two, because the '=' inside the quotes is ignored.
        int attributes = 0;
        QChar quote;
        // The loop also ends at the end of the text for an unclosed tag; the stream reader reports
        // that malformed XML afterwards.
        for (++c; c < end && (!quote.isNull() || *c != QLatin1Char('>')); ++c) {
            if (*c == QLatin1Char('\n'))
                ++line;
            if (!quote.isNull()) {
                if (*c == quote)
                    quote = QChar();
            } else if (*c == QLatin1Char('"') || *c == QLatin1Char('\'')) {
                quote = *c;
            } else if (*c == QLatin1Char('=') && ++attributes > PacketLimits::attributesPerRow) {
                throw PacketError(source, QStringLiteral("%1 (linha %2)")
                                              .arg(limitText(QStringLiteral("elemento com atributos demais"),
                                                             PacketLimits::attributesPerRow))
                                              .arg(line));
            }
        }
    }
}

// One parser object per packet: it holds the stream reader and the counters shared by the whole
// walk. source_ is a reference, so the parser must not outlive the string it was given.
class PacketParser {
public:
    PacketParser(const QString& text, const QString& source) : xml_(text), source_(source) {}

    std::unique_ptr<Level> parse() {
        // readNextStartElement returns false both at the end and on an error, so either case means
        // there is no document element.
        if (!xml_.readNextStartElement())
            fail(QStringLiteral("não é um documento XML"));
        if (xml_.name().compare(QLatin1String("DATAPACKET"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("o elemento raiz é \"%1\", não DATAPACKET").arg(xml_.name()));
        auto root = std::make_unique<Level>();
        bool metadata = false;
        // METADATA must come before ROWDATA, because rows are stored into the nested levels that
        // METADATA creates. Any other element under the root is skipped.
        while (xml_.readNextStartElement()) {
            if (xml_.name().compare(QLatin1String("METADATA"), Qt::CaseInsensitive) == 0) {
                readMetadata(*root);
                metadata = true;
            } else if (xml_.name().compare(QLatin1String("ROWDATA"), Qt::CaseInsensitive) == 0) {
                if (!metadata)
                    fail(QStringLiteral("ROWDATA antes de METADATA"));
                readRows(*root, -1);
            } else {
                xml_.skipCurrentElement();
            }
        }
        // The loop above stops silently on a reader error, so the error is checked here before the
        // missing-METADATA test, which would otherwise hide it.
        checkXml();
        if (!metadata)
            fail(QStringLiteral("falta METADATA"));
        // Anything after the root element must still be well-formed.
        while (!xml_.atEnd())
            xml_.readNext();
        checkXml();
        return root;
    }

private:
    [[noreturn]] void fail(const QString& detail) {
        // The line is added when the reader knows it, for example "campo sem attrname (linha 3)".
        if (xml_.lineNumber() > 0)
            throw PacketError(source_, QStringLiteral("%1 (linha %2)").arg(detail).arg(xml_.lineNumber()));
        throw PacketError(source_, detail);
    }

    void checkXml() {
        if (xml_.hasError())
            fail(QStringLiteral("XML malformado: %1").arg(xml_.errorString()));
    }

    // Counts one more level of nested datasets for as long as it lives.
    class NestingLevel {
    public:
        // Depth counts the METADATA blocks being read, the root's included. The root is level 1
        // and its nested field's block is level 2, so the 17th level fails.
        explicit NestingLevel(PacketParser& parser) : parser_(parser) {
            if (++parser_.depth_ > PacketLimits::nestingDepth)
                parser_.fail(limitText(QStringLiteral("conjuntos aninhados em níveis demais"),
                                       PacketLimits::nestingDepth));
        }
        ~NestingLevel() { --parser_.depth_; }
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;

    private:
        PacketParser& parser_;
    };

    void readMetadata(Level& level) {
        // Nested FIELD elements call back into readMetadata, so this guard bounds the recursion.
        const NestingLevel nesting(*this);
        while (xml_.readNextStartElement()) {
            if (xml_.name().compare(QLatin1String("FIELDS"), Qt::CaseInsensitive) == 0)
                readFields(level);
            else if (xml_.name().compare(QLatin1String("PARAMS"), Qt::CaseInsensitive) == 0)
                readParams(level);
            else
                xml_.skipCurrentElement();
        }
        checkXml();
    }

    void readParams(Level& level) {
        const QXmlStreamAttributes attributes = xml_.attributes();
        // Presence is tested with hasAttribute, so an empty CHANGE_LOG still marks the level as
        // having a log, just with no entries.
        if (hasAttribute(attributes, QLatin1String("CHANGE_LOG"))) {
            level.hasChangeLog = true;
            const QStringList numbers = attribute(attributes, QLatin1String("CHANGE_LOG"))
                                            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString& n : numbers) {
                bool ok = false;
                level.changeLog.append(n.toInt(&ok));
                if (!ok)
                    fail(QStringLiteral("CHANGE_LOG com valor \"%1\" inválido").arg(n));
            }
            // The log is read in groups of three integers. For example "1 0 4 2 0 8" is two
            // entries, while five numbers would fail here.
            if (level.changeLog.size() % 3 != 0)
                fail(QStringLiteral("CHANGE_LOG incompleto"));
        }
        // Any child elements of PARAMS are not read.
        xml_.skipCurrentElement();
    }

    void readFields(Level& level) {
        while (xml_.readNextStartElement()) {
            // The termination check runs once per element in FIELDS, so a huge field list can
            // still be interrupted.
            if (termination::requested())
                throw Cancelled();
            if (xml_.name().compare(QLatin1String("FIELD"), Qt::CaseInsensitive) != 0) {
                xml_.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes a = xml_.attributes();
            // The dataset layer's internal link between a nested level and its parent is no
            // field of the records.
            if (isTrue(attribute(a, QLatin1String("linkfield")))) {
                xml_.skipCurrentElement();
                continue;
            }
            FieldDef field;
            field.name = attribute(a, QLatin1String("attrname"));
            const QString type = attribute(a, QLatin1String("fieldtype")).toLower();
            const QString subtype = attribute(a, QLatin1String("SUBTYPE")).toLower();
            field.required = isTrue(attribute(a, QLatin1String("required")));
            field.readOnly = isTrue(attribute(a, QLatin1String("readonly")));
            // A nested FIELD is not skipped: readMetadata reads its inner FIELDS and PARAMS up to
            // the FIELD's own end tag. Its name may be empty; childFor fills it in from the row
            // data.
            if (type == QLatin1String("nested")) {
                field.type = FieldType::Nested;
                auto child = std::make_unique<Level>();
                readMetadata(*child);  // the nested FIELD holds FIELDS and PARAMS
                addField(level, std::move(field));
                // addField has just pushed an empty child slot, and this fills it. That keeps
                // children index-aligned with fields, with children[i] non-null only for nested
                // fields.
                level.children.back() = std::move(child);
                continue;
            }
            // The name is required only for non-nested fields.
            if (field.name.isEmpty())
                fail(QStringLiteral("campo sem attrname"));
            const QString width = attribute(a, QLatin1String("WIDTH"));
            if (!setType(field, type, subtype, width))
                fail(QStringLiteral("tipo de campo \"%1\" desconhecido no campo \"%2\"")
                         .arg(attribute(a, QLatin1String("fieldtype")), field.name));
            addField(level, std::move(field));
            xml_.skipCurrentElement();
        }
        checkXml();
    }

    void addField(Level& level, FieldDef field) {
        // A level fails on its 1001st field, before that field is added.
        if (level.fields.size() >= PacketLimits::attributesPerRow)
            fail(limitText(QStringLiteral("campos demais em um nível"), PacketLimits::attributesPerRow));
        // Names are compared by findField, and unnamed nested fields are exempt from the repeat
        // check.
        if (!field.name.isEmpty() && findField(level.fields, field.name) >= 0)
            fail(QStringLiteral("campo \"%1\" repetido").arg(field.name));
        level.fields.append(std::move(field));
        level.children.emplace_back();
    }

    // Maps the lower-cased file type to a FieldType, with the subtype choosing Currency, FixedText
    // or Memo. An unknown type returns false, so the caller can name both the type and the field.
    bool setType(FieldDef& field, const QString& type, const QString& subtype, const QString& width) {
        const auto widthValue = [&](int divisor) {
            bool ok = false;
            const int w = width.toInt(&ok);
            // An empty WIDTH gives 0; a non-number or a negative width fails.
            if (!width.isEmpty() && (!ok || w < 0))
                fail(QStringLiteral("WIDTH \"%1\" inválido no campo \"%2\"").arg(width, field.name));
            return w / divisor;
        };
        if (type == QLatin1String("i1") || type == QLatin1String("ui1") || type == QLatin1String("i2")) {
            field.type = FieldType::SmallInt;
        } else if (type == QLatin1String("ui2") || type == QLatin1String("i4")) {
            field.type = FieldType::Integer;
        } else if (type == QLatin1String("ui4") || type == QLatin1String("i8")) {
            field.type = FieldType::LargeInt;
        } else if (type == QLatin1String("r8") || type == QLatin1String("r4") ||
                   type == QLatin1String("fixed") || type == QLatin1String("fixedfmt")) {
            field.type = subtype == QLatin1String("money") ? FieldType::Currency : FieldType::Double;
        } else if (type == QLatin1String("string") || type == QLatin1String("string.uni")) {
            field.type = subtype == QLatin1String("fixedchar") || subtype == QLatin1String("fixedwidechar")
                             ? FieldType::FixedText
                             : FieldType::Text;
            // Only string types take a width. "string.uni" widths are halved with integer
            // division, so WIDTH="40" gives 20 and WIDTH="41" also gives 20.
            field.width = widthValue(type == QLatin1String("string.uni") ? 2 : 1);
        } else if (type == QLatin1String("bin.hex")) {
            field.type = subtype == QLatin1String("text") || subtype == QLatin1String("widetext")
                             ? FieldType::Memo
                             : FieldType::Blob;
        } else if (type == QLatin1String("date")) {
            field.type = FieldType::Date;
        } else if (type == QLatin1String("time")) {
            field.type = FieldType::Time;
        } else if (type == QLatin1String("datetime") || type == QLatin1String("sqldatetime")) {
            field.type = FieldType::DateTime;
        } else if (type == QLatin1String("boolean")) {
            field.type = FieldType::Boolean;
        } else {
            return false;
        }
        return true;
    }

    // Reads the ROW elements inside the current element (ROWDATA, or a nested field's element
    // inside a parent ROW) as rows of the level.
    void readRows(Level& level, int parent) {
        while (xml_.readNextStartElement()) {
            // Any element whose name begins with "ROW" in any case counts as a row, so the
            // prefixed row names of nested levels are accepted too.
            if (xml_.name().startsWith(QLatin1String("ROW"), Qt::CaseInsensitive))
                readRow(level, parent);
            else
                xml_.skipCurrentElement();
        }
        checkXml();
    }

    void readRow(Level& level, int parent) {
        // A packet has no cancel check of its own: a termination signal stops the reading.
        if (termination::requested())
            throw Cancelled();
        // rows_ and values_ count every level of the file together. Each row adds its level's
        // field count, and at least 1. For example, 200,000 rows of 25 fields reach 5,000,000
        // values and fail the 4,000,000 bound, although they stay under the row bound.
        if (++rows_ > PacketLimits::rowsPerFile)
            fail(limitText(QStringLiteral("linhas demais"), PacketLimits::rowsPerFile));
        values_ += std::max<qint64>(1, level.fields.size());
        if (values_ > PacketLimits::valuesPerFile)
            fail(limitText(QStringLiteral("valores demais (linhas × campos)"), PacketLimits::valuesPerFile));
        RawRow row;
        row.parent = parent;
        for (const QXmlStreamAttribute& a : xml_.attributes()) {
            // RowState is kept apart as an integer. Every other attribute is stored under its
            // lower-cased name, so a later attribute differing only in case replaces an earlier
            // one.
            if (a.name().compare(QLatin1String("RowState"), Qt::CaseInsensitive) == 0) {
                bool ok = false;
                row.state = a.value().toInt(&ok);
                if (!ok)
                    fail(QStringLiteral("RowState \"%1\" inválido").arg(a.value()));
                row.hasState = true;
                continue;
            }
            row.attributes.insert(a.name().toString().toLower(), a.value().toString());
        }
        // The row is stored before its nested content is read, so this index is the parent number
        // that its child rows record.
        const int index = static_cast<int>(level.rows.size());
        level.rows.push_back(std::move(row));
        // An element named ROW... is itself one nested row, while an element with any other name
        // holds rows of the nested field with that name. Anything that matches no nested level is
        // skipped, including a ROW element when the level has no nested field or several.
        while (xml_.readNextStartElement()) {
            Level* child = nullptr;
            const QString name = xml_.name().toString();
            if (name.startsWith(QLatin1String("ROW"), Qt::CaseInsensitive)) {
                // A nested row written straight inside its parent row, without the field's
                // element around it: it can only belong to a single nested field.
                child = onlyChild(level);
                if (child) {
                    readRow(*child, index);
                    continue;
                }
            } else {
                child = childFor(level, name);
                if (child) {
                    readRows(*child, index);
                    continue;
                }
            }
            xml_.skipCurrentElement();
        }
        checkXml();
    }

    // The nested level is returned only when exactly one exists; with none, or two or more, there
    // is no answer.
    static Level* onlyChild(Level& level) {
        Level* found = nullptr;
        for (auto& child : level.children) {
            if (!child)
                continue;
            if (found)
                return nullptr;
            found = child.get();
        }
        return found;
    }

    // The nested level an element inside a ROW holds rows of: the nested field of that name,
    // or else the first nested field written without a name (which then takes the element's).
    static Level* childFor(Level& level, const QString& name) {
        // Names compare without case. A nameless nested field takes the first element name it
        // meets, in that element's own case, so the same element in later rows then matches it by
        // name.
        for (qsizetype i = 0; i < level.fields.size(); ++i)
            if (level.children[static_cast<size_t>(i)] &&
                level.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return level.children[static_cast<size_t>(i)].get();
        for (qsizetype i = 0; i < level.fields.size(); ++i)
            if (level.children[static_cast<size_t>(i)] && level.fields[i].name.isEmpty()) {
                level.fields[i].name = name;
                return level.children[static_cast<size_t>(i)].get();
            }
        return nullptr;
    }

    QXmlStreamReader xml_;
    const QString& source_;
    // depth_ is the current nesting level; rows_ and values_ are running totals for the whole
    // file.
    int depth_ = 0;
    qint64 rows_ = 0;
    qint64 values_ = 0;
};

}  // namespace

std::unique_ptr<Level> parse(const QByteArray& bytes, const QString& source) {
    // The cheap attribute scan runs before the stream reader sees the text. The text and source
    // live until the end of this function, so the temporary parser's references stay valid.
    const QString text = decodePacket(bytes, source);
    checkAttributeCounts(text, source);
    return PacketParser(text, source).parse();
}

}  // namespace lrf::dataset::packet
