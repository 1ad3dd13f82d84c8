#include "app/Navigation.h"

namespace lrf::app {

// Built once on first call; programNavigation reads the captions by index 0 to 2.
const QStringList& navigationGroups() {
    static const QStringList groups{QStringLiteral("XML"), QStringLiteral("Classificação"),
                                    QStringLiteral("Lançamento Manual")};
    return groups;
}

}  // namespace lrf::app
