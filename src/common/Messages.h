#pragma once

#include <QList>
#include <QString>

namespace lrf {

enum class MessageIcon { None, Information, Warning, Error, Question };
// YesNoCancel: a question whose third answer leaves everything as it is ("Cancelar").
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

// One modal message as the user sees it. "\r" in the text is a line break, kept as written
// so that tests compare the exact texts; the window that shows it turns it into a new line.
// The detail, when there is one, says what caused a failure the text sums up (the engine's or
// the file system's own words), shown under the text.
struct Message {
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    Answer defaultAnswer = Answer::Ok;
    QString detail = {};

    bool operator==(const Message&) const = default;
};

// Every message box of the program goes through this interface: the desktop shows a dialog,
// the command line prints, tests record and script the answers.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual Answer show(const Message& message) = 0;

    void inform(const QString& caption, const QString& text, MessageIcon icon, const QString& detail = {}) {
        show({caption, text, icon, MessageButtons::Ok, Answer::Ok, detail});
    }
    // Yes/No question with No preselected, as every question of the program asks.
    // The program's questions show no icon unless they name one.
    bool askYesNo(const QString& caption, const QString& text, MessageIcon icon = MessageIcon::None) {
        return show({caption, text, icon, MessageButtons::YesNo, Answer::No}) == Answer::Yes;
    }
};

// Records every message and answers questions from a script (default: the preselected answer).
class RecordingMessageSink : public MessageSink {
public:
    Answer show(const Message& message) override {
        shown.append(message);
        if (message.buttons == MessageButtons::Ok)
            return Answer::Ok;
        if (!scriptedAnswers.isEmpty())
            return scriptedAnswers.takeFirst();
        return message.defaultAnswer;
    }

    QStringList texts() const {
        QStringList result;
        for (const Message& m : shown)
            result.append(m.text);
        return result;
    }

    QList<Message> shown;
    QList<Answer> scriptedAnswers;
};

}  // namespace lrf
