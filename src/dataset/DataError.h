#pragma once

#include <QString>

#include "common/Error.h"

namespace lrf::dataset {

// Any failure of the in-memory datasets or of the data files they are saved to and loaded from.
class DataError : public Error {
public:
    using Error::Error;
};

// A field asked for by name that the dataset (or the file it came from) does not have.
class FieldNotFound : public DataError {
public:
    FieldNotFound(const QString& field, const QString& source)
        : DataError(source.isEmpty()
                        ? QStringLiteral("Campo \"%1\" não encontrado").arg(field)
                        : QStringLiteral("Campo \"%1\" não encontrado em \"%2\"").arg(field, source)),
          field_(field) {}
    const QString& field() const noexcept { return field_; }

private:
    QString field_;
};

// A record posted with a required field left empty. The text is the dataset's own wording; the
// database error messages recognise the error by its type and tell the user the field is required.
class RequiredFieldMissing : public DataError {
public:
    explicit RequiredFieldMissing(const QString& field)
        : DataError(QStringLiteral("O campo '%1' deve ser preenchido.").arg(field)), field_(field) {}
    const QString& field() const noexcept { return field_; }

private:
    QString field_;
};

// A value that does not fit the field it is given to or read from ("abc" as an integer).
class ConversionError : public DataError {
public:
    using DataError::DataError;
};

// A record filter that does not parse, or names a field or compares a value the dataset cannot.
class FilterError : public DataError {
public:
    FilterError(const QString& expression, const QString& detail)
        : DataError(QStringLiteral("Filtro inválido \"%1\": %2").arg(expression, detail)),
          expression_(expression) {}
    const QString& expression() const noexcept { return expression_; }

private:
    QString expression_;
};

// A data file that cannot be read, is not a well-formed data packet, or cannot be written.
class PacketError : public DataError {
public:
    PacketError(const QString& source, const QString& detail)
        : DataError(QStringLiteral("Arquivo de dados \"%1\": %2").arg(source, detail)), source_(source) {}
    const QString& source() const noexcept { return source_; }

private:
    QString source_;
};

}  // namespace lrf::dataset
