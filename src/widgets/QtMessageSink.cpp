#include "widgets/QtMessageSink.h"

#include <QAbstractButton>
#include <QMessageBox>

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
        case Answer::Ok:
            break;
    }
    return QMessageBox::Ok;
}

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
    if (message.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(message.defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        // The users read Portuguese, whatever the system's language.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(boxButton(Answer::Ok));
    }
    const int result = box.exec();
    if (message.buttons == MessageButtons::Ok)
        return Answer::Ok;
    return result == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

}  // namespace lrf::widgets
