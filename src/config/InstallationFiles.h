#pragma once

#include <QString>

namespace lrf::config {

class Settings;

// The account model that drives the generation, in the table-definition directory.
inline const QString kAccountModelFileName = QStringLiteral("ID_KARVO2009.XML");

// The installation's named directories, resolved with the configuration as it is now and created
// when the resolver asks for it. Each ends with a separator. Throw lrf::Error as
// installationPath() does.
QString dataDirectory(const Settings& settings);             // the exercise's data files
QString tableDefinitionDirectory(const Settings& settings);  // the suite's table definitions

// A file of those directories, its name matched without regard to case (files copied from Windows
// keep whatever case they had); the directory + name when there is none.
QString dataFile(const Settings& settings, const QString& name);
QString tableDefinitionFile(const Settings& settings, const QString& name);
QString accountModelFile(const Settings& settings);

}  // namespace lrf::config
