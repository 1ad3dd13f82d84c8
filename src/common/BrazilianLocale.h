#pragma once

#include <QLocale>

namespace lrf {

// The accountants' own form of numbers, dates and Qt's texts ("1.500,50", "14/11/2008"),
// whatever the machine's locale: the documents, the typed amounts and the windows all speak it.
inline QLocale brazilianLocale() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

}  // namespace lrf
