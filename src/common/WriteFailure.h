#pragma once

#include <QString>

namespace lrf {

// Why writing `size` bytes to a file failed, in the user's words. A full disk is named as such:
// the file layer reports it as "Unknown error" once the bytes it buffered cannot be flushed.
QString writeFailureReason(const QString& path, qint64 size, const QString& errorString);

}  // namespace lrf
