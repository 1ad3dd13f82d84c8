#pragma once

#include "cli/Command.h"

namespace lrf::cli {

// `lrf chart-load`: the court chart of accounts checked and loaded, as at the first start.
class ChartLoadCommand : public Command {
public:
    CommandSpec spec() const override;
    int run(const CommandArguments& arguments) override;
};

}  // namespace lrf::cli
