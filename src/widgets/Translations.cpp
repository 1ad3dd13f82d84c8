/*
 * Loads Qt's base translations for the Brazilian locale from Qt's translations folder and installs
 * them on the application, which owns the translator.
 */
#include "widgets/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "common/BrazilianLocale.h"

namespace lrf::widgets {

bool installPortugueseTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(brazilianLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // When loading fails, the translator is deleted here instead of staying alive as a child
        // of the application.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace lrf::widgets
