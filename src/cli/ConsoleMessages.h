#pragma once

#include <QTextStream>

#include "common/Messages.h"

namespace lrf::cli {

// Messages of the core printed on standard error, one per paragraph; questions take the
// preselected answer unless the user said yes beforehand (--yes).
class ConsoleMessages : public MessageSink {
public:
    explicit ConsoleMessages(bool answerYes = false) : answerYes_(answerYes) {}
    Answer show(const Message& message) override;

private:
    bool answerYes_;
};

}  // namespace lrf::cli
