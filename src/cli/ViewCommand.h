#pragma once

#include "cli/Command.h"

namespace lrf::cli {

// `lrf view`: the viewer headless: the menu of a document, a tipo as a table or as a PDF report.
class ViewCommand : public Command {
public:
    CommandSpec spec() const override;
    int run(const CommandArguments& arguments) override;
};

}  // namespace lrf::cli
