#pragma once

// Internal to lrf_db: values to and from the engine's message buffers. Text crosses this
// boundary as Windows-1252 bytes both ways (the database uses no connection character set);
// dates, times, numerics and blobs take the engine's own encodings.

#include <QList>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "db/Database.h"
#include "db/FirebirdHandles.h"

namespace lrf::db::detail {

// Message storage aligned for every field type.
class MessageBuffer {
public:
    MessageBuffer() = default;
    explicit MessageBuffer(unsigned length) : words_(length / sizeof(std::uint64_t) + 1) {}
    unsigned char* data() {
        return words_.empty() ? nullptr : reinterpret_cast<unsigned char*>(words_.data());
    }

private:
    std::vector<std::uint64_t> words_;
};

// Where one field of a message lies and how the engine encodes it.
struct Field {
    unsigned type = 0;  // without the nullable bit
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

std::vector<Field> describe(Firebird::IMessageMetadata* metadata, Firebird::ThrowStatusWrapper* status);

// The input message of one statement, with the values bound to its "?" markers.
struct InputMessage {
    Ref<Firebird::IMessageMetadata> metadata;
    MessageBuffer buffer;
};

// Encodes the parameters and decodes the rows of the statements of one transaction; blobs are
// read and written through the attachment in that transaction.
class MessageCodec {
public:
    MessageCodec(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                 Firebird::ThrowStatusWrapper* status)
        : attachment_(attachment), transaction_(transaction), status_(status) {}

    // Throws DbError when the number of values differs from the markers or a value has a type
    // that cannot be sent.
    InputMessage bindParameters(Firebird::IStatement* statement, const QVariantList& parameters);
    // Throws DbError for a column of a type this program does not read.
    QList<Column> columnsOf(Firebird::IMessageMetadata* metadata, const std::vector<Field>& fields);
    Row readRow(const std::vector<Field>& fields, const unsigned char* buffer);

private:
    QVariant readValue(const Field& field, const unsigned char* buffer);
    QByteArray readBlob(ISC_QUAD id);
    ISC_QUAD writeBlob(const QByteArray& data);

    Firebird::IAttachment* attachment_;
    Firebird::ITransaction* transaction_;
    Firebird::ThrowStatusWrapper* status_;
};

}  // namespace lrf::db::detail
