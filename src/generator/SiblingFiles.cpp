/*
 * Finds the named file in the context's data directory regardless of letter case, then loads it
 * through the context's data-file reader.
 */
#include "generator/SiblingFiles.h"

#include "config/ProgramFiles.h"
#include "generator/BlockContext.h"

namespace lrf::generator {

std::optional<dataset::Dataset> loadSiblingFile(const BlockContext& context, const QString& fileName) {
    return context.dataFile(config::findFileIgnoringCase(context.dataDirectory(), fileName));
}

}  // namespace lrf::generator
