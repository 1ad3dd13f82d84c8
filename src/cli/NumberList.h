#pragma once

#include <QList>
#include <QString>

#include "common/Error.h"

namespace lrf::cli {

// A list of numbers as an option takes it: "all", or numbers and ranges separated by commas
// ("0,2-3"). A list that does not read says why, in words the user can act on.
class NumberListError : public Error {
public:
    using Error::Error;
};

struct NumberList {
    bool all = false;
    QList<int> numbers;  // ascending, each once; empty for "all"
};

// Reads text for the option named option (for the messages), with every number from low to high.
// Throws NumberListError.
NumberList parseNumberList(const QString& text, const QString& option, int low, int high);

}  // namespace lrf::cli
