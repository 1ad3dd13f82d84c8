#pragma once

#include "common/Messages.h"

namespace lrf::cli {

class Console;

// Messages of the core printed on the console, one per paragraph; questions take the
// preselected answer unless the user said yes beforehand (--yes).
class ConsoleMessages : public MessageSink {
public:
    explicit ConsoleMessages(Console& console, bool answerYes = false)
        : console_(console), answerYes_(answerYes) {}
    Answer show(const Message& message) override;

private:
    Console& console_;
    bool answerYes_;
};

}  // namespace lrf::cli
