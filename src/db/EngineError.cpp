#include "db/EngineError.h"

#include <QByteArray>
#include <QStringDecoder>
#include <cstring>
#include <vector>

#include "common/Windows1252.h"
#include "db/ClientLibrary.h"

namespace lrf::db::detail {

namespace {

// File names travel as UTF-8 (see the attachment's parameter block) and come back so in the
// engine's texts; anything else the engine says is in the database's single-byte code page.
QString decodeEngineText(const QByteArray& text) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(text);
    return utf8.hasError() ? decodeWindows1252(text) : decoded;
}

}  // namespace

QString formatStatus(Firebird::IUtil* util, Firebird::IStatus* status) {
    std::vector<char> buffer(16384, '\0');
    util->formatStatus(buffer.data(), static_cast<unsigned>(buffer.size()), status);
    QByteArray text(buffer.data(), static_cast<qsizetype>(std::strlen(buffer.data())));
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return decodeEngineText(text);
}

QList<EngineCondition> conditionsOf(const intptr_t* errors) {
    QList<EngineCondition> conditions;
    const auto argument = [&conditions](const QString& value) {
        if (conditions.isEmpty())
            conditions.append(EngineCondition{});
        conditions.last().arguments.append(value);
    };
    const intptr_t* item = errors;
    while (item && item[0] != isc_arg_end) {
        switch (item[0]) {
            case isc_arg_gds:
                conditions.append(EngineCondition{item[1], {}});
                break;
            case isc_arg_string:
                argument(decodeEngineText(QByteArray(reinterpret_cast<const char*>(item[1]))));
                break;
            case isc_arg_cstring:
                argument(decodeEngineText(
                    QByteArray(reinterpret_cast<const char*>(item[2]), static_cast<qsizetype>(item[1]))));
                item += 3;
                continue;
            case isc_arg_interpreted:
                // A condition given by its text alone.
                conditions.append(EngineCondition{
                    0, {decodeEngineText(QByteArray(reinterpret_cast<const char*>(item[1])))}});
                break;
            case isc_arg_sql_state:
                break;  // the SQLSTATE is asked of the client library for the whole vector
            default:
                // Numbers, and the operating system's error codes.
                argument(QString::number(item[1]));
                break;
        }
        item += 2;
    }
    return conditions;
}

DbError engineError(const ClientLibrary& library, Firebird::IStatus* status, const QString& addition) {
    const intptr_t* errors = status->getErrors();
    return DbError(formatStatus(library.util(), status) + addition, conditionsOf(errors),
                   library.sqlState(errors));
}

bool endsAttachment(const DbError& error) {
    return error.hasCode(isc_att_shutdown);
}

}  // namespace lrf::db::detail
