#pragma once

#include <QString>

namespace lrf::data {

// Data file names are matched without regard to case (the suite spells the same file with
// ".xml" and ".XML"). Returns the path of the file in dir whose name equals name, an exact match
// first, otherwise one that differs only in case; an empty string when there is none.
QString findFileNoCase(const QString& dir, const QString& name);

// The existing file as findFileNoCase() finds it, or dir/name for a file still to be created.
QString filePathNoCase(const QString& dir, const QString& name);

}  // namespace lrf::data
