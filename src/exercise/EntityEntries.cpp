/*
 * Builds and reads the "code - name" entries of the entity selectors from TABEMPRESA, through the
 * data module's shared auxiliary dataset, whose contents each query replaces.
 */
#include "exercise/EntityEntries.h"

#include "config/PathResolver.h"
#include "exercise/DataModule.h"

namespace lrf::exercise {

using dataset::CommandDataset;

QString entityEntry(int code, const QString& name) {
    // The code is padded with zeros to four digits: code 7 and name ACME give "0007 - ACME".
    return QStringLiteral("%1 - %2").arg(code, 4, 10, QLatin1Char('0')).arg(name);
}

QStringList entityEntries(DataModule& dataModule) {
    CommandDataset& aux = dataModule.auxiliaryQuery();
    aux.openQuery(QStringLiteral("SELECT * FROM TABEMPRESA"));
    QStringList entries;
    for (aux.first(); !aux.eof(); aux.next())
        entries.append(
            entityEntry(int(aux.asInteger(QStringLiteral("EMPRESA"))), aux.asText(QStringLiteral("NOME"))));
    return entries;
}

bool entityExists(DataModule& dataModule, int code) {
    // 0 is accepted without running a query.
    if (code == 0)
        return true;
    CommandDataset& aux = dataModule.auxiliaryQuery();
    aux.openQuery(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ") + QString::number(code));
    return !aux.isEmpty();
}

int entityCodeOfEntry(const QString& entry) {
    const int separator = entry.indexOf(QStringLiteral(" - "));
    // The reverse of entityEntry: "0007 - ACME" gives 7.
    return config::integerFromText(separator < 0 ? entry : entry.left(separator));
}

}  // namespace lrf::exercise
