#pragma once

#include "cli/Command.h"

namespace lrf::cli {

// `lrf sample`: a complete installation for trying the program.
class SampleCommand : public Command {
public:
    CommandSpec spec() const override;
    int run(const CommandArguments& arguments) override;
};

}  // namespace lrf::cli
