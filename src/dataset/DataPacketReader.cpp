/*
 * Builds Dataset objects from the parsed levels of a data packet. ParsedDataPacket parses the
 * bytes once, completes the field definitions with LevelBuilder::completeFields and keeps the root
 * level. dataset() then creates an empty dataset with those fields and lets LevelBuilder::fill add
 * the records. fill replays the change state of each level: it links rows into chains from a
 * record's first row to its latest, merges their attributes, drops deleted records and converts
 * each surviving record into typed values through parseValue. Child levels are filled after their
 * parent level, so each nested row can find the dataset row its parent was placed in.
 */
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <functional>
#include <memory>
#include <vector>

#include "dataset/DataError.h"
#include "dataset/DataPacket.h"
#include "dataset/DataPacketLevels.h"

// Datasets from the levels of a data packet: the change log replayed so that every record reads
// in its latest state, and the attributes decoded into the fields' values.

namespace lrf::dataset {

namespace {

using packet::Level;
using packet::RawRow;

// Change-state bits of a row in a packet saved with its change log.
constexpr int kOriginal = 1;  // the original of a record that a later row modifies
// The record's latest state is a deletion; fill drops its whole chain.
constexpr int kDeleted = 2;
// A row holding a later state of a record; links joins it to the row it replaces.
constexpr int kModified = 8;

// Where a raw row's record ended up: a dataset and its row there (null when deleted).
struct Placement {
    Dataset* dataset = nullptr;
    int row = -1;
};

// Turns Level rows into dataset records and keeps the source name only for error messages.
class LevelBuilder {
public:
    explicit LevelBuilder(const QString& source) : source_(source) {}

    // Names still missing (a nested field without attrname whose rows never said its name)
    // become "NestedN"; nested field definitions take their child level's final fields.
    static void completeFields(Level& level) {
        // The recursion runs before child->fields is copied, so the copy stored in nestedFields
        // already carries the child's completed names. For example, an unnamed second field
        // becomes "Nested2".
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
    std::vector<Placement> fill(const Level& level, const std::function<Dataset*(const RawRow&)>& target) {
        const auto [successor, state] = links(level);
        // Rows that continue another row are reached through their chain, so only rows without a
        // predecessor start a record.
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
            // Later rows override only the attributes they carry. For example, a root with {a:1,
            // b:2} followed by {b:3} gives {a:1, b:3}.
            QHash<QString, QString> merged = level.rows[root].attributes;
            // This loop ends because links only joins a row to a later one, so successor indexes
            // strictly increase.
            while (successor[chain.back()] >= 0) {
                const auto s = static_cast<size_t>(successor[chain.back()]);
                for (auto it = level.rows[s].attributes.cbegin(); it != level.rows[s].attributes.cend(); ++it)
                    merged.insert(it.key(), it.value());
                chain.push_back(s);
            }
            // A deleted record leaves every row of its chain with a null Placement, so their child
            // rows are skipped too.
            if (state[chain.back()] & kDeleted)
                continue;
            // The chain's first row picks the target; for a child level that means its parent
            // index.
            Dataset* dataset = target(level.rows[root]);
            if (!dataset)
                continue;
            const int row = dataset->addStoredRow(values(level.fields, merged));
            // Every row of the chain maps to the same record, so a child row may point at any
            // state of its parent.
            for (size_t c : chain)
                placed[c] = {dataset, row};
        }

        // Children are filled only once placed is complete for this level, because the lambda
        // reads it by reference.
        for (qsizetype i = 0; i < level.fields.size(); ++i) {
            const Level* child = level.children[static_cast<size_t>(i)].get();
            if (!child)
                continue;
            const int field = static_cast<int>(i);
            fill(*child, [&](const RawRow& childRow) -> Dataset* {
                // Rows without a parent, and rows whose parent was deleted or not placed, are
                // dropped.
                if (childRow.parent < 0)
                    return nullptr;
                const Placement& p = placed[static_cast<size_t>(childRow.parent)];
                return p.dataset ? &p.dataset->rowNested(p.row, field) : nullptr;
            });
        }
        return placed;
    }

private:
    // For each raw row, the row that holds the next state of its record (or -1), and its state
    // as the row or, without one of its own, the change log says.
    static std::pair<std::vector<int>, std::vector<int>> links(const Level& level) {
        const int n = static_cast<int>(level.rows.size());
        std::vector<int> successor(static_cast<size_t>(n), -1);
        std::vector<int> state(static_cast<size_t>(n), 0);
        for (int i = 0; i < n; ++i)
            state[static_cast<size_t>(i)] = level.rows[static_cast<size_t>(i)].state;
        std::vector<bool> continues(static_cast<size_t>(n), false);  // some row links to it
        // Each row gets at most one successor and at most one predecessor, and links only point
        // forward, so chains never branch or loop. A later conflicting link is ignored.
        const auto link = [&](int from, int to) {
            if (from < 0 || from >= to || to >= n)
                return;  // only earlier rows are replaced
            if (successor[static_cast<size_t>(from)] >= 0 || continues[static_cast<size_t>(to)])
                return;
            successor[static_cast<size_t>(from)] = to;
            continues[static_cast<size_t>(to)] = true;
        };
        if (level.hasChangeLog) {
            // The log holds triples of 1-based numbers: row, the row it replaces (0 for none) and
            // state. For example, 3,1,8 makes row index 2 a modification of row index 0.
            for (qsizetype k = 0; k + 2 < level.changeLog.size(); k += 3) {
                const int row = level.changeLog[k] - 1;
                const int replaced = level.changeLog[k + 1] - 1;
                if (row < 0 || row >= n)
                    continue;
                // A state stored on the row itself takes precedence over the log's.
                if (!level.rows[static_cast<size_t>(row)].hasState)
                    state[static_cast<size_t>(row)] = level.changeLog[k + 2];
                // Only modifications and deletions continue an earlier row; any other row starts
                // its own chain.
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
                // This test runs after the modified test, so a row marked both ways continues an
                // earlier original and can itself be continued.
                if (state[static_cast<size_t>(i)] & kOriginal)
                    open.push_back(i);
            }
        }
        return {successor, state};
    }

    QList<QVariant> values(const QList<FieldDef>& fields, const QHash<QString, QString>& attributes) const {
        QList<QVariant> result;
        result.reserve(fields.size());
        for (const FieldDef& f : fields) {
            // Attributes are looked up by the lowercased field name. A missing attribute, and any
            // nested field, gives a null value.
            const auto it = attributes.constFind(f.name.toLower());
            if (f.type == FieldType::Nested || it == attributes.cend()) {
                result.append(QVariant());
                continue;
            }
            result.append(parseValue(f, it.value()));
        }
        return result;
    }

    // Throws PacketError with the source, the offending text, the field and its type. It never
    // returns, so the cases below need no break after calling it.
    [[noreturn]] void badValue(const FieldDef& f, const QString& text) const {
        throw PacketError(source_, QStringLiteral("valor \"%1\" inválido para o campo \"%2\" (%3)")
                                       .arg(text, f.name, fieldTypeName(f.type)));
    }

    QVariant parseValue(const FieldDef& f, const QString& text) const {
        // Text types keep the text untouched, including surrounding spaces and empty strings.
        if (isTextType(f.type))
            return text;
        const QString t = text.trimmed();
        // For any other type, a blank value is null rather than an error.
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
                // toFieldValue may still reject the parsed number with ConversionError, and that
                // is also reported as a bad value for the original text.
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
                // A decimal comma is accepted only when there is no dot: "3,5" reads as 3.5, while
                // "1,234.5" fails.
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
                // The text is split at the first 'T'. Without one, the value is a date at
                // 00:00:00.
                const qsizetype sep = t.indexOf(QLatin1Char('T'));
                const QDate d = parseDate(sep < 0 ? t : t.left(sep));
                const QTime time = sep < 0 ? QTime(0, 0) : parseTime(t.mid(sep + 1));
                if (!d.isValid() || !time.isValid())
                    badValue(f, text);
                return QDateTime(d, time);
            }
            case FieldType::Boolean:
                // Accepts TRUE or FALSE in any case, or 1 and 0; anything else is an error.
                if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1"))
                    return true;
                if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
                    return false;
                badValue(f, text);
            case FieldType::Blob: {
                // Decoding is strict Base64: an invalid character rejects the whole value instead
                // of being skipped.
                const auto decoded =
                    QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded)
                    badValue(f, text);
                return *decoded;
            }
            // Any other type keeps the raw, untrimmed text.
            default:
                return text;
        }
    }

    static QDate parseDate(const QString& t) {
        // The compact yyyyMMdd form is tried first, then the ISO form with dashes.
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
        // Fraction digits are right-padded to milliseconds: ".5" gives 500, and "30000" gives 30 s
        // and 0 ms.
        while (!ms.isEmpty() && ms.size() < 3)
            ms.append(QLatin1Char('0'));
        // Missing seconds read as 0. An out-of-range part such as hour 25 gives an invalid QTime,
        // which callers report as a bad value.
        return QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), ms.toInt());
    }

    // This is a reference, so the builder must not outlive the string it was constructed with.
    const QString& source_;
};

}  // namespace

// The fields are parsed and completed before root_ is set, so a packet without fields throws and
// no object is built.
ParsedDataPacket::ParsedDataPacket(const QByteArray& bytes, const QString& sourceName) : source_(sourceName) {
    std::unique_ptr<Level> root = packet::parse(bytes, sourceName);
    LevelBuilder::completeFields(*root);
    if (root->fields.isEmpty())
        throw PacketError(sourceName, QStringLiteral("nenhum campo em METADATA"));
    root_ = std::move(root);
}

// A missing file, a failed open and a read error each throw PacketError with the path as the
// source.
ParsedDataPacket ParsedDataPacket::fromFile(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw PacketError(path, QStringLiteral("arquivo não encontrado"));
    if (!file.open(QIODevice::ReadOnly))
        throw PacketError(path, QStringLiteral("não foi possível ler o arquivo: %1").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PacketError(path, QStringLiteral("não foi possível ler o arquivo: %1").arg(file.errorString()));
    return ParsedDataPacket(bytes, path);
}

// Each call builds a fresh Dataset from the stored root. Errors from setFields are rethrown as
// PacketError tagged with the source, every root row targets this one dataset, and first() leaves
// the cursor on the first record.
Dataset ParsedDataPacket::dataset() const {
    Dataset dataset;
    dataset.setName(source_);
    try {
        dataset.setFields(root_->fields);
    } catch (const DataError& e) {
        throw PacketError(source_, e.message());
    }
    dataset.createDataset();
    LevelBuilder builder(source_);
    builder.fill(*root_, [&](const RawRow&) { return &dataset; });
    dataset.first();
    return dataset;
}

Dataset readDataPacket(const QByteArray& bytes, const QString& sourceName) {
    return ParsedDataPacket(bytes, sourceName).dataset();
}

Dataset loadDataPacket(const QString& path) {
    return ParsedDataPacket::fromFile(path).dataset();
}

}  // namespace lrf::dataset
