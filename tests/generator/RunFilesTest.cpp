#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "TempDir.h"
#include "dataset/DataError.h"
#include "generator/RunFiles.h"

namespace lrf::generator {
namespace {

QByteArray packet(const char* rows) {
    return QByteArray(
               "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
               "<FIELD attrname=\"ENTIDADE\" fieldtype=\"i4\"/><FIELD attrname=\"VALOR\" fieldtype=\"r8\"/>"
               "</FIELDS><PARAMS/></METADATA><ROWDATA>") +
           rows + "</ROWDATA></DATAPACKET>";
}

double total(dataset::Dataset& records) {
    double sum = 0;
    for (records.first(); !records.eof(); records.next())
        sum += records.asDouble(QStringLiteral("VALOR"));
    return sum;
}

// A run reads each file once, at its moment: a file changed, created or removed during the run is
// read as it was; every request gets records of its own, which its filter does not share.
TEST(RunFiles, EachFileIsReadOnceAndEveryRequestGetsRecordsOfItsOwn) {
    const test::TempDir dir;
    const QString annex =
        dir.write(QStringLiteral("anexo.xml"),
                  packet("<ROW ENTIDADE=\"1\" VALOR=\"10.25\"/><ROW ENTIDADE=\"2\" VALOR=\"200.5\"/>"));
    RunFiles files;

    std::optional<dataset::Dataset> first = files.dataFile(annex);
    ASSERT_TRUE(first.has_value());
    first->setFilter(QStringLiteral("ENTIDADE = 2"));
    first->setFiltered(true);
    EXPECT_EQ(total(*first), 200.5);

    dir.write(QStringLiteral("anexo.xml"), packet("<ROW ENTIDADE=\"1\" VALOR=\"3000\"/>"));
    std::optional<dataset::Dataset> again = files.dataFile(annex);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->recordCount(), 2) << "no filter of the first request";
    EXPECT_EQ(total(*again), 210.75) << "the file as the run first read it";
    EXPECT_EQ(total(*first), 200.5);

    const QString later = dir.file(QStringLiteral("depois.xml"));
    EXPECT_FALSE(files.dataFile(later).has_value());
    dir.write(QStringLiteral("depois.xml"), packet("<ROW ENTIDADE=\"1\" VALOR=\"1\"/>"));
    EXPECT_FALSE(files.dataFile(later).has_value()) << "a file missing at the run's moment stays missing";
}

// A file that cannot be read is not kept: each request fails alike, and once mended it is read.
TEST(RunFiles, AFileThatCannotBeReadFailsEveryRequest) {
    const test::TempDir dir;
    const QString broken = dir.write(QStringLiteral("quebrado.xml"), packet("<ROW ENTIDADE=\"1\"").left(90));
    RunFiles files;
    EXPECT_THROW(files.dataFile(broken), dataset::PacketError);
    EXPECT_THROW(files.dataFile(broken), dataset::PacketError);
    dir.write(QStringLiteral("quebrado.xml"), packet("<ROW ENTIDADE=\"1\" VALOR=\"4.5\"/>"));
    std::optional<dataset::Dataset> mended = files.dataFile(broken);
    ASSERT_TRUE(mended.has_value());
    EXPECT_EQ(total(*mended), 4.5);
}

}  // namespace
}  // namespace lrf::generator
