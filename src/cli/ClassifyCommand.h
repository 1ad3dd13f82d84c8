#pragma once

#include "cli/Command.h"

namespace lrf::cli {

// `lrf classify`: the automatic classification of a classification window, headless.
class ClassifyCommand : public Command {
public:
    CommandSpec spec() const override;
    int run(const CommandArguments& arguments) override;
};

}  // namespace lrf::cli
