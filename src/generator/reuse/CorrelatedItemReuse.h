#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "db/Database.h"

namespace lrf::generator {

// Reuse of statements whose select list asks a subquery for each row, where the subquery looks at
// the row only through columns the statement's conditions fix to one value:
//
//   SELECT B.FUNCAO, …, (SELECT SUM(…) FROM … D WHERE D.FUNCAO = B.FUNCAO AND …) AS EMPENHADO
//   FROM … B … WHERE B.FUNCAO = '04' AND … [GROUP BY …] [ORDER BY …]
//
// The engine runs such a subquery again for every row or group, reading its tables each time, and
// the function blocks send one such statement per function pair and month. Here the statement is
// answered in parts, each through the rest of the run's reuse: the statement without its subqueries
// and its ordering, for its rows, and each subquery on its own with the fixed value written in for
// the row's column ("D.FUNCAO = '04'"), so that the subqueries of the walk form families of
// statements answered from one grouped fetch. A subquery may name a column of the statement's own
// tables only where it compares it with its namesake ("D.FUNCAO = B.FUNCAO"), which then compares
// as the fixed value does. The subqueries come before the statement's first FROM (a FROM inside an
// earlier item leaves the statement to the engine).
//
// The first statement of each form (its text without the quoted values) goes to the engine as
// written, for the description of its columns. A later one is put together from its parts when the
// statement without subqueries gives one row at most (so that the ordering has nothing to order)
// and every part is described as the first statement's column in its place; otherwise, or when the
// engine refuses a part, it goes to the engine as written. Only valid inside one read-only
// snapshot, as the reuse that answers the parts.
class CorrelatedItemReuse {
public:
    using Fetch = std::function<db::Result(const QString& sql)>;
    // fetch sends a statement to the engine as written; part answers a part through the reuse.
    CorrelatedItemReuse(Fetch fetch, Fetch part);

    // The result the statement would give, fetched as written or put together from its parts;
    // nothing when the engine must answer it as written.
    std::optional<db::Result> answer(const QString& sql);

private:
    Fetch fetch_;
    Fetch part_;
    QHash<QString, QList<db::Column>> forms_;  // the columns of each form's first statement
    QSet<QString> refused_;                    // forms whose parts the engine refused
};

}  // namespace lrf::generator
