#include "widgets/QtMessageSink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>

#include "widgets/WaitWindow.h"

namespace lrf::widgets {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton boxButton(Answer answer) {
    switch (answer) {
        case Answer::Yes:
            return QMessageBox::Yes;
        case Answer::No:
            return QMessageBox::No;
        case Answer::Cancel:
            return QMessageBox::Cancel;
        case Answer::Ok:
            break;
    }
    return QMessageBox::Ok;
}

// The wait windows step aside while a message box is up: the user reads the message, not
// "Aguarde...", and a result message is never shown under a wait window that says work goes on.
class WaitWindowsHidden {
public:
    WaitWindowsHidden() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* wait = qobject_cast<WaitWindow*>(window); wait && wait->isVisible()) {
                wait->hide();
                hidden_.append(wait);
            }
    }
    ~WaitWindowsHidden() {
        for (const QPointer<WaitWindow>& wait : hidden_)
            if (wait)
                wait->show();
    }
    WaitWindowsHidden(const WaitWindowsHidden&) = delete;
    WaitWindowsHidden& operator=(const WaitWindowsHidden&) = delete;

private:
    QList<QPointer<WaitWindow>> hidden_;
};

}  // namespace

QString QtMessageSink::displayText(const QString& text) {
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

Answer QtMessageSink::show(const Message& message) {
    QMessageBox box(owner_.data());
    // Above everything the program shows, the wait window of a long load included, so that the
    // user can always read and answer it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowTitle(message.caption);
    box.setText(displayText(message.text));
    box.setTextFormat(Qt::PlainText);
    // The cause stays in view under the summary: the user reads it to the support on the phone.
    if (!message.detail.isEmpty())
        box.setInformativeText(displayText(message.detail));
    box.setIcon(boxIcon(message.icon));
    if (message.buttons == MessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(boxButton(Answer::Ok));
    } else {
        const bool withCancel = message.buttons == MessageButtons::YesNoCancel;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No |
                               (withCancel ? QMessageBox::Cancel : QMessageBox::NoButton));
        box.setDefaultButton(
            boxButton(message.defaultAnswer == Answer::Ok ? Answer::No : message.defaultAnswer));
        // Escape leaves things as they are: "Cancelar" where there is one, else "Não".
        box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::No);
        // The users read Portuguese, whatever the system's language.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
        if (withCancel)
            box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    }
    const WaitWindowsHidden waitWindowsAside;
    const int result = box.exec();
    switch (message.buttons) {
        case MessageButtons::Ok:
            return Answer::Ok;
        case MessageButtons::YesNo:
            return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
        case MessageButtons::YesNoCancel:
            break;
    }
    return result == QMessageBox::Yes ? Answer::Yes : result == QMessageBox::No ? Answer::No : Answer::Cancel;
}

}  // namespace lrf::widgets
