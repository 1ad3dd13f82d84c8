#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "dataset/Field.h"

namespace lrf::dataset {

// A record filter such as "TIPO = 'R' AND CODTIPO = 108 OR CODTIPO = 103", parsed once and then
// tested against each record.
//
// Language: field names (any case, optionally in [brackets]), string literals in single quotes
// ('' inside one is a quote), numbers (an optional sign, "." as decimal separator), the
// comparisons = <> != < > <= >=, "field IS NULL" and "field IS NOT NULL", AND, OR, NOT and
// parentheses. NOT binds tighter than AND, and AND tighter than OR. A blank text selects every
// record. When a field is compared with a literal of another kind the literal is converted to
// the field's type ("ENTIDADE = '3'" on an integer field compares with 3; "CODTIPO = 101" on a
// text field compares with "101"). Text comparisons are exact: case and blanks count. A null
// field satisfies no comparison, only IS NULL.
class Filter {
public:
    Filter();  // the blank filter
    ~Filter();
    Filter(const Filter&);
    Filter& operator=(const Filter&);
    Filter(Filter&&) noexcept;
    Filter& operator=(Filter&&) noexcept;

    // Throws FilterError, naming the text, when it does not parse.
    static Filter parse(const QString& text);

    // Resolves field names and converts literals for records with these fields. Throws
    // FilterError for an unknown field or a literal the field's type cannot hold.
    void bind(const QList<FieldDef>& fields);

    const QString& text() const;
    bool isBlank() const;
    bool isBound() const;

    // The record's values in field order; the filter must be bound to those fields.
    bool accepts(const QList<QVariant>& values) const;

private:
    struct Impl;
    std::shared_ptr<const Impl> impl_;
};

}  // namespace lrf::dataset
