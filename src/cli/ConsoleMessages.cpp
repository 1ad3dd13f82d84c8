#include "cli/ConsoleMessages.h"

namespace lrf::cli {

Answer ConsoleMessages::show(const Message& message) {
    QTextStream err(stderr);
    QString text = message.text;
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    err << message.caption << ": " << text << '\n';
    if (!message.detail.isEmpty())
        err << message.detail << '\n';
    if (message.buttons == MessageButtons::Ok)
        return Answer::Ok;
    const Answer answer = answerYes_ ? Answer::Yes : message.defaultAnswer;
    err << (answer == Answer::Yes ? "-> Sim" : "-> Não") << '\n';
    return answer;
}

}  // namespace lrf::cli
