#pragma once

#include "cli/Command.h"

namespace lrf::cli {

// `lrf compare A B`: two documents compared figure by figure, as `diff` answers: 0 with the same
// figures, 1 when they differ, 2 when either cannot be compared.
class CompareCommand : public Command {
public:
    CommandSpec spec() const override;
    int run(const CommandArguments& arguments) override;
};

}  // namespace lrf::cli
