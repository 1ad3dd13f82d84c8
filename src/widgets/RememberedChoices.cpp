/*
 * Keeps the user's remembered choices under three fixed keys in the per-user settings of
 * "lrf"/"lrf-gui". Each call opens its own QSettings object, so a value written by one call is
 * what the next read returns within the same process.
 */
#include "widgets/RememberedChoices.h"

#include <QSettings>

namespace lrf::widgets {

namespace {

const QString kGeneratorFolder = QStringLiteral("gerador/pasta");
const QString kGeneratorBimester = QStringLiteral("gerador/bimestre");
const QString kLastDocumentFolder = QStringLiteral("visualizacao/pasta");

// The user's settings file of the program ("lrf/lrf-gui"), whatever the application's names.
QSettings userSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("lrf"),
                     QStringLiteral("lrf-gui"));
}

}  // namespace

QString RememberedChoices::generatorFolder() {
    return userSettings().value(kGeneratorFolder).toString();
}

void RememberedChoices::setGeneratorFolder(const QString& folder) {
    userSettings().setValue(kGeneratorFolder, folder);
}

int RememberedChoices::generatorBimester() {
    const int bimester = userSettings().value(kGeneratorBimester, 1).toInt();
    // A stored value outside 1 to 6 falls back to 1. So does one that is not a number, because
    // toInt gives 0 for it.
    return bimester >= 1 && bimester <= 6 ? bimester : 1;
}

void RememberedChoices::setGeneratorBimester(int bimester) {
    userSettings().setValue(kGeneratorBimester, bimester);
}

QString RememberedChoices::lastDocumentFolder() {
    return userSettings().value(kLastDocumentFolder).toString();
}

void RememberedChoices::setLastDocumentFolder(const QString& folder) {
    userSettings().setValue(kLastDocumentFolder, folder);
}

}  // namespace lrf::widgets
