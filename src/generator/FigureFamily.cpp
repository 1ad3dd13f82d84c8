#include "generator/FigureFamily.h"

#include "generator/BlockContext.h"

namespace lrf {

bool runOpcaoBlock(BlockContext& context, const std::vector<OpcaoBlock>& blocks) {
    const QString name = context.opcao().name();
    const QString trimmedName = name.trimmed();
    for (const OpcaoBlock& block : blocks) {
        const QString& candidate = block.match == TitleMatch::Exact ? name : trimmedName;
        if (candidate == block.title) {
            block.compute(context);
            return true;
        }
    }
    return false;
}

}  // namespace lrf
