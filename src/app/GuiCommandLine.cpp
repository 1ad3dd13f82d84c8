#include "app/GuiCommandLine.h"

namespace lrf::app {

GuiCommandLine parseGuiCommandLine(const QStringList& arguments) {
    GuiCommandLine result;
    QStringList plain;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--ini") && i + 1 < arguments.size()) {
            result.iniFile = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--ini="))) {
            result.iniFile = argument.mid(6);
        } else {
            plain.append(argument);
        }
    }
    result.showPackageInfo = plain.size() >= 2 && plain.at(1) == QLatin1String("design");
    return result;
}

}  // namespace lrf::app
