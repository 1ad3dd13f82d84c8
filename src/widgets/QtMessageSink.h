#pragma once

#include <QPointer>
#include <QWidget>

#include "common/Messages.h"

namespace lrf::widgets {

// Shows each message as a modal message box: its caption, icon, buttons and preselected button,
// with every "\r" of the text shown as a line break, and the detail, if any, under the text.
class QtMessageSink : public MessageSink {
public:
    explicit QtMessageSink(QWidget* owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    Answer show(const Message& message) override;

    // The text as the box shows it: carriage returns (alone or before a line feed) become line feeds.
    static QString displayText(const QString& text);

private:
    QPointer<QWidget> owner_;
};

}  // namespace lrf::widgets
