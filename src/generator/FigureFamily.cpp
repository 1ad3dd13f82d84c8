/*
 * Holds the shared dispatch: joinBlocks concatenates block lists in argument order, and
 * runOpcaoBlock runs the first block whose title equals the opcao name, exact or trimmed.
 */
#include "generator/FigureFamily.h"

#include "generator/BlockContext.h"

namespace lrf::generator {

std::vector<OpcaoBlock> joinBlocks(std::initializer_list<std::vector<OpcaoBlock>> lists) {
    std::vector<OpcaoBlock> all;
    for (const std::vector<OpcaoBlock>& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

bool runOpcaoBlock(BlockContext& context, const std::vector<OpcaoBlock>& blocks) {
    const QString name = context.opcao().name();
    const QString trimmedName = name.trimmed();
    for (const OpcaoBlock& block : blocks) {
        // Exact blocks compare the raw name, so " Despesa Realizada" with a leading blank matches
        // only a Trimmed block.
        const QString& candidate = block.match == TitleMatch::Exact ? name : trimmedName;
        if (candidate == block.title) {
            block.compute(context);
            return true;
        }
    }
    return false;
}

}  // namespace lrf::generator
