#pragma once

#include <QString>
#include <QStringList>

namespace lrf::exercise {

class DataModule;

// The entity selectors of the windows: "SELECT * FROM TABEMPRESA" in the order returned, each
// entity as its code with at least four digits, " - " and its name.
QStringList entityEntries(DataModule& dataModule);
// Whether TABEMPRESA lists the entity (0, every entity, always counts).
bool entityExists(DataModule& dataModule, int code);
QString entityEntry(int code, const QString& name);
// The entity code of an entry: the text before " - " (the whole text when there is none) as an
// integer. Throws lrf::Error when it is not one.
int entityCodeOfEntry(const QString& entry);

}  // namespace lrf::exercise
