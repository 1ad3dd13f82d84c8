#pragma once

#include <QHash>
#include <optional>

#include "generator/reuse/CorrelatedItemReuse.h"
#include "generator/reuse/KeyFamilyReuse.h"
#include "generator/reuse/ProcedureRowReuse.h"

namespace lrf::generator {

// What the figure statements of a run on one attachment take from rows fetched earlier in the
// same snapshot: the revenue and expense procedures' rows, statements with subqueries in their
// select list answered in parts, then the groups of statement families.
class StatementReuse {
public:
    using Fetch = std::function<db::Result(const QString& sql)>;
    explicit StatementReuse(const Fetch& fetch)
        : fetch_(fetch),
          procedureRows_(fetch),
          keyFamilies_(fetch),
          correlatedItems_(fetch, [this](const QString& sql) { return result(sql); }) {}
    StatementReuse(const StatementReuse&) = delete;
    StatementReuse& operator=(const StatementReuse&) = delete;

    // For the documents of a batch, which ask many of the same statements again: from now on every
    // statement is answered here, and one sent again gets the rows it gave the first time (the
    // snapshot has not moved). Results of more than kLongestRepeat rows are not kept.
    void keepRepeats() { keepRepeats_ = true; }
    static constexpr qsizetype kLongestRepeat = 1000;

    // The result the statement would give, or nothing when the engine must answer it as written.
    std::optional<db::Result> answer(const QString& sql) {
        if (!keepRepeats_)
            return reused(sql);
        if (const auto kept = repeats_.constFind(sql); kept != repeats_.constEnd())
            return *kept;
        std::optional<db::Result> answer = reused(sql);
        if (!answer)
            answer = fetch_(sql);
        if (answer->rows.size() <= kLongestRepeat)
            repeats_.insert(sql, *answer);
        return answer;
    }

private:
    // The rows of a statement, reused or fetched as written.
    db::Result result(const QString& sql) {
        std::optional<db::Result> answered = answer(sql);
        return answered ? *std::move(answered) : fetch_(sql);
    }

    std::optional<db::Result> reused(const QString& sql) {
        if (std::optional<db::Result> answer = procedureRows_.answer(sql))
            return answer;
        if (std::optional<db::Result> answer = correlatedItems_.answer(sql))
            return answer;
        return keyFamilies_.answer(sql);
    }

    Fetch fetch_;
    ProcedureRowReuse procedureRows_;
    KeyFamilyReuse keyFamilies_;
    CorrelatedItemReuse correlatedItems_;
    bool keepRepeats_ = false;
    QHash<QString, db::Result> repeats_;
};

}  // namespace lrf::generator
