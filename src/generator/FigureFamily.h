#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace lrf::generator {

class BlockContext;

// A family of figure blocks: the contas of the cadastros it names get their figures from it.
class FigureFamily {
public:
    virtual ~FigureFamily() = default;
    // Cadastro titles, compared exactly (case, accents and blanks count), that select it.
    virtual QStringList cadastroTitles() const = 0;
    // Computes the figures of the current conta.
    virtual void computeConta(BlockContext& context) = 0;
};

// How an opcao title is compared with the opcao name.
enum class TitleMatch { Exact, Trimmed };

// One block of a family, selected by its opcao title.
struct OpcaoBlock {
    QString title;
    TitleMatch match;
    std::function<void(BlockContext&)> compute;
};

// The blocks of several lists, in order: a family whose opcoes come from several groups tests
// their titles one group after the other.
std::vector<OpcaoBlock> joinBlocks(std::initializer_list<std::vector<OpcaoBlock>> lists);

// Runs the first block whose title matches the current opcao name; false when none does.
bool runOpcaoBlock(BlockContext& context, const std::vector<OpcaoBlock>& blocks);

// Every family, in the order in which the cadastro titles are tested.
std::vector<std::unique_ptr<FigureFamily>> figureFamilies();

}  // namespace lrf::generator
