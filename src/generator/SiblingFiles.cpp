#include "generator/SiblingFiles.h"

#include <QFileInfo>

#include "config/ProgramFiles.h"
#include "dataset/DataPacket.h"
#include "generator/BlockContext.h"

namespace lrf::generator {

std::optional<dataset::Dataset> loadSiblingFile(const BlockContext& context, const QString& fileName) {
    const QString path = config::findFileIgnoringCase(context.dataDirectory(), fileName);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return dataset::loadDataPacket(path);
}

}  // namespace lrf::generator
