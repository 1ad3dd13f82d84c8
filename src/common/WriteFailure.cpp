#include "common/WriteFailure.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace lrf {

QString writeFailureReason(const QString& path, qint64 size, const QString& errorString) {
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    // The new file is written beside the old one before it replaces it: both must fit.
    if (volume.isValid() && volume.bytesAvailable() < size + 4096)
        return QStringLiteral("Espaço em disco insuficiente para gravar \"%1\"").arg(path);
    return errorString;
}

}  // namespace lrf
