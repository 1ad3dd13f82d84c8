#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "TempDir.h"
#include "common/RunObserver.h"
#include "common/TerminationSignals.h"
#include "dataset/DataError.h"
#include "dataset/DataPacket.h"

using namespace lrf;
using namespace lrf::dataset;
using lrf::test::TempDir;

// Packets a broken tool or an attacker could leave in the table-definition or data folder. Each
// class once exhausted the stack (deep), took seconds per element (wide) or gigabytes of memory
// (many nested fields times rows); now each is refused naming the file and the bound, or read
// in memory proportional to its size.

namespace {

QByteArray packet(const QByteArray& fields, const QByteArray& rows) {
    return "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + fields +
           "</FIELDS><PARAMS/></METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

QByteArray repeated(const QByteArray& piece, int times) {
    QByteArray result;
    result.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

// A chain of nested fields `levels` deep, each level with one text field "A".
QByteArray nestedChain(int levels) {
    const QByteArray text = "<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"9\"/>";
    const QByteArray open = text + "<FIELD attrname=\"N\" fieldtype=\"nested\"><FIELDS>";
    const QByteArray close = "</FIELDS><PARAMS/></FIELD>";
    return repeated(open, levels - 1) + text + repeated(close, levels - 1);
}

QByteArray manyFields(int count) {
    QByteArray fields;
    for (int i = 0; i < count; ++i)
        fields += "<FIELD attrname=\"F" + QByteArray::number(i) + "\" fieldtype=\"i4\"/>";
    return fields;
}

// A row giving F0 … F<attributes - 1> the value 1 (the fields of manyFields).
QByteArray wideRow(int attributes) {
    QByteArray row = "<ROW";
    for (int i = 0; i < attributes; ++i)
        row += " F" + QByteArray::number(i) + "=\"1\"";
    return row + "/>";
}

struct HostileCase {
    const char* why;
    // Made when the case runs: every test of this program would otherwise build megabytes first.
    QByteArray (*bytes)();
    const char* bound;  // words of the message and the bound's number
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.why;
}

class HostilePacket : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostilePacket, IsRefusedNamingTheFileAndTheBound) {
    TempDir dir;
    const QString path = dir.write("ID_KARVO2009.XML", GetParam().bytes());
    try {
        loadDataPacket(path);
        FAIL() << "accepted: " << GetParam().why;
    } catch (const PacketError& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().bound))) << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Refused, HostilePacket,
    ::testing::Values(
        // 13 000 levels once ended in SIGSEGV.
        HostileCase{"nested fields 13000 deep", [] { return packet(nestedChain(13000), ""); },
                    "níveis demais (limite do leitor: 16)"},
        HostileCase{"nested fields one level too deep", [] { return packet(nestedChain(17), ""); },
                    "níveis demais (limite do leitor: 16)"},
        HostileCase{"a row with 50000 attributes",
                    [] { return packet("<FIELD attrname=\"F0\" fieldtype=\"i4\"/>", wideRow(50000)); },
                    "atributos demais (limite do leitor: 1000) (linha 1)"},
        HostileCase{"a row with one attribute too many",
                    [] { return packet(manyFields(1000), wideRow(1001)); },
                    "atributos demais (limite do leitor: 1000) (linha 1)"},
        HostileCase{"a level with 1001 fields", [] { return packet(manyFields(1001), ""); },
                    "campos demais em um nível (limite do leitor: 1000)"},
        HostileCase{
            "more rows than the bound",
            [] { return packet("<FIELD attrname=\"A\" fieldtype=\"i4\"/>", repeated("<ROW/>", 1'000'001)); },
            "linhas demais (limite do leitor: 1000000)"},
        HostileCase{"empty rows of a thousand fields",
                    [] { return packet(manyFields(1000), repeated("<ROW/>", 4001)); },
                    "valores demais (linhas × campos) (limite do leitor: 4000000)"}));

// Each bound itself is still read: the packets one past it are refused above.
struct BoundCase {
    const char* why;
    QByteArray (*bytes)();
    int rows;
};

void PrintTo(const BoundCase& c, std::ostream* out) {
    *out << c.why;
}

class PacketAtItsBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(PacketAtItsBound, IsRead) {
    EXPECT_EQ(readDataPacket(GetParam().bytes(), "no-limite.xml").rowCount(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Read, PacketAtItsBound,
    ::testing::Values(BoundCase{"a row with 1000 attributes",
                                [] { return packet(manyFields(1000), wideRow(1000)); }, 1},
                      BoundCase{"a level with 1000 fields", [] { return packet(manyFields(1000), ""); }, 0},
                      BoundCase{"1000000 rows",
                                [] {
                                    return packet("<FIELD attrname=\"A\" fieldtype=\"i4\"/>",
                                                  repeated("<ROW/>", 1'000'000));
                                },
                                1'000'000},
                      BoundCase{"4000 empty rows of a thousand fields",
                                [] { return packet(manyFields(1000), repeated("<ROW/>", 4000)); }, 4000}));

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// 500 nested fields and 2000 rows (about 60 KB): every row once made 500 child datasets, each
// with its own copy of the field tree, gigabytes in all.
TEST(HostilePacketMemory, ManyNestedFieldsTimesRowsReadInMemoryProportionalToTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine: the peak says nothing of the reader";
#endif
    QByteArray fields;
    for (int i = 0; i < 500; ++i)
        fields += "<FIELD attrname=\"N" + QByteArray::number(i) +
                  "\" fieldtype=\"nested\"><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS><PARAMS/>"
                  "</FIELD>";
    fields += "<FIELD attrname=\"K\" fieldtype=\"i4\"/>";
    QByteArray rows;
    for (int r = 0; r < 2000; ++r)
        rows += "<ROW K=\"" + QByteArray::number(r) + "\"/>";
    rows += "<ROW K=\"2000\"><N7><ROWN7 A=\"77\"/></N7></ROW>";
    const QByteArray bytes = packet(fields, rows);

    const long before = peakResidentKilobytes();
    Dataset read = readDataPacket(bytes, "hostil.xml");
    const long grown = peakResidentKilobytes() - before;

    EXPECT_EQ(read.rowCount(), 2001);
    EXPECT_EQ(read.rowNested(0, 7).rowCount(), 0);
    ASSERT_EQ(read.rowNested(2000, 7).rowCount(), 1);
    EXPECT_EQ(read.rowNested(2000, 7).rowValues(0).at(0).toInt(), 77);
    EXPECT_LT(grown, 64 * 1024) << "peak grew by " << grown << " KB for a " << bytes.size() << " byte packet";
}

// The nested levels the account model needs (six), and the reader's bound (sixteen), still
// read, values at the deepest level.
TEST(HostilePacketMemory, NestedLevelsUpToTheBoundStillRead) {
    for (const int levels : {6, PacketLimits::nestingDepth}) {
        SCOPED_TRACE(levels);
        QByteArray rows = "<ROW A=\"" + QByteArray::number(levels) + "\"/>";
        for (int level = levels - 1; level >= 1; --level)
            rows = "<ROW A=\"" + QByteArray::number(level) + "\"><N>" + rows + "</N></ROW>";
        Dataset read = readDataPacket(packet(nestedChain(levels), rows), "ID_KARVO2009.XML");
        const Dataset* level = &read;
        for (int depth = 1; depth < levels; ++depth) {
            ASSERT_EQ(level->rowCount(), 1);
            EXPECT_EQ(level->rowValues(0).at(0).toString(), QString::number(depth));
            level = &level->rowNested(0, 1);
        }
        EXPECT_EQ(level->rowValues(0).at(0).toString(), QString::number(levels));
    }
}

// A file has no cancel check of its own: SIGINT or SIGTERM once waited for the end of a slow
// read. The reader stops between rows.
TEST(PacketTermination, ASignalTakenByTheProgramStopsTheReading) {
    const QByteArray bytes =
        packet("<FIELD attrname=\"A\" fieldtype=\"i4\"/>", repeated("<ROW A=\"1\"/>", 1000));
    termination::clear();
    termination::own();
    EXPECT_EQ(readDataPacket(bytes, "antes.xml").rowCount(), 1000);
    std::raise(SIGTERM);
    EXPECT_THROW(readDataPacket(bytes, "durante.xml"), Cancelled);
    termination::release();
    termination::clear();
    EXPECT_EQ(readDataPacket(bytes, "depois.xml").rowCount(), 1000);
}

}  // namespace
