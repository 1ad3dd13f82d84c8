#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "common/RunObserver.h"
#include "common/TerminationSignals.h"
#include "common/Windows1252.h"
#include "dataset/DataError.h"
#include "dataset/DataPacket.h"

namespace lrf::dataset {

namespace {

// Change-state bits of a row in a packet saved with its change log.
constexpr int kOriginal = 1;  // the original of a record that a later row modifies
constexpr int kDeleted = 2;
constexpr int kModified = 8;

struct RawRow {
    QHash<QString, QString> attributes;  // by lower-case name
    int state = 0;
    bool hasState = false;
    int parent = -1;  // raw row of the parent level that holds it
};

// One level of the packet as read: the fields, the change log and every row of that level in
// document order (rows of nested levels gathered across all their parents, which is how the
// change log numbers them).
struct Level {
    QList<FieldDef> fields;
    std::vector<std::unique_ptr<Level>> children;  // by field index, for Nested fields
    QList<int> changeLog;
    bool hasChangeLog = false;
    std::vector<RawRow> rows;
};

// Where a raw row's record ended up: a dataset and its row there (null when deleted).
struct Placement {
    Dataset* dataset = nullptr;
    int row = -1;
};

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

bool isTrue(const QString& text) {
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Text of the packet: a byte-order mark or the declared encoding decides; without either,
// UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252 (files written by the suite's
// Windows programs carry no encoding and hold the code page's bytes).
QString decodePacket(const QByteArray& bytes, const QString& source) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(bytes.mid(3));
        if (utf8.hasError())
            throw PacketError(source, QStringLiteral("texto UTF-8 inválido"));
        return text;
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        return utf16(bytes);
    }
    static const QRegularExpression declared(
        QStringLiteral("^\\s*<\\?xml[^>]*\\bencoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    const QRegularExpressionMatch match = declared.match(QString::fromLatin1(bytes.left(300)));
    const QString encoding = match.hasMatch() ? match.captured(1).trimmed().toLower() : QString();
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
    if (singleByte.contains(encoding))
        return decodeWindows1252(bytes);
    QStringDecoder other(encoding.toLatin1().constData());
    if (!other.isValid())
        throw PacketError(source, QStringLiteral("codificação \"%1\" não suportada").arg(match.captured(1)));
    QString text = other(bytes);
    if (other.hasError())
        throw PacketError(source, QStringLiteral("texto inválido em %1").arg(match.captured(1)));
    return text;
}

QString limitText(const QString& what, qint64 limit) {
    return QStringLiteral("%1 (limite do leitor: %2)").arg(what).arg(limit);
}

// The stream reader compares every attribute of an element with every other one, so an element
// with tens of thousands of attributes takes seconds; elements are counted here first, in one
// pass over the text, and refused beyond the bound.
void checkAttributeCounts(const QString& text, const QString& source) {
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
        if (closing.size() > 0) {
            const qsizetype at = rest.indexOf(closing);
            const QChar* stop = at < 0 ? end : c + at + closing.size();
            line += static_cast<int>(QStringView(c, stop).count(QLatin1Char('\n')));
            c = stop;
            continue;
        }
        int attributes = 0;
        QChar quote;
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

class PacketParser {
public:
    PacketParser(const QString& text, const QString& source) : xml_(text), source_(source) {}

    std::unique_ptr<Level> parse() {
        if (!xml_.readNextStartElement())
            fail(QStringLiteral("não é um documento XML"));
        if (xml_.name().compare(QLatin1String("DATAPACKET"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("o elemento raiz é \"%1\", não DATAPACKET").arg(xml_.name()));
        auto root = std::make_unique<Level>();
        bool metadata = false;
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
            if (level.changeLog.size() % 3 != 0)
                fail(QStringLiteral("CHANGE_LOG incompleto"));
        }
        xml_.skipCurrentElement();
    }

    void readFields(Level& level) {
        while (xml_.readNextStartElement()) {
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
            if (type == QLatin1String("nested")) {
                field.type = FieldType::Nested;
                auto child = std::make_unique<Level>();
                readMetadata(*child);  // the nested FIELD holds FIELDS and PARAMS
                addField(level, std::move(field));
                level.children.back() = std::move(child);
                continue;
            }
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
        if (level.fields.size() >= PacketLimits::attributesPerRow)
            fail(limitText(QStringLiteral("campos demais em um nível"), PacketLimits::attributesPerRow));
        if (!field.name.isEmpty() && findField(level.fields, field.name) >= 0)
            fail(QStringLiteral("campo \"%1\" repetido").arg(field.name));
        level.fields.append(std::move(field));
        level.children.emplace_back();
    }

    bool setType(FieldDef& field, const QString& type, const QString& subtype, const QString& width) {
        const auto widthValue = [&](int divisor) {
            bool ok = false;
            const int w = width.toInt(&ok);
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
        if (++rows_ > PacketLimits::rowsPerFile)
            fail(limitText(QStringLiteral("linhas demais"), PacketLimits::rowsPerFile));
        values_ += std::max<qint64>(1, level.fields.size());
        if (values_ > PacketLimits::valuesPerFile)
            fail(limitText(QStringLiteral("valores demais (linhas × campos)"), PacketLimits::valuesPerFile));
        RawRow row;
        row.parent = parent;
        for (const QXmlStreamAttribute& a : xml_.attributes()) {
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
        const int index = static_cast<int>(level.rows.size());
        level.rows.push_back(std::move(row));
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
    int depth_ = 0;
    qint64 rows_ = 0;
    qint64 values_ = 0;
};

// ---- building datasets from the rows read

class LevelBuilder {
public:
    explicit LevelBuilder(const QString& source) : source_(source) {}

    // Names still missing (a nested field without attrname whose rows never said its name)
    // become "NestedN"; nested field definitions take their child level's final fields.
    static void completeFields(Level& level) {
        for (qsizetype i = 0; i < level.fields.size(); ++i) {
            Level* child = level.children[static_cast<size_t>(i)].get();
            if (!child)
                continue;
            if (level.fields[i].name.isEmpty())
                level.fields[i].name = QStringLiteral("Nested%1").arg(i + 1);
            completeFields(*child);
            level.fields[i].nestedFields = std::make_shared<const QList<FieldDef>>(child->fields);
        }
    }

    // Adds the surviving records of the level to the datasets their parents were placed in and
    // returns where every raw row of the level ended up.
    std::vector<Placement> fill(Level& level, const std::function<Dataset*(const RawRow&)>& target) {
        const std::vector<int> successor = links(level);
        std::vector<bool> hasPredecessor(level.rows.size(), false);
        for (size_t i = 0; i < successor.size(); ++i)
            if (successor[i] >= 0)
                hasPredecessor[static_cast<size_t>(successor[i])] = true;

        std::vector<Placement> placed(level.rows.size());
        for (size_t root = 0; root < level.rows.size(); ++root) {
            if (hasPredecessor[root])
                continue;
            // Follow the record from its first row to its latest state.
            std::vector<size_t> chain{root};
            QHash<QString, QString> merged = level.rows[root].attributes;
            while (successor[chain.back()] >= 0) {
                const auto s = static_cast<size_t>(successor[chain.back()]);
                for (auto it = level.rows[s].attributes.cbegin(); it != level.rows[s].attributes.cend(); ++it)
                    merged.insert(it.key(), it.value());
                chain.push_back(s);
            }
            if (level.rows[chain.back()].state & kDeleted)
                continue;
            Dataset* dataset = target(level.rows[root]);
            if (!dataset)
                continue;
            const int row = dataset->addStoredRow(values(level.fields, merged));
            for (size_t c : chain)
                placed[c] = {dataset, row};
        }

        for (qsizetype i = 0; i < level.fields.size(); ++i) {
            Level* child = level.children[static_cast<size_t>(i)].get();
            if (!child)
                continue;
            const int field = static_cast<int>(i);
            fill(*child, [&](const RawRow& childRow) -> Dataset* {
                if (childRow.parent < 0)
                    return nullptr;
                const Placement& p = placed[static_cast<size_t>(childRow.parent)];
                return p.dataset ? &p.dataset->rowNested(p.row, field) : nullptr;
            });
        }
        return placed;
    }

private:
    // For each raw row, the row that holds the next state of its record, or -1.
    static std::vector<int> links(Level& level) {
        const int n = static_cast<int>(level.rows.size());
        std::vector<int> successor(static_cast<size_t>(n), -1);
        std::vector<int> state(static_cast<size_t>(n), 0);
        for (int i = 0; i < n; ++i)
            state[static_cast<size_t>(i)] = level.rows[static_cast<size_t>(i)].state;
        std::vector<bool> continues(static_cast<size_t>(n), false);  // some row links to it
        const auto link = [&](int from, int to) {
            if (from < 0 || from >= to || to >= n)
                return;  // only earlier rows are replaced
            if (successor[static_cast<size_t>(from)] >= 0 || continues[static_cast<size_t>(to)])
                return;
            successor[static_cast<size_t>(from)] = to;
            continues[static_cast<size_t>(to)] = true;
        };
        if (level.hasChangeLog) {
            for (qsizetype k = 0; k + 2 < level.changeLog.size(); k += 3) {
                const int row = level.changeLog[k] - 1;
                const int replaced = level.changeLog[k + 1] - 1;
                if (row < 0 || row >= n)
                    continue;
                if (!level.rows[static_cast<size_t>(row)].hasState)
                    state[static_cast<size_t>(row)] = level.changeLog[k + 2];
                if (replaced >= 0 && (state[static_cast<size_t>(row)] & (kModified | kDeleted)))
                    link(replaced, row);
            }
        } else {
            // Without the log, a modified row continues the nearest earlier original row that
            // nothing continues yet.
            std::vector<int> open;  // original rows not continued yet, nearest last
            for (int i = 0; i < n; ++i) {
                if ((state[static_cast<size_t>(i)] & kModified) && !open.empty()) {
                    link(open.back(), i);
                    open.pop_back();
                }
                if (state[static_cast<size_t>(i)] & kOriginal)
                    open.push_back(i);
            }
        }
        // The deleted state of a row known only from the log counts as well.
        for (int i = 0; i < n; ++i)
            level.rows[static_cast<size_t>(i)].state |= state[static_cast<size_t>(i)] & kDeleted;
        return successor;
    }

    QList<QVariant> values(const QList<FieldDef>& fields, const QHash<QString, QString>& attributes) const {
        QList<QVariant> result;
        result.reserve(fields.size());
        for (const FieldDef& f : fields) {
            const auto it = attributes.constFind(f.name.toLower());
            if (f.type == FieldType::Nested || it == attributes.cend()) {
                result.append(QVariant());
                continue;
            }
            result.append(parseValue(f, it.value()));
        }
        return result;
    }

    [[noreturn]] void badValue(const FieldDef& f, const QString& text) const {
        throw PacketError(source_, QStringLiteral("valor \"%1\" inválido para o campo \"%2\" (%3)")
                                       .arg(text, f.name, fieldTypeName(f.type)));
    }

    QVariant parseValue(const FieldDef& f, const QString& text) const {
        if (isTextType(f.type))
            return text;
        const QString t = text.trimmed();
        if (t.isEmpty())
            return {};
        switch (f.type) {
            case FieldType::SmallInt:
            case FieldType::Integer:
            case FieldType::LargeInt: {
                bool ok = false;
                const qlonglong n = t.toLongLong(&ok);
                if (!ok)
                    badValue(f, text);
                try {
                    return toFieldValue(f, QVariant::fromValue(n));
                } catch (const ConversionError&) {
                    badValue(f, text);
                }
            }
            case FieldType::Double:
            case FieldType::Currency: {
                bool ok = false;
                double v = t.toDouble(&ok);
                if (!ok && !t.contains(QLatin1Char('.')))
                    v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
                if (!ok)
                    badValue(f, text);
                return v;
            }
            case FieldType::Date: {
                const QDate d = parseDate(t);
                if (!d.isValid())
                    badValue(f, text);
                return d;
            }
            case FieldType::Time: {
                const QTime time = parseTime(t);
                if (!time.isValid())
                    badValue(f, text);
                return time;
            }
            case FieldType::DateTime: {
                const qsizetype sep = t.indexOf(QLatin1Char('T'));
                const QDate d = parseDate(sep < 0 ? t : t.left(sep));
                const QTime time = sep < 0 ? QTime(0, 0) : parseTime(t.mid(sep + 1));
                if (!d.isValid() || !time.isValid())
                    badValue(f, text);
                return QDateTime(d, time);
            }
            case FieldType::Boolean:
                if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
                    return true;
                if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
                    return false;
                badValue(f, text);
            case FieldType::Blob: {
                const auto decoded =
                    QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded)
                    badValue(f, text);
                return *decoded;
            }
            default:
                return text;
        }
    }

    static QDate parseDate(const QString& t) {
        QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
            d = QDate::fromString(t, Qt::ISODate);
        return d;
    }

    // "10:20:30000" (the dataset layer's form: milliseconds right after the seconds), or
    // "10:20:30" and "10:20:30.000".
    static QTime parseTime(const QString& t) {
        static const QRegularExpression form(
            QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.,]?(\\d{1,3}))?)?$"));
        const QRegularExpressionMatch m = form.match(t);
        if (!m.hasMatch())
            return {};
        QString ms = m.captured(4);
        while (!ms.isEmpty() && ms.size() < 3)
            ms.append(QLatin1Char('0'));
        return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms.toInt());
    }

    const QString& source_;
};

}  // namespace

Dataset readDataPacket(const QByteArray& bytes, const QString& sourceName) {
    const QString text = decodePacket(bytes, sourceName);
    checkAttributeCounts(text, sourceName);
    std::unique_ptr<Level> root = PacketParser(text, sourceName).parse();
    LevelBuilder::completeFields(*root);
    Dataset dataset;
    dataset.setName(sourceName);
    try {
        dataset.setFields(root->fields);
    } catch (const DataError& e) {
        throw PacketError(sourceName, e.message());
    }
    if (root->fields.isEmpty())
        throw PacketError(sourceName, QStringLiteral("nenhum campo em METADATA"));
    dataset.createDataset();
    LevelBuilder builder(sourceName);
    builder.fill(*root, [&](const RawRow&) { return &dataset; });
    dataset.first();
    return dataset;
}

Dataset loadDataPacket(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw PacketError(path, QStringLiteral("arquivo não encontrado"));
    if (!file.open(QIODevice::ReadOnly))
        throw PacketError(path, QStringLiteral("não foi possível ler o arquivo: %1").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PacketError(path, QStringLiteral("não foi possível ler o arquivo: %1").arg(file.errorString()));
    return readDataPacket(bytes, path);
}

}  // namespace lrf::dataset
