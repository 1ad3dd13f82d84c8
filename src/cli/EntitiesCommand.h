#pragma once

#include "cli/Command.h"

namespace lrf::cli {

// `lrf entities`: the entities of the installation, with the codes the other commands take.
class EntitiesCommand : public Command {
public:
    CommandSpec spec() const override;
    int run(const CommandArguments& arguments) override;
};

}  // namespace lrf::cli
