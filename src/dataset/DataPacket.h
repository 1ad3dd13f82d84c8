#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "dataset/Dataset.h"

namespace lrf::dataset {

// The XML data-packet form in which datasets are kept in files (manual-entry files, account
// model, court chart files, version file):
//
//   <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname="VALOR" fieldtype="r8"/>...
//   </FIELDS><PARAMS/></METADATA><ROWDATA><ROW VALOR="12.5"/>...</ROWDATA></DATAPACKET>
//
// Field types: "i2"/"i4"/"i8" (also "i1", "ui1", "ui2", "ui4"), "r8" (SUBTYPE="Money" for
// currency; also "r4" and "fixed"), "string" with WIDTH (SUBTYPE="FixedChar" for fixed text;
// also "string.uni"), "bin.hex" (SUBTYPE="Text" for memo text, else binary in base64), "date"
// as "20090131", "time" as "10:20:30000" (milliseconds after the seconds), "dateTime" (and
// "SQLdateTime") as "20090131T10:20:30000", "boolean" as "TRUE"/"FALSE", and "nested", whose
// FIELD holds the child's own FIELDS and PARAMS and whose values are, inside each ROW, an
// element named after the field holding rows named "ROW" + the field's name. Numbers use "."
// as the decimal separator. A null value is an absent attribute; an empty text is "".

// Bounds on what a packet may hold, so that a broken or hostile file is refused with a message
// naming the file and the bound instead of exhausting memory or the stack.
struct PacketLimits {
    static constexpr int nestingDepth = 16;        // levels of nested datasets (the account model has six)
    static constexpr int attributesPerRow = 1000;  // attributes of one element; also fields of one level
    static constexpr int rowsPerFile = 1'000'000;  // rows of every level together
    static constexpr qint64 valuesPerFile = 4'000'000;  // each row counts the fields of its level
};

// Reads a packet. A packet saved with a change log (PARAMS CHANGE_LOG, rows with RowState)
// reads as the latest state of every record, in order; the records read are unchanged (nothing
// pending). Text is decoded as the XML declaration says; without one, bytes that are not UTF-8
// are read as Windows-1252. Throws PacketError naming sourceName for anything malformed: bad
// XML, missing METADATA, unknown field type, a value its field cannot hold, a bound of
// PacketLimits exceeded. Memory grows with the size of the packet, not with its nesting.
Dataset readDataPacket(const QByteArray& bytes, const QString& sourceName);

// Reads a data file; a missing or unreadable file is a PacketError naming it.
Dataset loadDataPacket(const QString& path);

namespace packet {
struct Level;
}

// A packet read and parsed once, for a reader that takes the same file again and again (a
// generation asks a manual-entry file for many contas): each dataset() is a dataset of its own
// with the packet's records, as readDataPacket gives it. Copies share the parsed packet, which
// never changes, so that datasets may be made from it on several threads at once.
class ParsedDataPacket {
public:
    // Throw as readDataPacket and loadDataPacket.
    ParsedDataPacket(const QByteArray& bytes, const QString& sourceName);
    static ParsedDataPacket fromFile(const QString& path);

    Dataset dataset() const;

private:
    std::shared_ptr<const packet::Level> root_;
    QString source_;
};

// The packet of every record of the dataset, whatever its filter, in its current values (a
// merged packet: no change log), UTF-8 with an XML declaration. An edit not yet posted is not
// included.
QByteArray writeDataPacket(const Dataset& dataset);

// Writes the packet to the file through a temporary file that then replaces it, so that a
// failure leaves the previous file as it was. An existing file that cannot be read is never
// replaced. Throws PacketError naming the file.
void saveDataPacket(const Dataset& dataset, const QString& path);

}  // namespace lrf::dataset
