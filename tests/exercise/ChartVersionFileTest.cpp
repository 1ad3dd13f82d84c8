/*
 * Checks writeChartEdition and readChartEdition in a temporary folder. Writing then reading gives
 * the edition back, 0 included, and a second write replaces the first. The file is a one-row data
 * packet with an i4 field named versao. A packet whose field has another name throws
 * FieldNotFound, and an absent file throws PacketError.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "dataset/DataError.h"
#include "exercise/ChartVersionFile.h"

using namespace lrf::exercise;
using lrf::dataset::FieldNotFound;
using lrf::dataset::PacketError;
using lrf::test::TempDir;

namespace {

TEST(ChartVersion, VersionFileHoldsOneRecordWithTheEdition) {
    TempDir dir;
    const QString path = dir.file("Vrs_plano_karvo.xml");
    writeChartEdition(path, 0);
    EXPECT_EQ(readChartEdition(path), 0);
    writeChartEdition(path, 5);
    EXPECT_EQ(readChartEdition(path), 5);
    const QByteArray text = lrf::test::readFile(path);
    EXPECT_TRUE(text.contains("<FIELD attrname=\"versao\" fieldtype=\"i4\"/>"));
    EXPECT_TRUE(text.contains("<ROW versao=\"5\"/>"));

    // Same packet shape, but the field is named edicao.
    dir.write("other.xml",
              "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"edicao\" "
              "fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW edicao=\"5\"/>"
              "</ROWDATA></DATAPACKET>");
    EXPECT_THROW(readChartEdition(dir.file("other.xml")), FieldNotFound);
    EXPECT_THROW(readChartEdition(dir.file("none.xml")), PacketError);
}

}  // namespace
