#pragma once

#include <optional>

#include "generator/reuse/KeyFamilyReuse.h"
#include "generator/reuse/ProcedureRowReuse.h"

namespace lrf::generator {

// What the figure statements of a run on one attachment take from rows fetched earlier in the
// same snapshot: the revenue and expense procedures' rows, then the groups of statement families.
class StatementReuse {
public:
    using Fetch = std::function<db::Result(const QString& sql)>;
    explicit StatementReuse(const Fetch& fetch) : procedureRows_(fetch), keyFamilies_(fetch) {}

    // The result the statement would give, or nothing when the engine must answer it as written.
    std::optional<db::Result> answer(const QString& sql) {
        if (std::optional<db::Result> answer = procedureRows_.answer(sql))
            return answer;
        return keyFamilies_.answer(sql);
    }

private:
    ProcedureRowReuse procedureRows_;
    KeyFamilyReuse keyFamilies_;
};

}  // namespace lrf::generator
