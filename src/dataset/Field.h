#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace lrf::dataset {

// The kinds of values a dataset field holds. Each kind has one storage type in the QVariant of
// a record: int (SmallInt, Integer), qlonglong (LargeInt), double (Double, Currency), QString
// (Text, FixedText, Memo), QDate, QTime, QDateTime, bool, QByteArray (Blob). A Nested field
// holds no value; each record has a child dataset for it instead.
enum class FieldType {
    SmallInt,
    Integer,
    LargeInt,
    Double,
    Currency,
    Text,
    FixedText,
    Memo,
    Date,
    Time,
    DateTime,
    Boolean,
    Blob,
    Nested
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0;  // maximum number of characters of a text field; 0 = no limit
    bool required = false;
    bool readOnly = false;
    // False for values shown beside a table's own columns (looked up from another dataset or
    // joined in by the query) that applying changes must never write to the table.
    bool writeBack = true;
    // The child records' fields of a Nested field, shared by every copy of the definition: a
    // child dataset per record takes them without copying the tree below.
    std::shared_ptr<const QList<FieldDef>> nestedFields;

    static FieldDef text(const QString& name, int width, bool required = false) {
        return {name, FieldType::Text, width, required, false, true, {}};
    }
    static FieldDef of(const QString& name, FieldType type, bool required = false) {
        return {name, type, 0, required, false, true, {}};
    }
    static FieldDef nested(const QString& name, QList<FieldDef> fields) {
        return {name,
                FieldType::Nested,
                0,
                false,
                false,
                true,
                std::make_shared<const QList<FieldDef>>(std::move(fields))};
    }

    // The child records' fields (none unless Nested).
    const QList<FieldDef>& childFields() const;

    bool operator==(const FieldDef& other) const;  // child fields compared by content
};

// An English name of the kind, for messages and tests.
QString fieldTypeName(FieldType type);
bool isIntegerType(FieldType type);
bool isNumericType(FieldType type);  // integers, Double, Currency
bool isTextType(FieldType type);     // Text, FixedText, Memo

// Index of a field by name without regard to case; -1 when absent.
int findField(const QList<FieldDef>& fields, const QString& name);

// Converts a value to the storage type of the field: numbers from their text ("." decimal
// separator), text cut to the field's width, dates from "yyyy-MM-dd" or "dd/MM/yyyy", and so on.
// A null (invalid) value stays null. Throws ConversionError naming the field when the value does
// not fit.
QVariant toFieldValue(const FieldDef& field, const QVariant& value);

// Readings of a stored value: a null reads as 0, "" or false. Text is converted when it holds a
// number; otherwise these throw ConversionError naming the field.
QString valueAsText(const QVariant& value);
qint64 valueAsInteger(const QVariant& value, const QString& fieldName);
double valueAsDouble(const QVariant& value, const QString& fieldName);
bool valueAsBoolean(const QVariant& value, const QString& fieldName);

// Equality and hashing of two values already in the same field's storage type; nulls are equal
// to each other only.
bool sameValue(const QVariant& a, const QVariant& b);
// Order of two values of one storage type (numbers of any kind compare as numbers): negative,
// zero or positive. A null comes before everything else.
int compareValues(const QVariant& a, const QVariant& b);
size_t valueHash(const QVariant& value);

}  // namespace lrf::dataset
