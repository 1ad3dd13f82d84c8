#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/ScopeExit.h"
#include "common/TerminationSignals.h"
#include "common/Windows1252.h"
#include "db/ClientLibrary.h"
#include "db/Database.h"
#include "db/FirebirdHandles.h"
#include "db/ScriptSplitter.h"

namespace lrf::db {

using detail::Disposable;
using detail::Ref;
using Firebird::FbException;
using Firebird::IAttachment;
using Firebird::IBlob;
using Firebird::IMessageMetadata;
using Firebird::IMetadataBuilder;
using Firebird::IProvider;
using Firebird::IResultSet;
using Firebird::IStatement;
using Firebird::IStatus;
using Firebird::ITransaction;
using Firebird::IXpbBuilder;
using Firebird::ThrowStatusWrapper;

namespace detail {

QString formatStatus(Firebird::IUtil* util, IStatus* status) {
    std::vector<char> buffer(16384, '\0');
    util->formatStatus(buffer.data(), static_cast<unsigned>(buffer.size()), status);
    QByteArray text(buffer.data(), static_cast<qsizetype>(std::strlen(buffer.data())));
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    // File names travel as UTF-8 (see parameterBlock) and come back so in the engine's texts;
    // anything else the engine says is in the database's single-byte code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(text);
    return utf8.hasError() ? decodeWindows1252(text) : decoded;
}

}  // namespace detail

namespace {

// Whether the engine inside this process opens the database file itself: no "server:" before
// the path ("C:\\…" is a drive, not a server).
bool openedInProcess(const QString& database) {
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    return colon < 0 || (colon == 1 && database.at(0).isLetter());
}

// The engine sets up the lock table of a database at its first attachment in the process, in a
// shared file it maps; all its hash slots are written then, 8 191 by default, which for a run
// that only reads outweighs everything else it writes but the document. A process with a few
// attachments needs few slots.
constexpr const char* kInProcessLockTable = "LockHashSlots = 101";

// Read committed seeing the latest committed version, waiting for locks, read-write.
const unsigned char kTransactionParameters[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                                isc_tpb_rec_version, isc_tpb_wait};
// Snapshot (concurrency), read-only: every statement of the transaction sees the same moment.
const unsigned char kReadOnlySnapshotParameters[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency,
                                                     isc_tpb_wait};
constexpr int kPageSize = 8192;
// Text parameters travel as Windows-1252, which the engine stores unchanged in columns
// without a character set and transliterates into columns that declare one.
constexpr unsigned kWindows1252CharSet = 53;
constexpr unsigned kNoCharSet = 0;
// Dates count days from 17 November 1858, Julian day 2400001.
constexpr qint64 kJulianDayOfDateZero = 2400001;
constexpr unsigned kBlobSegment = 32768;

template <class T>
T load(const unsigned char* place) {
    T value;
    std::memcpy(&value, place, sizeof value);
    return value;
}

template <class T>
void store(unsigned char* place, T value) {
    std::memcpy(place, &value, sizeof value);
}

// Message storage aligned for every field type.
class MessageBuffer {
public:
    MessageBuffer() = default;
    explicit MessageBuffer(unsigned length) : words_(length / sizeof(std::uint64_t) + 1) {}
    unsigned char* data() {
        return words_.empty() ? nullptr : reinterpret_cast<unsigned char*>(words_.data());
    }

private:
    std::vector<std::uint64_t> words_;
};

struct Field {
    unsigned type = 0;  // without the nullable bit
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

std::vector<Field> describe(IMessageMetadata* metadata, ThrowStatusWrapper* status) {
    std::vector<Field> fields;
    if (!metadata)
        return fields;
    const unsigned count = metadata->getCount(status);
    fields.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        Field field;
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

QDate toDate(ISC_DATE value) {
    return QDate::fromJulianDay(value + kJulianDayOfDateZero);
}
ISC_DATE fromDate(const QDate& date) {
    return static_cast<ISC_DATE>(date.toJulianDay() - kJulianDayOfDateZero);
}
// Times count ten-thousandths of a second since midnight.
QTime toTime(ISC_TIME value) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(value / 10));
}
ISC_TIME fromTime(const QTime& time) {
    return static_cast<ISC_TIME>(time.msecsSinceStartOfDay()) * 10;
}

double scaled(qint64 raw, int scale) {
    // Dividing by an exact power of ten gives the nearest double to the decimal value.
    return scale < 0 ? static_cast<double>(raw) / std::pow(10.0, -scale)
                     : static_cast<double>(raw) * std::pow(10.0, scale);
}

// How one parameter value is handed to the engine.
enum class Binding { Null, Int32, Int64, Double, Text, Bytes, Blob, Date, Time, Timestamp, Boolean };

Binding bindingFor(const QVariant& value, unsigned declaredType) {
    if (value.isNull())
        return Binding::Null;
    const bool blobTarget = declaredType == SQL_BLOB;
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            return declaredType == SQL_BOOLEAN ? Binding::Boolean : Binding::Int32;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return Binding::Int32;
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
            if (!value.canConvert<QString>())
                throw DbError(QStringLiteral("A parameter of type %1 cannot be sent to the database")
                                  .arg(QString::fromLatin1(value.metaType().name())));
            return blobTarget ? Binding::Blob : Binding::Text;
    }
}

QByteArray bytesOf(const QVariant& value) {
    return value.metaType().id() == QMetaType::QByteArray ? value.toByteArray()
                                                          : encodeWindows1252(value.toString());
}

bool hasCursor(IStatement* statement, ThrowStatusWrapper* status) {
    return (statement->getFlags(status) & IStatement::FLAG_HAS_CURSOR) != 0;
}

// Counts one statement and adds the time until the end of the scope.
class StatementTimer {
public:
    explicit StatementTimer(Statistics& statistics, bool countsStatement = true) : statistics_(statistics) {
        if (countsStatement)
            ++statistics_.statements;
        timer_.start();
    }
    ~StatementTimer() { statistics_.nanoseconds += timer_.nsecsElapsed(); }
    StatementTimer(const StatementTimer&) = delete;
    StatementTimer& operator=(const StatementTimer&) = delete;

private:
    Statistics& statistics_;
    QElapsedTimer timer_;
};

// A statement of query() or execute(): counted, timed, and handed to the trace when one is set
// (failed statements too: they were sent).
class TracedStatement {
public:
    TracedStatement(Statistics& statistics, const StatementTrace& trace, const QString& sql)
        : statistics_(statistics), trace_(trace), sql_(sql) {
        ++statistics_.statements;
        timer_.start();
    }
    ~TracedStatement() {
        const qint64 elapsed = timer_.nsecsElapsed();
        statistics_.nanoseconds += elapsed;
        if (trace_)
            trace_(sql_, elapsed);
    }
    TracedStatement(const TracedStatement&) = delete;
    TracedStatement& operator=(const TracedStatement&) = delete;

private:
    Statistics& statistics_;
    const StatementTrace& trace_;
    const QString& sql_;
    QElapsedTimer timer_;
};

bool isTransactionEnd(const QString& statement, const QString& verb) {
    static const QRegularExpression pattern(QStringLiteral("^(COMMIT|ROLLBACK)(\\s+WORK)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(statement);
    return match.hasMatch() && match.captured(1).compare(verb, Qt::CaseInsensitive) == 0;
}

// Settings of the isql tool itself, which scripts written for it carry and the engine rejects.
bool isToolSetting(const QString& statement) {
    static const QRegularExpression pattern(
        QStringLiteral("^SET\\s+(NAMES|SQL\\s+DIALECT|AUTODDL|ECHO|BAIL|LIST|HEADING|STATS|COUNT|PLAN|"
                       "PLANONLY|WARNINGS|WNG|BLOBDISPLAY|BLOB|TIME|WIDTH|ROWCOUNT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(statement).hasMatch();
}

QString excerpt(const QString& statement) {
    constexpr qsizetype kLength = 300;
    return statement.size() <= kLength ? statement : statement.left(kLength) + QStringLiteral("…");
}

}  // namespace

int Result::columnIndex(const QString& name) const {
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

struct Connection::Impl {
    explicit Impl(ClientLibrary& clientLibrary) : library(clientLibrary), status(clientLibrary.master()) {}

    struct InputMessage {
        Ref<IMessageMetadata> metadata;
        MessageBuffer buffer;
    };

    struct Outcome {
        Result result;
        int affected = 0;
        bool definition = false;  // DDL, which later statements only see once committed
    };

    ClientLibrary& library;
    detail::Status status;
    Ref<IProvider> provider;
    Ref<IAttachment> attachment;
    Ref<ITransaction> transaction;  // the explicit one, when started
    unsigned dialect = 3;
    Statistics statistics;
    StatementTrace trace;
    StatementExecutor executor;

    template <class Work>
    auto executed(Work&& work) -> decltype(work()) {
        if (!executor)
            return work();
        decltype(work()) result{};
        executor([&] { result = work(); });
        return result;
    }

    // The server ended this attachment (an administrator's disconnect, a shutdown): its text.
    // Nothing more is sent on it, not even the end of its transaction or the detach, because a
    // server may keep such a connection open without ever answering again, and the program
    // would wait for ever. The client's objects of that attachment are left behind.
    QString lost;

    ThrowStatusWrapper* st() { return status.get(); }

    // Runs work, turning the engine's errors into DbError with the engine's own text.
    template <class Work>
    auto guarded(Work&& work) -> decltype(work()) {
        try {
            return work();
        } catch (const FbException& error) {
            noteLoss(error.getStatus());
            throw DbError(detail::formatStatus(library.util(), error.getStatus()));
        }
    }

    void noteLoss(IStatus* failure) {
        if (lost.isEmpty() && endsAttachment(failure))
            lost = detail::formatStatus(library.util(), failure);
    }

    static bool endsAttachment(IStatus* failure) {
        const intptr_t* vector = failure->getErrors();
        while (vector[0] != isc_arg_end) {
            if (vector[0] == isc_arg_gds && vector[1] == isc_att_shutdown)
                return true;
            vector += vector[0] == isc_arg_cstring ? 3 : 2;
        }
        return false;
    }

    // Drops what belongs to a lost attachment without a word to the server.
    void abandon() {
        transaction.forget();
        attachment.forget();
    }

    IProvider* dispatcher() {
        if (!provider)
            provider.reset(library.master()->getDispatcher());
        return provider.get();
    }

    void requireOpen() const {
        if (!attachment)
            throw DbError(QStringLiteral("The database connection is not open"));
        if (!lost.isEmpty())
            throw DbError(lost);
    }

    QByteArray parameterBlock(const ConnectionSettings& settings, bool creating) {
        Disposable<IXpbBuilder> dpb(library.util()->getXpbBuilder(st(), IXpbBuilder::DPB, nullptr, 0));
        if (!settings.user.isEmpty())
            dpb->insertString(st(), isc_dpb_user_name, encodeWindows1252(settings.user).constData());
        if (!settings.password.isEmpty())
            dpb->insertString(st(), isc_dpb_password, encodeWindows1252(settings.password).constData());
        if (!creating && !settings.role.isEmpty())
            dpb->insertString(st(), isc_dpb_sql_role_name, encodeWindows1252(settings.role).constData());
        dpb->insertInt(st(), isc_dpb_sql_dialect, settings.dialect);
        dpb->insertTag(st(), isc_dpb_utf8_filename);
        if (openedInProcess(settings.database))
            dpb->insertString(st(), isc_dpb_config, kInProcessLockTable);
        if (creating)
            dpb->insertInt(st(), isc_dpb_page_size, kPageSize);
        const unsigned length = dpb->getBufferLength(st());
        return QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(st())),
                          static_cast<qsizetype>(length));
    }

    void attach(const ConnectionSettings& settings, bool creating) {
        const QByteArray dpb = parameterBlock(settings, creating);
        // With isc_dpb_utf8_filename the engine takes the path as UTF-8 whatever the locale.
        const QByteArray path = settings.database.toUtf8();
        const auto* block = reinterpret_cast<const unsigned char*>(dpb.constData());
        const auto length = static_cast<unsigned>(dpb.size());
        // The client library takes SIGINT and SIGTERM for itself when it attaches; they go
        // back to the program however the attach ends.
        const ScopeExit takeSignalsBack([] { termination::reassert(); });
        attachment.reset(creating ? dispatcher()->createDatabase(st(), path.constData(), length, block)
                                  : dispatcher()->attachDatabase(st(), path.constData(), length, block));
        dialect = static_cast<unsigned>(settings.dialect);
    }

    Ref<ITransaction> begin(TransactionMode mode = TransactionMode::ReadWrite) {
        requireOpen();
        if (mode == TransactionMode::ReadOnlySnapshot)
            return Ref<ITransaction>(attachment->startTransaction(st(), sizeof kReadOnlySnapshotParameters,
                                                                  kReadOnlySnapshotParameters));
        return Ref<ITransaction>(
            attachment->startTransaction(st(), sizeof kTransactionParameters, kTransactionParameters));
    }

    void commit(Ref<ITransaction>& tx) {
        tx->commit(st());
        tx.forget();
    }

    void rollbackQuietly(Ref<ITransaction>& tx) noexcept {
        if (!tx)
            return;
        if (!lost.isEmpty()) {
            tx.forget();
            return;
        }
        try {
            tx->rollback(st());
            tx.forget();
        } catch (...) {
            tx.reset();
        }
    }

    // Runs work in the explicit transaction, or in one of its own that commits at once.
    template <class Work>
    auto withTransaction(Work&& work) -> decltype(work(nullptr)) {
        requireOpen();
        if (transaction)
            return work(transaction.get());
        Ref<ITransaction> own = begin();
        try {
            auto result = work(own.get());
            commit(own);
            return result;
        } catch (const FbException& error) {
            noteLoss(error.getStatus());
            rollbackQuietly(own);
            throw;
        } catch (...) {
            rollbackQuietly(own);
            throw;
        }
    }

    QByteArray readBlob(ITransaction* tx, ISC_QUAD id) {
        Ref<IBlob> blob(attachment->openBlob(st(), tx, &id, 0, nullptr));
        QByteArray data;
        std::vector<char> chunk(kBlobSegment);
        for (;;) {
            unsigned length = 0;
            const int result = blob->getSegment(st(), kBlobSegment, chunk.data(), &length);
            if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT)
                break;
            data.append(chunk.data(), static_cast<qsizetype>(length));
        }
        blob->close(st());
        blob.forget();
        return data;
    }

    ISC_QUAD writeBlob(ITransaction* tx, const QByteArray& data) {
        ISC_QUAD id{};
        Ref<IBlob> blob(attachment->createBlob(st(), tx, &id, 0, nullptr));
        for (qsizetype done = 0; done < data.size(); done += kBlobSegment) {
            const auto length = static_cast<unsigned>(std::min<qsizetype>(kBlobSegment, data.size() - done));
            blob->putSegment(st(), length, data.constData() + done);
        }
        blob->close(st());
        blob.forget();
        return id;
    }

    InputMessage bindParameters(IStatement* statement, ITransaction* tx, const QVariantList& parameters) {
        InputMessage message;
        Ref<IMessageMetadata> declared(statement->getInputMetadata(st()));
        const unsigned count = declared->getCount(st());
        if (count != static_cast<unsigned>(parameters.size()))
            throw DbError(QStringLiteral("The statement has %1 parameter markers but %2 values were given")
                              .arg(count)
                              .arg(parameters.size()));
        if (count == 0)
            return message;

        std::vector<Binding> bindings;
        bindings.reserve(count);
        std::vector<QByteArray> bytes(count);
        Ref<IMetadataBuilder> builder(declared->getBuilder(st()));
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& value = parameters.at(i);
            const Binding binding = bindingFor(value, declared->getType(st(), i) & ~1u);
            bindings.push_back(binding);
            const auto retype = [&](unsigned type, unsigned length) {
                builder->setType(st(), i, type | 1u);  // nullable: the null flag is honoured
                builder->setLength(st(), i, length);
                builder->setScale(st(), i, 0);
            };
            switch (binding) {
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
                    retype(SQL_VARYING, static_cast<unsigned>(std::max<qsizetype>(1, bytes[i].size())));
                    builder->setCharSet(st(), i, binding == Binding::Text ? kWindows1252CharSet : kNoCharSet);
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
        message.metadata.reset(builder->getMetadata(st()));
        const std::vector<Field> fields = describe(message.metadata.get(), st());
        message.buffer = MessageBuffer(message.metadata->getMessageLength(st()));
        unsigned char* buffer = message.buffer.data();

        for (unsigned i = 0; i < count; ++i) {
            const QVariant& value = parameters.at(i);
            const Field& field = fields[i];
            unsigned char* place = buffer + field.offset;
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
                    store<ISC_USHORT>(place, static_cast<ISC_USHORT>(bytes[i].size()));
                    std::memcpy(place + sizeof(ISC_USHORT), bytes[i].constData(),
                                static_cast<size_t>(bytes[i].size()));
                    break;
                case Binding::Blob:
                    store<ISC_QUAD>(place, writeBlob(tx, bytesOf(value)));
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

    QList<Column> columnsOf(IMessageMetadata* metadata, const std::vector<Field>& fields) {
        QList<Column> columns;
        columns.reserve(static_cast<qsizetype>(fields.size()));
        for (unsigned i = 0; i < fields.size(); ++i) {
            const Field& field = fields[i];
            Column column;
            column.name = decodeWindows1252(QByteArray(metadata->getAlias(st(), i)));
            column.nullable = metadata->isNullable(st(), i);
            column.scale = field.scale < 0 ? -field.scale : 0;
            switch (field.type) {
                case SQL_SHORT:
                case SQL_LONG:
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
                    column.type = field.subType == isc_blob_text ? ColumnType::TextBlob : ColumnType::Blob;
                    break;
                case SQL_BOOLEAN:
                    column.type = ColumnType::Boolean;
                    break;
                default:
                    throw DbError(QStringLiteral("Column %1 has a type this program cannot read (%2)")
                                      .arg(column.name)
                                      .arg(field.type));
            }
            columns.append(column);
        }
        return columns;
    }

    QVariant readValue(ITransaction* tx, const Field& field, const unsigned char* buffer) {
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
                return static_cast<double>(load<float>(place));
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                return load<double>(place);
            case SQL_TEXT:
                // CHAR keeps its trailing blanks: codes are compared and trimmed by their readers.
                return decodeWindows1252(
                    QByteArray(reinterpret_cast<const char*>(place), static_cast<qsizetype>(field.length)));
            case SQL_VARYING: {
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
                const QByteArray data = readBlob(tx, load<ISC_QUAD>(place));
                if (field.subType == isc_blob_text)
                    return decodeWindows1252(data);
                return data;
            }
            case SQL_BOOLEAN:
                return load<FB_BOOLEAN>(place) != FB_FALSE;
            default:
                return {};
        }
    }

    Row readRow(ITransaction* tx, const std::vector<Field>& fields, const unsigned char* buffer) {
        Row row;
        row.reserve(static_cast<qsizetype>(fields.size()));
        for (const Field& field : fields)
            row.append(readValue(tx, field, buffer));
        return row;
    }

    Outcome run(ITransaction* tx, const QString& sql, const QVariantList& parameters, bool keepRows) {
        const QByteArray text = encodeWindows1252(sql);
        Ref<IStatement> statement(attachment->prepare(st(), tx, static_cast<unsigned>(text.size()),
                                                      text.constData(), dialect,
                                                      IStatement::PREPARE_PREFETCH_METADATA));
        InputMessage input = bindParameters(statement.get(), tx, parameters);

        Outcome outcome;
        outcome.definition = statement->getType(st()) == isc_info_sql_stmt_ddl;
        Ref<IMessageMetadata> output(statement->getOutputMetadata(st()));
        const std::vector<Field> fields = describe(output.get(), st());
        if (keepRows)
            outcome.result.columns = columnsOf(output.get(), fields);
        MessageBuffer row(fields.empty() ? 0 : output->getMessageLength(st()));

        if (hasCursor(statement.get(), st())) {
            Ref<IResultSet> cursor(
                statement->openCursor(st(), tx, input.metadata.get(), input.buffer.data(), output.get(), 0));
            while (cursor->fetchNext(st(), row.data()) == IStatus::RESULT_OK)
                if (keepRows)
                    outcome.result.rows.append(readRow(tx, fields, row.data()));
            cursor->close(st());
            cursor.forget();
        } else {
            // Statements such as EXECUTE PROCEDURE or INSERT ... RETURNING give at most one row.
            IMessageMetadata* outputMetadata = fields.empty() ? nullptr : output.get();
            statement->execute(st(), tx, input.metadata.get(), input.buffer.data(), outputMetadata,
                               row.data());
            if (keepRows && !fields.empty())
                outcome.result.rows.append(readRow(tx, fields, row.data()));
        }
        outcome.affected = static_cast<int>(statement->getAffectedRecords(st()));
        return outcome;
    }

    void closeQuietly() noexcept {
        if (!lost.isEmpty())
            return abandon();
        rollbackQuietly(transaction);
        if (!attachment)
            return;
        try {
            attachment->detach(st());
            attachment.forget();
        } catch (...) {
            attachment.reset();
        }
    }
};

Connection::Connection(const QString& clientLibrary)
    : impl_(std::make_unique<Impl>(ClientLibrary::load(clientLibrary))) {}

Connection::~Connection() {
    impl_->closeQuietly();
}

void Connection::open(const ConnectionSettings& settings) {
    close();
    impl_->guarded([&] { impl_->attach(settings, false); });
}

void Connection::createDatabase(const ConnectionSettings& settings) {
    close();
    impl_->guarded([&] { impl_->attach(settings, true); });
}

void Connection::close() {
    if (!impl_->lost.isEmpty()) {
        impl_->abandon();
        impl_->lost.clear();
    }
    if (!impl_->attachment)
        return;
    impl_->rollbackQuietly(impl_->transaction);
    impl_->guarded([&] {
        try {
            impl_->attachment->detach(impl_->st());
            impl_->attachment.forget();
        } catch (...) {
            impl_->attachment.reset();  // the connection counts as closed either way
            throw;
        }
    });
}

bool Connection::isOpen() const {
    return static_cast<bool>(impl_->attachment);
}

void Connection::startTransaction(TransactionMode mode) {
    impl_->requireOpen();
    if (impl_->transaction)
        throw DbError(QStringLiteral("A transaction is already active"));
    const StatementTimer timer(impl_->statistics, false);
    impl_->transaction = impl_->guarded([&] { return impl_->begin(mode); });
}

void Connection::commit() {
    if (!impl_->transaction)
        throw DbError(QStringLiteral("No transaction is active"));
    if (!impl_->lost.isEmpty()) {
        impl_->transaction.forget();
        throw DbError(impl_->lost);
    }
    const StatementTimer timer(impl_->statistics, false);
    impl_->guarded([&] { impl_->commit(impl_->transaction); });
}

void Connection::rollback() {
    if (!impl_->transaction)
        return;
    if (!impl_->lost.isEmpty()) {
        impl_->transaction.forget();
        return;
    }
    const StatementTimer timer(impl_->statistics, false);
    impl_->guarded([&] {
        try {
            impl_->transaction->rollback(impl_->st());
            impl_->transaction.forget();
        } catch (...) {
            impl_->transaction.reset();  // a transaction that cannot roll back is gone all the same
            throw;
        }
    });
}

bool Connection::inTransaction() const {
    return static_cast<bool>(impl_->transaction);
}

Result Connection::query(const QString& sql, const QVariantList& parameters) {
    return impl_->executed([&] {
        const TracedStatement traced(impl_->statistics, impl_->trace, sql);
        return impl_->guarded([&] {
            return impl_->withTransaction(
                [&](ITransaction* tx) { return impl_->run(tx, sql, parameters, true).result; });
        });
    });
}

int Connection::execute(const QString& sql, const QVariantList& parameters) {
    return impl_->executed([&] {
        const TracedStatement traced(impl_->statistics, impl_->trace, sql);
        return impl_->guarded([&] {
            return impl_->withTransaction(
                [&](ITransaction* tx) { return impl_->run(tx, sql, parameters, false).affected; });
        });
    });
}

void Connection::executeScript(const QString& script) {
    impl_->requireOpen();
    Impl& impl = *impl_;
    // Inside an explicit transaction the script joins it; otherwise it runs in transactions of
    // its own. Either way each definition is committed before the next statement, so that
    // later statements can use the new objects.
    const bool joined = static_cast<bool>(impl.transaction);
    Ref<ITransaction> own;
    const auto current = [&]() -> ITransaction* {
        if (joined)
            return impl.transaction.get();
        if (!own)
            own = impl.begin();
        return own.get();
    };
    const auto commitWork = [&] {
        if (joined)
            impl.transaction->commitRetaining(impl.st());
        else if (own)
            impl.commit(own);
    };

    QString statement;
    try {
        for (const QString& each : splitSqlScript(script)) {
            statement = each;
            if (isToolSetting(statement))
                continue;
            if (isTransactionEnd(statement, QStringLiteral("COMMIT"))) {
                const StatementTimer timer(impl.statistics, false);
                commitWork();
                continue;
            }
            if (isTransactionEnd(statement, QStringLiteral("ROLLBACK"))) {
                const StatementTimer timer(impl.statistics, false);
                if (joined)
                    impl.transaction->rollbackRetaining(impl.st());
                else
                    impl.rollbackQuietly(own);
                continue;
            }
            const StatementTimer timer(impl.statistics);
            if (impl.run(current(), statement, {}, false).definition)
                commitWork();
        }
        statement.clear();
        const StatementTimer timer(impl.statistics, false);
        if (own)
            impl.commit(own);
    } catch (const FbException& error) {
        impl.rollbackQuietly(own);
        QString message = detail::formatStatus(impl.library.util(), error.getStatus());
        if (!statement.isEmpty())
            message += QStringLiteral("\nStatement: ") + excerpt(statement);
        throw DbError(message);
    } catch (...) {
        impl.rollbackQuietly(own);
        throw;
    }
}

const Statistics& Connection::statistics() const {
    return impl_->statistics;
}

void Connection::setStatementTrace(StatementTrace trace) {
    impl_->trace = std::move(trace);
}

void Connection::setStatementExecutor(StatementExecutor executor) {
    impl_->executor = std::move(executor);
}

}  // namespace lrf::db
