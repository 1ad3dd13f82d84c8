#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "db/Database.h"

namespace lrf::generator {

struct StatementFamily;

// Reuse within a run of statements that differ only in the values they select on. The figure
// blocks walk court groups and codes, accounts and function pairs, and ask the same summing
// statement once for each: the engine reads the same rows again every time. A statement
//
//   SELECT <items> FROM <from> WHERE <condition> AND ... [GROUP BY <keys>] [ORDER BY <order>]
//
// that is grouped, or sums without grouping (one row), with conditions <alias>.<column> = '<value>'
// or EXTRACT(MONTH|YEAR|DAY FROM <alias>.<column>) = '<value>' (values of digits and punctuation
// only, which collations compare as written),
// belongs to the family of the statements with the same text apart from those values. The first
// statement of a family goes to the engine as written. At the second, the conditions whose values
// changed become keys: the statement without them, grouped also by their columns, is sent once, and
// this and every later statement of the family are answered with the groups whose keys equal its
// values by the engine's comparison, in the order the engine gave them (a later statement that
// changes another value widens the family again with that key added). A statement that sums without
// grouping and whose keys have no group gets the engine's aggregate over no rows (the statement
// with "1 = 0" for its conditions). Any statement of another form, a value of another type, a key
// the engine would convert, or a widened statement the engine refuses or describes otherwise, goes
// to the engine as written. Only valid inside one read-only snapshot: the fetched groups stand for
// the whole run.
class KeyFamilyReuse {
public:
    using Fetch = std::function<db::Result(const QString& sql)>;
    explicit KeyFamilyReuse(Fetch fetch);
    ~KeyFamilyReuse();
    KeyFamilyReuse(const KeyFamilyReuse&) = delete;
    KeyFamilyReuse& operator=(const KeyFamilyReuse&) = delete;

    // The result the statement would give, fetched as written or taken from its family's groups;
    // nothing when the engine must answer it as written.
    std::optional<db::Result> answer(const QString& sql);

private:
    Fetch fetch_;
    std::unordered_map<QString, std::unique_ptr<StatementFamily>> families_;  // by shape
};

}  // namespace lrf::generator
