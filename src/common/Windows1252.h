#pragma once

#include <QByteArray>
#include <QString>

namespace lrf {

// The host databases and old data files hold single-byte text: Latin-1, with the Windows
// code page's printable characters in 0x80-0x9F (€, “, ” …). These convert at the boundary.
QString decodeWindows1252(const QByteArray& bytes);
// Characters that the code page cannot hold become '?', as the Windows API does.
QByteArray encodeWindows1252(const QString& text);
// True when every character of text has a Windows-1252 byte.
bool fitsWindows1252(const QString& text);

}  // namespace lrf
