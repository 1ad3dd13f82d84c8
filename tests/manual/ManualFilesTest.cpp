/*
 * Checks the manual-entry file declarations without any window. It covers how buildFixedRows lays
 * out each kind's fixed rows for a list of entities, and how entityRecords and AnnexFile find,
 * filter and load a saved data packet. It also covers how typed amount text is normalised and what
 * happens to damaged or incomplete files. The helper column walks a dataset from first to eof, so
 * each call leaves the cursor past the last record. Files are written in a fresh TempDir per test.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

#include "TempDir.h"
#include "dataset/DataError.h"
#include "dataset/DataPacket.h"
#include "manual/AnnexFile.h"
#include "manual/ManualFiles.h"

using namespace lrf;
using namespace lrf::manual;
using lrf::test::TempDir;

namespace {

// Moves the dataset's own cursor, so a caller that reads a field afterwards must reposition it
// first.
QStringList column(dataset::Dataset& dataset, const QString& field) {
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
        dataset::Dataset dataset = buildFixedRows(file, {7, 2, 5});
        // Three entities are passed, so net revenue gets 3 × 6 = 18 rows and health expenses 3 ×
        // 36 = 108.
        ASSERT_EQ(dataset.recordCount(), 3 * c.rowsPerEntity);
        const QStringList entities = column(dataset, file.entityField);
        const QStringList codes = column(dataset, file.codeField);
        // Guarantees are kept in code order: every entity's "1.11" first.
        if (c.kind == ManualFileKind::Guarantees) {
            // Every entity's 1.11 row comes before any 1.12 row, so the first three rows carry the
            // entities in the order passed: 7, 2, 5.
            EXPECT_EQ(entities.mid(0, 3), (QStringList{"7", "2", "5"}));
            EXPECT_EQ(codes.first(), c.firstCode);
            EXPECT_EQ(codes.last(), c.lastCode);
            continue;
        }
        EXPECT_EQ(entities.first(), QStringLiteral("7"));
        // Index rowsPerEntity is the first row of the second entity: with 6 rows per entity, index
        // 6 holds entity 2.
        EXPECT_EQ(entities.at(c.rowsPerEntity), QStringLiteral("2"));
        EXPECT_EQ(entities.last(), QStringLiteral("5"));
        EXPECT_EQ(codes.first(), c.firstCode);
        // Index rowsPerEntity − 1 is the last row of the first entity, so each entity receives the
        // whole code list in declaration order.
        EXPECT_EQ(codes.at(c.rowsPerEntity - 1), c.lastCode);
        // Rows exist only as built: the window cannot add any.
        EXPECT_FALSE(dataset.append());
    }
}

TEST(ManualFiles, HealthRowsRunMonthByMonthAndPartnershipTextsStartAtZero) {
    dataset::Dataset health = buildFixedRows(manualFile(ManualFileKind::HealthExpense), {3});
    const QStringList months = column(health, QStringLiteral("BIMESTRE"));
    // There are three codes per month (01, 01, 01, then 02), and twelve months give the 36 rows
    // per entity used above.
    EXPECT_EQ(months.mid(0, 4), (QStringList{"01", "01", "01", "02"}));
    EXPECT_EQ(months.last(), QStringLiteral("12"));
    EXPECT_EQ(column(health, QStringLiteral("NOME")).at(0),
              QStringLiteral("Recursos do Sistema Único de Saúde - SUS"));

    dataset::Dataset ppp = buildFixedRows(manualFile(ManualFileKind::PublicPrivatePartnership), {1, 2});
    EXPECT_EQ(ppp.recordCount(), 2);
    // Partnership files have one row per entity, and the year fields start as the text 0 rather
    // than empty.
    EXPECT_EQ(column(ppp, QStringLiteral("ANO11")), (QStringList{"0", "0"}));
}

TEST(ManualFiles, EntityRecordsReadTheFileThroughItsDeclaration) {
    TempDir dir;
    const ManualFile& file = manualFile(ManualFileKind::PreviousDebt);
    // Before any file exists, the reader returns an empty optional rather than throwing; only the
    // damaged file further down throws.
    EXPECT_FALSE(entityRecords(file, dir.path(), 2).has_value());

    dataset::Dataset dataset = buildFixedRows(file, {1, 2});
    for (dataset.first(); !dataset.eof(); dataset.next()) {
        dataset.edit();
        // Each VALOR encodes its entity and its 1-based record number. With seven rows per entity,
        // entity 2's third row (code 2.100) is recNo 10 and holds 2 × 1000 + 10 = 2010. Entity 1's
        // third row holds 1003.
        dataset.setValue(QStringLiteral("VALOR"),
                         dataset.asInteger(QStringLiteral("Entidade")) * 1000 + dataset.recNo());
        dataset.post();
    }
    // Written under another case of the name, as files copied from Windows are.
    dataset::saveDataPacket(dataset, dir.path() + QStringLiteral("/karvo_divida2009.XML"));

    std::optional<dataset::Dataset> second =
        entityRecords(file, dir.path(), 2, QStringLiteral("codigo = '2.100'"));
    ASSERT_TRUE(second.has_value());
    ASSERT_EQ(second->recordCount(), 1);
    // The filter and the field name are given in lower case, and both still match the upper-case
    // names written above.
    EXPECT_EQ(second->asDouble(QStringLiteral("valor")), 2010);
    // Entity 0 takes every entity's records; the first with the code is entity 1's.
    std::optional<dataset::Dataset> all =
        entityRecords(file, dir.path(), 0, QStringLiteral("codigo = '2.100'"));
    ASSERT_EQ(all->recordCount(), 2);
    EXPECT_EQ(all->asDouble(QStringLiteral("VALOR")), 1003);

    QFile damaged(manualFilePath(file, dir.path()));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A data packet cut off after its opening tags. Unlike the absent file at the start of the
    // test, reading it raises Error.
    damaged.write("<DATAPACKET><METADATA>");
    damaged.close();
    EXPECT_THROW(entityRecords(file, dir.path(), 2), Error);
}

TEST(ManualFiles, TypedAmountTextIsKeptInTheFormTheGeneratorReads) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // When a comma is present it is the decimal mark and dots are thousands; a lone dot is taken
    // as the decimal mark. So 1.500,5 becomes 1500,50 and 2500.25 becomes 2500,25. Two decimals
    // are added when fewer are typed, but a typed third decimal stays, as -12,345 shows. Blanks
    // around the number are trimmed, and empty or negative zero become 0,00.
    const Case cases[] = {
        {"1.500,5", "1500,50"},
        {"1500,50", "1500,50"},
        {"2500.25", "2500,25"},
        {" -12,345 ", "-12,345"},
        {"", "0,00"},
        {"-0", "0,00"},
        {"1,5e3", "1500,00"},
        // Exactly the field's width of 20 characters.
        {"-1234567890123456", "-1234567890123456,00"},
    };
    for (const Case& c : cases) {
        const QString kept = typedAmountText(QString::fromUtf8(c.typed), 20);
        EXPECT_EQ(kept, QString::fromUtf8(c.kept)) << c.typed;
        // The generator reads back the very amount typed.
        EXPECT_EQ(amountFromTypedText(kept), amountFromTypedText(QString::fromUtf8(c.kept))) << c.typed;
    }
    // 0,1 is kept as 0,10 and must read back as the same double as the literal 0.1.
    EXPECT_EQ(amountFromTypedText(typedAmountText(QStringLiteral("0,1"), 20)), 0.1);
    // Words, an inner space, a currency prefix and a second comma are all rejected with Error
    // rather than read as part of a number.
    for (const char* refused : {"dois mil", "1 500,00", "R$ 10", "12,3,4"})
        EXPECT_THROW(typedAmountText(QString::fromUtf8(refused), 20), Error) << refused;
    // One character over the width, and far over it.
    for (const char* tooWide : {"-12345678901234560", "123456789012345678901"})
        EXPECT_THROW(typedAmountText(QString::fromUtf8(tooWide), 20), Error) << tooWide;
}

TEST(ManualFiles, NetRevenueRowsGoToTheFirstQueriedEntityOrEntity0) {
    const ManualFile& rcl = manualFile(ManualFileKind::NetRevenue);
    // Net revenue rows belong to one entity only: the first of those queried, or 0 when the list
    // is empty. Obligations keep every queried entity.
    EXPECT_EQ(fixedRowEntities(rcl, {4, 1}), QList<int>{4});
    EXPECT_EQ(fixedRowEntities(rcl, {}), QList<int>{0});
    EXPECT_EQ(fixedRowEntities(manualFile(ManualFileKind::Obligations), {4, 1}), (QList<int>{4, 1}));
    // Health filters add the month as text with its leading zero; guarantee filters use the entity
    // alone, its number quoted as text.
    EXPECT_EQ(annexFilterText(manualFile(ManualFileKind::HealthExpense), 3, QStringLiteral("02")),
              QStringLiteral("ENTIDADE = '3' and bimestre = '02'"));
    EXPECT_EQ(annexFilterText(manualFile(ManualFileKind::Guarantees), 12345),
              QStringLiteral("ENTIDADE = '12345'"));
}

TEST(AnnexFile, LoadsInTheDeclaredOrderAndNamesTheEntitiesItLacks) {
    TempDir dir;
    // Constructing the AnnexFile writes nothing, so exists stays false until save.
    const AnnexFile file(manualFile(ManualFileKind::Guarantees), dir.path());
    EXPECT_FALSE(file.exists());
    dataset::Dataset built = file.build({5, 2});
    // Written in entity order, as a file from another workstation may be; read back by code.
    built.sortBy({QStringLiteral("Entidade")});
    file.save(built);
    dataset::Dataset loaded = file.load();
    // Two entities × 12 guarantee codes = 24 rows.
    EXPECT_EQ(loaded.rowCount(), 24);
    // Loading reorders the rows by code, so both entities' 1.11 rows come first even though the
    // file was saved sorted by entity.
    EXPECT_EQ(column(loaded, QStringLiteral("Codigo")).mid(0, 3), (QStringList{"1.11", "1.11", "1.12"}));
    EXPECT_FALSE(loaded.append());
    // Of the entities asked about, 2 and 5 have rows and 7 and 9 do not; the result keeps the
    // order in which they were asked.
    EXPECT_EQ(entitiesWithoutRecords(loaded, file.declaration(), {2, 7, 5, 9}), (QList<int>{7, 9}));
}

TEST(AnnexFile, DamagedFileIsSetAsideWithItsBytes) {
    TempDir dir;
    const AnnexFile file(manualFile(ManualFileKind::PreviousDebt), dir.path());
    const QByteArray damaged("<DATAPACKET><METADATA>");
    dir.write(QStringLiteral("KARVO_Divida2009.xml"), damaged);
    // An older set-aside copy already holds the plain suffix, so the new one must get a numbered
    // name instead of overwriting it.
    dir.write(QStringLiteral("KARVO_Divida2009.xml.danificado"), "older");
    EXPECT_THROW(file.load(), dataset::DataError);
    const QString aside = file.setDamagedFileAside();
    EXPECT_EQ(QFileInfo(aside).fileName(), QStringLiteral("KARVO_Divida2009.xml.danificado2"));
    // The damaged file is moved, not copied: nothing is left at the declared path, and its bytes
    // survive unchanged at the returned path.
    EXPECT_FALSE(file.exists());
    QFile kept(aside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);

    // A file without a declared field cannot be edited either.
    dataset::Dataset partial(QList<dataset::FieldDef>{
        dataset::FieldDef::of(QStringLiteral("Entidade"), dataset::FieldType::Integer)});
    // A packet with only the Entidade field parses, but loading it fails with FieldNotFound, a
    // narrower error than the DataError above.
    partial.createDataset();
    dataset::saveDataPacket(partial, file.path());
    EXPECT_THROW(file.load(), dataset::FieldNotFound);
}
