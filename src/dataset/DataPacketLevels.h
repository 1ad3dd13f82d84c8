#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "dataset/Field.h"

// Inside the dataset engine only. A data packet as its XML reads, before it becomes datasets:
// one level per dataset (the top one and each nested field's), every row with its attributes as
// written. DataPacketParser.cpp walks the XML into these; DataPacketReader.cpp replays the change
// log and decodes the values.

namespace lrf::dataset::packet {

// One ROW element as written.
struct RawRow {
    QHash<QString, QString> attributes;  // by lower-case name
    int state = 0;
    bool hasState = false;
    int parent = -1;  // raw row of the parent level that holds it
};

// One level of the packet as read: the fields, the change log and every row of that level in
// document order (rows of nested levels gathered across all their parents, which is how the
// change log numbers them).
struct Level {
    QList<FieldDef> fields;
    std::vector<std::unique_ptr<Level>> children;  // by field index, for Nested fields
    QList<int> changeLog;
    bool hasChangeLog = false;
    std::vector<RawRow> rows;
};

// The levels of a packet: its text decoded as DataPacket.h says, then its elements walked.
// Throws PacketError naming the source for text or XML that does not read, a missing METADATA,
// an unknown field type or a bound of PacketLimits exceeded; Cancelled when a termination signal
// has arrived.
std::unique_ptr<Level> parse(const QByteArray& bytes, const QString& source);

}  // namespace lrf::dataset::packet
