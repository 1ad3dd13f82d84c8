#pragma once

#include <QString>
#include <stdexcept>

namespace lrf {

// Base of every error the program reports to the user: the text is shown as it stands (for
// database errors, the engine's own message; the error translator picks its message by the
// error's type and the engine's codes, never by this text).
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

}  // namespace lrf
