#include "db/EngineError.h"

#include <QByteArray>
#include <QStringDecoder>
#include <cstring>
#include <vector>

#include "common/Windows1252.h"

namespace lrf::db::detail {

QString formatStatus(Firebird::IUtil* util, Firebird::IStatus* status) {
    std::vector<char> buffer(16384, '\0');
    util->formatStatus(buffer.data(), static_cast<unsigned>(buffer.size()), status);
    QByteArray text(buffer.data(), static_cast<qsizetype>(std::strlen(buffer.data())));
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    // File names travel as UTF-8 (see the attachment's parameter block) and come back so in the
    // engine's texts; anything else the engine says is in the database's single-byte code page.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(text);
    return utf8.hasError() ? decodeWindows1252(text) : decoded;
}

}  // namespace lrf::db::detail
