/*
 * Prints core messages on the console. It answers questions automatically and echoes each answer.
 */
#include "cli/ConsoleMessages.h"

#include "cli/Console.h"

namespace lrf::cli {

Answer ConsoleMessages::show(const Message& message) {
    QString text = message.text;
    // Carriage returns become newlines so they cannot overwrite earlier text. --yes forces Yes;
    // otherwise the preselected answer is used.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    console_.printLine(message.caption + QStringLiteral(": ") + text);
    if (!message.detail.isEmpty())
        console_.printLine(message.detail);
    if (message.buttons == MessageButtons::Ok)
        return Answer::Ok;
    const Answer answer = answerYes_ ? Answer::Yes : message.defaultAnswer;
    console_.printLine(answer == Answer::Yes ? QStringLiteral("-> Sim") : QStringLiteral("-> Não"));
    return answer;
}

}  // namespace lrf::cli
