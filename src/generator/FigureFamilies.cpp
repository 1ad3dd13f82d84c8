#include "generator/FigureFamily.h"

namespace lrf {

std::vector<std::unique_ptr<FigureFamily>> figureFamilies() {
    std::vector<std::unique_ptr<FigureFamily>> families;
    return families;
}

}  // namespace lrf
