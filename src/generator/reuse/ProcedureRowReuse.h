#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>

#include "db/Database.h"

namespace lrf::generator {

// Reuse within a run of what a selectable procedure gave. The figure blocks ask the revenue and
// expense procedures the same period many times, each time for another court account or function
// pair; the procedure's work over the whole ledger is the expensive part. A statement of the form
//
//   SELECT <item>, ... FROM RECEITA_NIVEL|DESPESA_NIVEL('<from>','<to>') A
//   INNER JOIN RECDIS|DESDIS B ON B.FICHA = A.FICHA [WHERE B.<column> = '<value>' AND ...]
//   [GROUP BY B.<column>, ...]
//
// where an <item> is "<sum> AS <name>" or "COALESCE(<sum>,0) AS <name>", <sum> adding terms
// SUM(A.<column>) or COALESCE(SUM(A.<column>),0), or, when grouped, a grouped column B.<column>,
// with conditions "=" or "<>", and a grouping only by columns an "=" condition fixes (one group at
// most), is answered from the procedure's rows fetched once per period and the allocation table
// fetched once per run, with the engine's rules: text compared without trailing blanks, a number
// column compared with the value read as a number, null passing no condition, an empty sum null,
// no row at all when grouped rows are none. Any other statement, or a value the engine would have
// to convert and might refuse, goes to the engine.
// Only valid inside one read-only snapshot: the fetched rows stand for the whole run.
class ProcedureRowReuse {
public:
    using Fetch = std::function<db::Result(const QString& sql)>;
    explicit ProcedureRowReuse(Fetch fetch);

    // The one-row result the statement would give, or nothing when the engine must answer it.
    std::optional<db::Result> answer(const QString& sql);

private:
    const db::Result& fetched(const QString& sql);

    Fetch fetch_;
    // A node container: the rows of one statement stay where they are while another is added.
    std::unordered_map<QString, db::Result> results_;
};

}  // namespace lrf::generator
