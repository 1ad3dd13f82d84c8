#pragma once

#include <QString>

namespace lrf::config {

// Name of the suite's configuration file beside the program.
inline constexpr char16_t kIniFileName[] = u"Vorn.ini";

// The directory that holds the program file (no trailing separator).
QString programDirectory();

// Path of the entry of directory whose name equals name without regard to case (the exact
// spelling first, when several exist); directory + "/" + name when there is none.
QString findFileIgnoringCase(const QString& directory, const QString& name);

// The directory whose Vorn.ini is the configuration "beside the program" run from
// programDirectory: that directory itself, except for the installed program, whose directory
// holds programs only and whose configuration lives in the system's configuration folder
// (/etc/lrf for the package).
QString configurationDirectory(const QString& programDirectory);

// The configuration file beside the program, as found now.
QString defaultIniPath();

}  // namespace lrf::config
