#include "generator/SiblingFiles.h"

#include "generator/BlockContext.h"

namespace lrf {

std::optional<data::Dataset> loadSiblingFile(const BlockContext& context, const QString& fileName) {
    return context.loadDataFile(fileName);
}

}  // namespace lrf
