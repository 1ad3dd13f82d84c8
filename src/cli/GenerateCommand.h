#pragma once

#include "cli/Command.h"

namespace lrf::cli {

// `lrf generate`: the document of one entity and bimester, as the generator window writes it.
class GenerateCommand : public Command {
public:
    CommandSpec spec() const override;
    int run(const CommandArguments& arguments) override;
};

}  // namespace lrf::cli
