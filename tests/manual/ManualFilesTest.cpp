#include <QFile>
#include <gtest/gtest.h>

#include "TempDir.h"
#include "data/DataError.h"
#include "data/DataPacket.h"
#include "manual/ManualFiles.h"

using namespace lrf;
using namespace lrf::manual;
using lrf::test::TempDir;

namespace {

QStringList column(data::Dataset& dataset, const QString& field) {
    QStringList values;
    for (dataset.first(); !dataset.eof(); dataset.next())
        values.append(dataset.asText(field));
    return values;
}

}  // namespace

TEST(ManualFiles, FixedRowsFollowEntityOrderThenDeclarationOrder) {
    struct Case {
        ManualFileKind kind;
        int rowsPerEntity;
        QString firstCode;
        QString lastCode;
    };
    const Case cases[] = {
        {ManualFileKind::NetRevenue, 6, QStringLiteral("1"), QStringLiteral("6")},
        {ManualFileKind::PreviousContributions, 6, QStringLiteral("1.110"), QStringLiteral("1.230")},
        {ManualFileKind::PreviousDebt, 7, QStringLiteral("1.100"), QStringLiteral("3.000")},
        {ManualFileKind::Obligations, 5, QStringLiteral("1.10"), QStringLiteral("1.40")},
        {ManualFileKind::HealthExpense, 36, QStringLiteral("4.10"), QStringLiteral("4.30")},
        {ManualFileKind::Guarantees, 12, QStringLiteral("1.11"), QStringLiteral("2.23")},
    };
    for (const Case& c : cases) {
        const ManualFile& file = manualFile(c.kind);
        SCOPED_TRACE(file.windowClass.toStdString());
        data::Dataset dataset = buildFixedRows(file, {7, 2, 5});
        ASSERT_EQ(dataset.recordCount(), 3 * c.rowsPerEntity);
        const QStringList entities = column(dataset, file.entityField);
        const QStringList codes = column(dataset, file.codeField);
        // Guarantees are kept in code order: every entity's "1.11" first.
        if (c.kind == ManualFileKind::Guarantees) {
            EXPECT_EQ(entities.mid(0, 3), (QStringList{"7", "2", "5"}));
            EXPECT_EQ(codes.first(), c.firstCode);
            EXPECT_EQ(codes.last(), c.lastCode);
            continue;
        }
        EXPECT_EQ(entities.first(), QStringLiteral("7"));
        EXPECT_EQ(entities.at(c.rowsPerEntity), QStringLiteral("2"));
        EXPECT_EQ(entities.last(), QStringLiteral("5"));
        EXPECT_EQ(codes.first(), c.firstCode);
        EXPECT_EQ(codes.at(c.rowsPerEntity - 1), c.lastCode);
        // Rows exist only as built: the window cannot add any.
        EXPECT_FALSE(dataset.append());
    }
}

TEST(ManualFiles, HealthRowsRunMonthByMonthAndPartnershipTextsStartAtZero) {
    data::Dataset health = buildFixedRows(manualFile(ManualFileKind::HealthExpense), {3});
    const QStringList months = column(health, QStringLiteral("BIMESTRE"));
    EXPECT_EQ(months.mid(0, 4), (QStringList{"01", "01", "01", "02"}));
    EXPECT_EQ(months.last(), QStringLiteral("12"));
    EXPECT_EQ(column(health, QStringLiteral("NOME")).at(0), QStringLiteral("Recursos do Sistema Único de Saúde - SUS"));

    data::Dataset ppp = buildFixedRows(manualFile(ManualFileKind::PublicPrivatePartnership), {1, 2});
    EXPECT_EQ(ppp.recordCount(), 2);
    EXPECT_EQ(column(ppp, QStringLiteral("ANO11")), (QStringList{"0", "0"}));
}

TEST(ManualFiles, EntityRecordsReadTheFileThroughItsDeclaration) {
    TempDir dir;
    const ManualFile& file = manualFile(ManualFileKind::PreviousDebt);
    EXPECT_FALSE(entityRecords(file, dir.path(), 2).has_value());

    data::Dataset dataset = buildFixedRows(file, {1, 2});
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        dataset.edit();
        dataset.setValue(QStringLiteral("VALOR"), dataset.asInteger(QStringLiteral("Entidade")) * 1000 + dataset.recNo());
        dataset.post();
    }
    // Written under another case of the name, as files copied from Windows are.
    data::saveDataPacket(dataset, dir.path() + QStringLiteral("/karvo_divida2009.XML"));

    std::optional<data::Dataset> second = entityRecords(file, dir.path(), 2, QStringLiteral("codigo = '2.100'"));
    ASSERT_TRUE(second.has_value());
    ASSERT_EQ(second->recordCount(), 1);
    EXPECT_EQ(second->asDouble(QStringLiteral("valor")), 2010);
    // Entity 0 takes every entity's records; the first with the code is entity 1's.
    std::optional<data::Dataset> all = entityRecords(file, dir.path(), 0, QStringLiteral("codigo = '2.100'"));
    ASSERT_EQ(all->recordCount(), 2);
    EXPECT_EQ(all->asDouble(QStringLiteral("VALOR")), 1003);

    QFile damaged(manualFilePath(file, dir.path()));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("<DATAPACKET><METADATA>");
    damaged.close();
    EXPECT_THROW(entityRecords(file, dir.path(), 2), Error);
}
