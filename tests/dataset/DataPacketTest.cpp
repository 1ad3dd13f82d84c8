/*
 * Round-trips datasets through the XML data-packet format with saveDataPacket, loadDataPacket,
 * readDataPacket and writeDataPacket, and checks what a read yields. Fixtures build datasets with
 * makeDataset, write them to a temporary folder, read them back and compare fields and values;
 * other tests feed hand-built packets straight to readDataPacket. Parameterised suites cover
 * change-log forms, text encodings and malformed packets. The remaining tests cover nested levels,
 * every field type, loading into a dataset that declares its own fields, and how a save replaces a
 * file or, when it fails, leaves the previous one in place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>

#include "DataFixtures.h"
#include "FullDisk.h"
#include "TempDir.h"
#include "config/ProgramFiles.h"
#include "dataset/DataError.h"
#include "dataset/DataPacket.h"

using namespace lrf::dataset;
using lrf::test::makeDataset;
using lrf::test::TempDir;
using lrf::test::viewLabels;

namespace {

// Shorthands used by every layout below: amounts are Double fields and entity numbers are Integer
// fields.
FieldDef money(const char* name) {
    return FieldDef::of(name, FieldType::Double);
}
FieldDef entity(const char* name) {
    return FieldDef::of(name, FieldType::Integer);
}

// One file's name, field list and rows. The rows hold raw values, which expectSameRecords converts
// field by field before comparing.
struct Layout {
    const char* fileName;
    QList<FieldDef> fields;
    QList<QVariantList> rows;
};

// The seven manual-entry files, with accented text, negative and decimal amounts.
std::vector<Layout> manualEntryLayouts() {
    // Nine fields: Entidade, Codigo, Descricao and Valor1 to Valor6.
    QList<FieldDef> guarantee{entity("Entidade"), FieldDef::text("Codigo", 10),
                              FieldDef::text("Descricao", 100)};
    for (int i = 1; i <= 6; ++i)
        guarantee.append(FieldDef::of(QStringLiteral("Valor%1").arg(i), FieldType::Double));
    // Twelve fields: ENTIDADE plus the text fields ANO1 to ANO11, each of width 20.
    QList<FieldDef> partnership{entity("ENTIDADE")};
    for (int i = 1; i <= 11; ++i)
        partnership.append(FieldDef::text(QStringLiteral("ANO%1").arg(i), 20));
    // The single row: entity 3, then eleven texts. ANO2 holds "-1.234,56" and the others "1,5",
    // "3,5" and so on. They are text fields, so the decimal commas must survive unchanged.
    QVariantList ppp{3};
    for (int i = 1; i <= 11; ++i)
        ppp.append(i == 2 ? QStringLiteral("-1.234,56") : QStringLiteral("%1,5").arg(i));
    // Field names vary in case between files and one amount is a null QVariant, so the round trip
    // must keep names as written and nulls as null.
    return {
        {"KARVO_RCL2009.XML",
         {entity("ENTIDADE"), entity("BIMESTRE"), money("VALOR")},
         {{1, 1, 1234567.89}, {1, 2, -0.01}, {1, 3, 0.0}, {13, 6, 0.1}}},
        {"KARVO_Aportes2009.xml",
         {entity("ENTIDADE"), FieldDef::text("CODIGO", 6), FieldDef::text("NOME", 100), money("VALOR")},
         {{1, "1.110", "Recursos para Cobertura de Insuficiências Financeiras", 10.5},
          {1, "1.120", "Recursos para Formação de Reserva", -2500.75}}},
        {"KARVO_Divida2009.xml",
         {entity("Entidade"), FieldDef::text("CODIGO", 6), FieldDef::text("NOME", 100), money("VALOR")},
         {{2, "2.400", "(-) Restos a Pagar Processados (Lançar Negativo)", -98765.43},
          {2, "3.000", "OBRIGAÇÕES NÃO INTEGRANTES DA DC", 1e-2}}},
        {"KARVO_Obrig2009.xml",
         {entity("Entidade"), FieldDef::text("Tipo", 15), FieldDef::text("nome", 50), money("valor")},
         {{1, "1.10", "Depósitos", 321.0}, {1, "1.30", "RP Não-processados de Exercícios Anteriores", -0.5}}},
        {"KARVO_DespesaSaude2009.xml",
         {entity("ENTIDADE"), FieldDef::text("CODIGO", 6), FieldDef::text("NOME", 100),
          FieldDef::text("BIMESTRE", 20), money("VALORLIQUIDADO"), money("VALORANULADO"),
          money("VALORORCADOINICIAL"), money("VALORORCADOATUAL")},
         {{3, "4.10", "Recursos do Sistema Único de Saúde - SUS", "02", 1500.25, -20.0, 100000.0, 123456.78},
          {3, "4.20", "Recursos de Operações de Crédito", "12", 0.0, 0.0, QVariant(), 0.3}}},
        {"KARVO_Garantia2008.xml",
         guarantee,
         {{1, "1.11", "Garantia (Externa) - Aval em operações de crédito", 1.5, -2.25, 0.0, 4e6, 5.0, 6.75},
          {1, "2.23", "Contragarantias (Interna) - Outras garantias nos termos da LRF", 0.0, 0.0, 0.0, 0.0,
           0.0, -0.01}}},
        {"KARVO_PPP2008.XML", partnership, {ppp}},
    };
}

// Compares names, types and widths field by field, then each value through sameValue against the
// expected raw value converted with toFieldValue. The ASSERTs on the counts return early, so the
// loops never index past the read fields or rows.
void expectSameRecords(const Dataset& actual, const QList<FieldDef>& fields,
                       const QList<QVariantList>& rows) {
    ASSERT_EQ(actual.fieldCount(), fields.size());
    for (qsizetype i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(actual.fields()[i].name, fields[i].name);
        EXPECT_EQ(actual.fields()[i].type, fields[i].type) << fields[i].name.toStdString();
        EXPECT_EQ(actual.fields()[i].width, fields[i].width) << fields[i].name.toStdString();
    }
    ASSERT_EQ(actual.rowCount(), rows.size());
    for (int r = 0; r < actual.rowCount(); ++r)
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // QList::value gives a default QVariant for an index past the end of a short row
            // instead of failing.
            const QVariant expected = toFieldValue(fields[i], rows[r].value(i));
            EXPECT_TRUE(sameValue(actual.rowValues(r)[i], expected))
                << "row " << r << " " << fields[i].name.toStdString() << ": "
                << actual.rowValues(r)[i].toString().toStdString()
                << " != " << expected.toString().toStdString();
        }
}

TEST(ManualEntryFiles, EveryLayoutReadsBackWhatWasWritten) {
    // The workstation's decimal comma must not leak into the files.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TempDir dir;
    for (const Layout& layout : manualEntryLayouts()) {
        SCOPED_TRACE(layout.fileName);
        // Each dataset is named after its file, then written, read and compared. A pendingChanges
        // of 0 means the read data counts as stored, not as edits.
        const Dataset written = makeDataset(layout.fields, layout.rows, layout.fileName);
        const QString path = dir.file(layout.fileName);
        saveDataPacket(written, path);
        const Dataset read = loadDataPacket(path);
        expectSameRecords(read, layout.fields, layout.rows);
        EXPECT_EQ(read.pendingChanges(), 0);
    }
    QLocale::setDefault(previous);

    // These checks run after the locale is restored and look at the raw bytes: the UTF-8
    // declaration, the type names, a decimal point, WIDTH on text fields, and no change log or row
    // states.
    const QByteArray rcl = lrf::test::readFile(dir.file("KARVO_RCL2009.XML"));
    EXPECT_TRUE(rcl.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    EXPECT_TRUE(rcl.contains("<FIELD attrname=\"ENTIDADE\" fieldtype=\"i4\"/>"));
    EXPECT_TRUE(rcl.contains("VALOR=\"1234567.89\""));
    EXPECT_TRUE(rcl.contains("VALOR=\"-0.01\""));
    const QByteArray contributions = lrf::test::readFile(dir.file("KARVO_Aportes2009.xml"));
    EXPECT_TRUE(contributions.contains("<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"6\"/>"));
    EXPECT_TRUE(contributions.contains("Formação de Reserva"));  // UTF-8 text
    EXPECT_FALSE(contributions.contains("CHANGE_LOG"));
    EXPECT_FALSE(contributions.contains("RowState"));
}

// Editing while filtered: only entity 3 is visible, yet the saved file must hold all three
// records.
TEST(ManualEntryFiles, EditedFileIsReadByTheFigureBlocksWithTheirFilter) {
    TempDir dir;
    Dataset window = makeDataset({entity("ENTIDADE"), FieldDef::text("CODIGO", 6), money("VALOR")},
                                 {{1, "1.110", 0.0}, {3, "1.110", 0.0}, {3, "1.120", 0.0}}, "CdsAportes");
    // The quoted '3' matches the integer field ENTIDADE.
    window.setFilter("ENTIDADE = '3'");
    window.setFiltered(true);
    window.edit();
    window.setValue("VALOR", 77.7);
    window.post();  // still filtered: the file gets every entity anyway
    saveDataPacket(window, dir.file("KARVO_Aportes2009.xml"));

    // The upper-case name still finds the mixed-case file that was just saved.
    Dataset figures = loadDataPacket(lrf::config::findFileIgnoringCase(dir.path(), "KARVO_APORTES2009.XML"));
    // Extra spaces and the lower-case field name codigo are accepted. Of the three records only
    // one meets both conditions, the one edited to 77.7.
    figures.setFilter(" ENTIDADE = '3' AND  codigo = '1.110'");
    figures.setFiltered(true);
    EXPECT_EQ(figures.asDouble("VALOR"), 77.7);
    // Clearing the filter shows every record again, which confirms that the save kept the records
    // that were filtered out.
    figures.setFiltered(false);
    EXPECT_EQ(figures.recordCount(), 3);
}

// One change-log form: the PARAMS element, the ROW elements, and the records expected after
// reading, each written as ENTIDADE/BIMESTRE/VALOR.
struct ChangeLogCase {
    const char* form;
    QByteArray params;
    QByteArray rows;
    QStringList expected;
};

// Wraps params and rows in a packet with the fields ENTIDADE, BIMESTRE and VALOR. params goes
// between FIELDS and the end of METADATA.
QByteArray rclPacket(const QByteArray& params, const QByteArray& rows) {
    return "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
           "<FIELD attrname=\"ENTIDADE\" fieldtype=\"i4\"/><FIELD attrname=\"BIMESTRE\" fieldtype=\"i4\"/>"
           "<FIELD attrname=\"VALOR\" fieldtype=\"r8\"/></FIELDS>" +
           params + "</METADATA><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

// Rows shared by two cases, one with a CHANGE_LOG and one without; both must read to the same
// three records.
const QByteArray kEditedRows =
    "<ROW RowState=\"1\" ENTIDADE=\"1\" BIMESTRE=\"1\" VALOR=\"10\"/>"
    "<ROW RowState=\"2\" ENTIDADE=\"1\" BIMESTRE=\"2\" VALOR=\"20\"/>"
    "<ROW ENTIDADE=\"1\" BIMESTRE=\"3\" VALOR=\"30\"/>"
    "<ROW RowState=\"8\" VALOR=\"15.5\"/>"
    "<ROW RowState=\"4\" ENTIDADE=\"2\" BIMESTRE=\"1\" VALOR=\"-7.25\"/>";

// Case names in test listings (ctest lists each case with its printed parameter).
void PrintTo(const ChangeLogCase& c, std::ostream* out) {
    *out << c.form;
}

class ChangeLogPacket : public ::testing::TestWithParam<ChangeLogCase> {};

// A packet holding edits must read as its final records only. Every form must give the expected
// labels and leave nothing pending.
TEST_P(ChangeLogPacket, ReadsAsTheLatestStateOfEveryRecord) {
    const ChangeLogCase& c = GetParam();
    Dataset read = readDataPacket(rclPacket(c.params, c.rows), "KARVO_RCL2009.XML");
    EXPECT_EQ(viewLabels(read, {"ENTIDADE", "BIMESTRE", "VALOR"}), c.expected) << c.form;
    EXPECT_EQ(read.pendingChanges(), 0);
}

// In "modified twice" the record ends as 1/4/12: ENTIDADE 1 comes from the first row, BIMESTRE 4
// and VALOR 12 from later rows that carry only those attributes. In "merged packet" VALOR is
// absent and reads as empty text.
INSTANTIATE_TEST_SUITE_P(
    Forms, ChangeLogPacket,
    ::testing::Values(
        ChangeLogCase{"inserted, then modified",
                      "<PARAMS CHANGE_LOG=\"1 0 4 2 1 8\"/>",
                      "<ROW RowState=\"4\" ENTIDADE=\"1\" BIMESTRE=\"1\" VALOR=\"10\"/><ROW RowState=\"8\" "
                      "VALOR=\"15.5\"/>",
                      {"1/1/15.5"}},
        ChangeLogCase{"modified, deleted, inserted",
                      "<PARAMS CHANGE_LOG=\"4 1 8 5 0 4 2 0 2\"/>",
                      kEditedRows,
                      {"1/1/15.5", "1/3/30", "2/1/-7.25"}},
        ChangeLogCase{
            "RowState without CHANGE_LOG", "<PARAMS/>", kEditedRows, {"1/1/15.5", "1/3/30", "2/1/-7.25"}},
        ChangeLogCase{"modified twice",
                      "<PARAMS CHANGE_LOG=\"2 1 8 3 2 8\"/>",
                      "<ROW RowState=\"1\" ENTIDADE=\"1\" BIMESTRE=\"1\" VALOR=\"10\"/>"
                      "<ROW RowState=\"9\" BIMESTRE=\"4\" VALOR=\"11\"/><ROW RowState=\"8\" VALOR=\"12\"/>"
                      "<ROW ENTIDADE=\"5\" BIMESTRE=\"5\" VALOR=\"50\"/>",
                      {"1/4/12", "5/5/50"}},
        ChangeLogCase{"deletion logged on a row of its own",
                      "<PARAMS CHANGE_LOG=\"3 1 2\"/>",
                      "<ROW RowState=\"1\" ENTIDADE=\"1\" BIMESTRE=\"1\" VALOR=\"10\"/>"
                      "<ROW ENTIDADE=\"1\" BIMESTRE=\"2\" VALOR=\"20\"/><ROW RowState=\"2\" VALOR=\"10\"/>",
                      {"1/2/20"}},
        ChangeLogCase{"merged packet", "<PARAMS/>", "<ROW ENTIDADE=\"1\" BIMESTRE=\"1\"/>", {"1/1/"}}));

// The account model: six levels nested in one packet, nested fields without attrname (named
// by the element in ROWDATA), rows named "ROW"+name or plain "ROW", the layer's hidden link
// fields, a level without records and a null id.
const QByteArray kAccountModel = R"(<?xml version="1.0" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="name" fieldtype="string" WIDTH="255"/><FIELD attrname="properties" fieldtype="string" WIDTH="20"/>
<FIELD attrname="value" fieldtype="string" WIDTH="20"/><FIELD attrname="version" fieldtype="string" WIDTH="3"/>
<FIELD attrname="xsi" fieldtype="string" WIDTH="41"/>
<FIELD attrname="cadastro" fieldtype="nested"><FIELDS>
 <FIELD attrname="name" fieldtype="string" WIDTH="255"/>
 <FIELD fieldtype="nested"><FIELDS>
  <FIELD attrname="name" fieldtype="string" WIDTH="255"/><FIELD attrname="id" fieldtype="string" WIDTH="25"/>
  <FIELD attrname="tipo" fieldtype="nested"><FIELDS>
   <FIELD attrname="name" fieldtype="string" WIDTH="255"/><FIELD attrname="value" fieldtype="string" WIDTH="20"/>
   <FIELD attrname="id" fieldtype="string" WIDTH="25"/>
   <FIELD attrname="conta" fieldtype="nested"><FIELDS>
    <FIELD attrname="name" fieldtype="string" WIDTH="255"/><FIELD attrname="value" fieldtype="string" WIDTH="20"/>
    <FIELD attrname="id" fieldtype="string" WIDTH="25"/>
    <FIELD attrname="periodicidade" fieldtype="nested"><FIELDS>
     <FIELD attrname="properties" fieldtype="string" WIDTH="20"/>
     <FIELD attrname="dados" fieldtype="nested"><FIELDS>
      <FIELD attrname="properties" fieldtype="string" WIDTH="8"/><FIELD attrname="value" fieldtype="string" WIDTH="25"/>
      <FIELD attrname="LINK_FIELD" fieldtype="ui4" hidden="true" linkfield="true"/>
     </FIELDS><PARAMS/></FIELD>
    </FIELDS><PARAMS/></FIELD>
   </FIELDS><PARAMS/></FIELD>
  </FIELDS><PARAMS/></FIELD>
 </FIELDS><PARAMS/></FIELD>
</FIELDS><PARAMS/></FIELD>
</FIELDS><PARAMS/></METADATA>
<ROWDATA><ROW name="lrfcaptura" properties="2009" value="" version="4.3" xsi="http://www.w3.org/2001/XMLSchema-instance">
<cadastro>
 <ROWcadastro name="Receitas"><opcao>
  <ROWopcao name="Receita Orçamentária" id="1"><tipo>
   <ROW name="Receitas Correntes" value="" id="10"><conta>
    <ROWconta name="Impostos" value=" 1.1.1.0.00.00 " id="100"><periodicidade>
     <ROWperiodicidade properties="2"><dados><ROWdados properties="x" value="y" LINK_FIELD="1"/></dados></ROWperiodicidade>
    </periodicidade></ROWconta>
    <ROWconta name="Taxas" value="1.1.2.0.00.00"/>
   </conta></ROW>
  </tipo></ROWopcao>
  <ROWopcao name="Receita Corrente Líquida - RCL" id="2"/>
 </opcao></ROWcadastro>
 <ROWcadastro name="Despesas"><opcao>
  <ROWopcao name="Despesa Realizada" id="3"><tipo>
   <ROW name="Despesas Correntes" value="201" id="20"><conta>
    <ROWconta name="Pessoal" value="3.1.0.0.00.00" id="300"><periodicidade>
     <ROWperiodicidade properties="1"/><ROWperiodicidade properties="9"/>
    </periodicidade></ROWconta>
   </conta></ROW>
  </tipo></ROWopcao>
 </opcao></ROWcadastro>
 <ROWcadastro name="Deduções"/>
</cadastro></ROW></ROWDATA></DATAPACKET>)";

// Every record of every level, depth first in file order, as "level:name|value|id|properties".
QStringList walk(Dataset& level, const QString& levelName) {
    // Walks the level from its first record. For each record it prints whichever of name, value,
    // id and properties exist, in that order. It then recurses into every nested field, whose
    // dataset holds that record's children.
    QStringList out;
    for (level.first(); !level.eof(); level.next()) {
        QStringList parts;
        for (const char* f : {"name", "value", "id", "properties"})
            if (level.hasField(f))
                parts.append(level.isNull(f) ? QStringLiteral("<null>") : level.asText(f));
        out.append(levelName + ":" + parts.join('|'));
        for (const FieldDef& f : level.fields())
            if (f.type == FieldType::Nested)
                out += walk(level.nested(f.name), f.name);
    }
    return out;
}

// The expected walk. "root:lrfcaptura||2009" is the name, an empty value and the properties, since
// the root has no id field. The spaces around 1.1.1.0.00.00 are kept, and Deduções ends the list
// with no children.
const QStringList kModelWalk{
    "root:lrfcaptura||2009",
    "cadastro:Receitas",
    "opcao:Receita Orçamentária|1",
    "tipo:Receitas Correntes||10",
    "conta:Impostos| 1.1.1.0.00.00 |100",
    "periodicidade:2",
    "dados:y|x",
    "conta:Taxas|1.1.2.0.00.00|<null>",
    "opcao:Receita Corrente Líquida - RCL|2",
    "cadastro:Despesas",
    "opcao:Despesa Realizada|3",
    "tipo:Despesas Correntes|201|20",
    "conta:Pessoal|3.1.0.0.00.00|300",
    "periodicidade:1",
    "periodicidade:9",
    "cadastro:Deduções",
};

TEST(NestedPacket, AccountModelReadsEveryLevelInFileOrder) {
    Dataset model = readDataPacket(kAccountModel, "ID_KARVO2009.XML");
    EXPECT_EQ(walk(model, "root"), kModelWalk);

    model.first();
    // Field names are matched without regard to case: Version, Xsi and Properties find the
    // lower-case fields.
    EXPECT_EQ(model.asText("Version"), "4.3");
    EXPECT_EQ(model.asText("Xsi"), "http://www.w3.org/2001/XMLSchema-instance");
    EXPECT_EQ(model.asText("Properties"), "2009");
    // xsi keeps its declared width of 41.
    EXPECT_EQ(model.field("xsi").width, 41);
    Dataset& cadastros = model.nested("cadastro");
    ASSERT_TRUE(cadastros.locate("name", "Receitas"));
    Dataset& opcoes = cadastros.nested("opcao");  // named by its element: the FIELD has no attrname
    opcoes.first();
    Dataset& tipos = opcoes.nested("tipo");
    tipos.first();
    Dataset& contas = tipos.nested("conta");
    ASSERT_TRUE(contas.locate("name", "Taxas"));
    // Taxas has no id attribute, so id is null yet reads as empty text. Its periodicidade level
    // has no records, and asInteger on that empty level gives 0.
    EXPECT_TRUE(contas.isNull("id"));
    EXPECT_EQ(contas.asText("id"), "");
    EXPECT_EQ(contas.nested("periodicidade").recordCount(), 0);
    EXPECT_EQ(contas.nested("periodicidade").asInteger("properties"), 0);
    // The hidden link field LINK_FIELD is not exposed as a field of the dados level.
    EXPECT_FALSE(contas.nested("periodicidade").nested("dados").hasField("LINK_FIELD"));
    // Deduções is an empty element, so its opcao level is empty too.
    ASSERT_TRUE(cadastros.locate("name", "Deduções"));
    EXPECT_EQ(cadastros.nested("opcao").recordCount(), 0);
}

// Writing the model and reading it back must give the same walk. Row elements are written as ROW
// plus the level name, and the nested FIELD that had no attrname gets attrname="opcao", taken from
// its element.
TEST(NestedPacket, WrittenNestedPacketReadsBackTheSame) {
    Dataset model = readDataPacket(kAccountModel, "ID_KARVO2009.XML");
    const QByteArray written = writeDataPacket(model);
    EXPECT_TRUE(written.contains("<cadastro><ROWcadastro name=\"Receitas\">"));
    EXPECT_TRUE(written.contains("<FIELD attrname=\"opcao\" fieldtype=\"nested\"><FIELDS>"));
    Dataset again = readDataPacket(written, "copy");
    EXPECT_EQ(walk(again, "root"), kModelWalk);
}

// One way of declaring the encoding, or of not declaring it, together with the NOME bytes written
// in that form.
struct EncodingCase {
    const char* form;
    QByteArray declaration;
    QByteArray name;  // bytes of the NOME value
};

void PrintTo(const EncodingCase& c, std::ostream* out) {
    *out << c.form;
}

class PacketEncoding : public ::testing::TestWithParam<EncodingCase> {};

// Every form must decode NOME to the same text. The reader has to honour a declared encoding and
// still read both kinds of bytes correctly when none is declared.
TEST_P(PacketEncoding, TextReadsAsWritten) {
    const EncodingCase& c = GetParam();
    const QByteArray packet =
        c.declaration +
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"NOME\" "
        "fieldtype=\"string\" WIDTH=\"100\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW NOME=\"" +
        c.name + "\"/></ROWDATA></DATAPACKET>";
    Dataset read = readDataPacket(packet, "KARVO_Divida2009.xml");
    EXPECT_EQ(read.asText("NOME"), QStringLiteral("Dívida Previdênciária € “ok”")) << c.form;
}

const QByteArray kCp1252Name = "D\xEDvida Previd\xEAnci\xE1ria \x80 \x93ok\x94";
// The expected text as UTF-8 bytes, for the cases that write UTF-8.
const QByteArray kUtf8Name = QStringLiteral("Dívida Previdênciária € “ok”").toUtf8();

// The last case puts a UTF-8 byte-order mark before the declaration, and the mark must not be read
// as text.
INSTANTIATE_TEST_SUITE_P(
    Declarations, PacketEncoding,
    ::testing::Values(
        EncodingCase{"undeclared code page bytes", "<?xml version=\"1.0\" standalone=\"yes\"?>", kCp1252Name},
        EncodingCase{"no declaration at all", "", kCp1252Name},
        EncodingCase{"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", kCp1252Name},
        EncodingCase{"windows-1252", "<?xml version='1.0' encoding='windows-1252'?>", kCp1252Name},
        EncodingCase{"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", kUtf8Name},
        EncodingCase{"undeclared UTF-8", "<?xml version=\"1.0\" standalone=\"yes\"?>", kUtf8Name},
        EncodingCase{"UTF-8 with byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>", kUtf8Name}));

// Reads a packet with one field of each supported form, checks the type each form maps to and the
// values, then writes the dataset and reads it again.
TEST(PacketFieldTypes, ReadsTheDatasetLayersFormsAndWritesThemBack) {
    const QByteArray packet =
        "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"D\" fieldtype=\"date\"/><FIELD attrname=\"T\" fieldtype=\"time\"/>"
        "<FIELD attrname=\"DT\" fieldtype=\"dateTime\"/><FIELD attrname=\"SQ\" fieldtype=\"SQLdateTime\"/>"
        "<FIELD attrname=\"B\" fieldtype=\"boolean\"/><FIELD attrname=\"C\" fieldtype=\"r8\" "
        "SUBTYPE=\"Money\"/>"
        "<FIELD attrname=\"S\" fieldtype=\"i2\"/><FIELD attrname=\"L\" fieldtype=\"i8\"/>"
        "<FIELD attrname=\"F\" fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"3\"/>"
        "<FIELD attrname=\"U\" fieldtype=\"string.uni\" WIDTH=\"20\"/>"
        "<FIELD attrname=\"M\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
        "<FIELD attrname=\"X\" fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"/>"
        "<FIELD attrname=\"R\" fieldtype=\"i4\" required=\"true\" readonly=\"true\"/>"
        "</FIELDS><PARAMS LCID=\"1046\"/></METADATA><ROWDATA>"
        "<ROW D=\"20090131\" T=\"10:20:30000\" DT=\"20090131T10:20:30450\" SQ=\"20081231T23:59:59000\" "
        "B=\"TRUE\" "
        "C=\"-1234.5\" S=\"-12\" L=\"9000000000\" F=\"AB \" U=\"Saúde\" M=\"linha 1&#13;&#10;linha 2\" "
        "X=\"AAEC/w==\" R=\"7\"/>"
        "<ROW B=\"FALSE\" R=\"8\"/></ROWDATA></DATAPACKET>";
    Dataset read = readDataPacket(packet, "types.xml");
    // Types in field order: dateTime and SQLdateTime both map to DateTime, r8 with SUBTYPE Money
    // to Currency, and FixedChar string to FixedText. string.uni maps to Text, and bin.hex maps to
    // Memo or Blob according to its SUBTYPE.
    const QList<FieldType> types{FieldType::Date,     FieldType::Time,     FieldType::DateTime,
                                 FieldType::DateTime, FieldType::Boolean,  FieldType::Currency,
                                 FieldType::SmallInt, FieldType::LargeInt, FieldType::FixedText,
                                 FieldType::Text,     FieldType::Memo,     FieldType::Blob,
                                 FieldType::Integer};
    ASSERT_EQ(read.fieldCount(), types.size());
    for (int i = 0; i < types.size(); ++i)
        EXPECT_EQ(read.fields()[i].type, types[i]) << i;
    // The string.uni WIDTH of 20 reads as a width of 10.
    EXPECT_EQ(read.field("U").width, 10);
    EXPECT_TRUE(read.field("R").required);
    EXPECT_TRUE(read.field("R").readOnly);
    EXPECT_EQ(read.asDate("D"), QDate(2009, 1, 31));
    // Times carry milliseconds in their last digits: 10:20:30000 is 10:20:30.000, and the dateTime
    // ending T10:20:30450 has 450 ms.
    EXPECT_EQ(read.value("T").toTime(), QTime(10, 20, 30));
    EXPECT_EQ(read.asDateTime("DT"), QDateTime(QDate(2009, 1, 31), QTime(10, 20, 30, 450)));
    EXPECT_EQ(read.asDateTime("SQ"), QDateTime(QDate(2008, 12, 31), QTime(23, 59, 59)));
    EXPECT_TRUE(read.asBoolean("B"));
    EXPECT_EQ(read.asDouble("C"), -1234.5);
    EXPECT_EQ(read.asInteger("S"), -12);
    EXPECT_EQ(read.asInteger("L"), 9000000000LL);
    // The fixed-width text keeps its trailing space, and the memo's character references become a
    // CR LF pair.
    EXPECT_EQ(read.asText("F"), "AB ");
    EXPECT_EQ(read.asText("M"), "linha 1\r\nlinha 2");
    EXPECT_EQ(read.value("X").toByteArray(), QByteArray("\x00\x01\x02\xff", 4));
    // The second row sets only B and R, so B reads FALSE and the other fields, D among them, are
    // null.
    read.next();
    EXPECT_FALSE(read.asBoolean("B"));
    EXPECT_TRUE(read.isNull("D"));

    // The written packet must use the same forms as the input, and reading it again must give
    // equal values in both rows.
    const QByteArray written = writeDataPacket(read);
    EXPECT_TRUE(written.contains("D=\"20090131\""));
    EXPECT_TRUE(written.contains("T=\"10:20:30000\""));
    EXPECT_TRUE(written.contains("DT=\"20090131T10:20:30450\""));
    EXPECT_TRUE(written.contains("B=\"TRUE\""));
    EXPECT_TRUE(written.contains("fieldtype=\"r8\" SUBTYPE=\"Money\""));
    Dataset again = readDataPacket(written, "again.xml");
    ASSERT_EQ(again.rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < types.size(); ++i)
            EXPECT_TRUE(sameValue(again.rowValues(r)[i], read.rowValues(r)[i])) << r << "/" << i;
}

struct BadPacket {
    const char* why;
    QByteArray bytes;
};

// Builds a packet with one field declaration and the given rows, without an XML declaration.
QByteArray oneField(const QByteArray& field, const QByteArray& row) {
    return "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" + field +
           "</FIELDS><PARAMS/></METADATA><ROWDATA>" + row + "</ROWDATA></DATAPACKET>";
}

void PrintTo(const BadPacket& c, std::ostream* out) {
    *out << c.why;
}

class MalformedPacket : public ::testing::TestWithParam<BadPacket> {};

// Every malformed packet is written to a file, so the test can check that the error carries the
// file path as its source and in its message.
TEST_P(MalformedPacket, IsAnErrorNamingTheFile) {
    TempDir dir;
    const QString path = dir.write("KARVO_Obrig2009.xml", GetParam().bytes);
    try {
        loadDataPacket(path);
        FAIL() << "accepted: " << GetParam().why;
    } catch (const PacketError& e) {
        EXPECT_EQ(e.source(), path);
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
}

// Among the refusals: 40000 does not fit an i2, A and a count as the same field name, bytes that
// are invalid UTF-8 appear under a UTF-8 declaration, and content follows the closing DATAPACKET.
INSTANTIATE_TEST_SUITE_P(
    Refused, MalformedPacket,
    ::testing::Values(
        BadPacket{"empty file", ""}, BadPacket{"cut short", "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"},
        BadPacket{"another document", "<?xml version=\"1.0\"?><lrf><cadastro/></lrf>"},
        BadPacket{"no metadata", "<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>"},
        BadPacket{"no fields", "<DATAPACKET><METADATA><FIELDS/><PARAMS/></METADATA><ROWDATA/></DATAPACKET>"},
        BadPacket{"unknown field type", oneField("<FIELD attrname=\"VALOR\" fieldtype=\"money\"/>", "")},
        BadPacket{"field without name", oneField("<FIELD fieldtype=\"i4\"/>", "")},
        BadPacket{
            "repeated field",
            oneField("<FIELD attrname=\"A\" fieldtype=\"i4\"/><FIELD attrname=\"a\" fieldtype=\"i4\"/>", "")},
        BadPacket{"bad width", oneField("<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"x\"/>", "")},
        BadPacket{"text in an integer",
                  oneField("<FIELD attrname=\"A\" fieldtype=\"i4\"/>", "<ROW A=\"12a\"/>")},
        BadPacket{"integer too large",
                  oneField("<FIELD attrname=\"A\" fieldtype=\"i2\"/>", "<ROW A=\"40000\"/>")},
        BadPacket{"bad number", oneField("<FIELD attrname=\"A\" fieldtype=\"r8\"/>", "<ROW A=\"1.2.3\"/>")},
        BadPacket{"bad date",
                  oneField("<FIELD attrname=\"A\" fieldtype=\"date\"/>", "<ROW A=\"31/02/2009\"/>")},
        BadPacket{"bad boolean",
                  oneField("<FIELD attrname=\"A\" fieldtype=\"boolean\"/>", "<ROW A=\"SIM\"/>")},
        BadPacket{"bad binary",
                  oneField("<FIELD attrname=\"A\" fieldtype=\"bin.hex\"/>", "<ROW A=\"@@@\"/>")},
        BadPacket{"bad row state",
                  oneField("<FIELD attrname=\"A\" fieldtype=\"i4\"/>", "<ROW RowState=\"x\" A=\"1\"/>")},
        BadPacket{"incomplete change log",
                  "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/></FIELDS>"
                  "<PARAMS CHANGE_LOG=\"1 0\"/></METADATA><ROWDATA/></DATAPACKET>"},
        BadPacket{"declared UTF-8, other bytes",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" +
                      oneField("<FIELD attrname=\"A\" fieldtype=\"string\" WIDTH=\"9\"/>",
                               "<ROW A=\"Sa\xFA"
                               "de\"/>")},
        BadPacket{"unknown encoding", "<?xml version=\"1.0\" encoding=\"klingon\"?><DATAPACKET/>"},
        BadPacket{"garbage after the packet",
                  oneField("<FIELD attrname=\"A\" fieldtype=\"i4\"/>", "<ROW A=\"1\"/>") + "<DATAPACKET/>"},
        BadPacket{"unclosed row", oneField("<FIELD attrname=\"A\" fieldtype=\"i4\"/>", "<ROW A=\"1\">")}));

// A dataset loaded from a file names that file in the FieldNotFound raised for an absent field.
TEST(PacketFields, MissingFieldIsAnErrorNamingTheFileAndNothingIsHalfLoaded) {
    TempDir dir;
    const QString path = dir.file("KARVO_Garantia2008.xml");
    saveDataPacket(makeDataset({entity("Entidade"), FieldDef::text("Codigo", 10)}, {{1, "1.11"}}), path);
    Dataset read = loadDataPacket(path);
    try {
        read.asDouble("Valor1");
        FAIL();
    } catch (const FieldNotFound& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }

    // The window's dataset declares its fields: a file without one of them is refused whole.
    Dataset window({entity("Entidade"), FieldDef::text("Codigo", 10), money("Valor1")});
    window.setName("CdsGarantia");
    window.createDataset();
    window.addStoredRow({3, "2.11", 5.0});
    try {
        // loadFrom into a dataset that declares Valor1 fails on a file without it, naming both the
        // field and the file. The dataset's own record, 3/2.11/5, stays in place.
        window.loadFrom(loadDataPacket(path));
        FAIL();
    } catch (const FieldNotFound& e) {
        EXPECT_EQ(e.field(), "Valor1");
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    EXPECT_EQ(viewLabels(window, {"Entidade", "Codigo", "Valor1"}), QStringList{"3/2.11/5"});
}

// A dataset with declared fields takes only those from the file, matched without regard to case.
// DESCRICAO is dropped, the integer EXTRA arrives as the text "1", and CODTIPO keeps its trailing
// spaces.
TEST(PacketFields, DeclaredDatasetTakesAFileWithItsOwnFieldTypes) {
    TempDir dir;
    const QString path = dir.file("KARVOTIPO2009.XML");
    saveDataPacket(makeDataset({FieldDef::text("CODTIPO", 5), FieldDef::text("DESCRICAO", 150),
                                FieldDef::text("TIPO", 1), entity("EXTRA")},
                               {{"101  ", "Receitas", "R", 1}}),
                   path);
    Dataset groups({FieldDef::text("codtipo", 5), FieldDef::text("tipo", 1), FieldDef::text("extra", 3)});
    groups.loadFrom(loadDataPacket(path));
    EXPECT_EQ(groups.fieldCount(), 3);
    EXPECT_EQ(groups.asText("CODTIPO"), "101  ");
    EXPECT_EQ(groups.asText("extra"), "1");
}

// A second save replaces the first whole. Listing hidden files as well checks that no side file is
// left behind.
TEST(PacketFiles, SaveReplacesTheFileWholeAndRefusesWhatItCannotRead) {
    TempDir dir;
    const QString path = dir.file("KARVO_RCL2009.XML");
    saveDataPacket(makeDataset({entity("ENTIDADE"), money("VALOR")}, {{1, 1.0}}), path);
    saveDataPacket(makeDataset({entity("ENTIDADE"), money("VALOR")}, {{1, 2.0}, {2, 3.0}}), path);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KARVO_RCL2009.XML"});
    Dataset read = loadDataPacket(path);
    EXPECT_EQ(viewLabels(read, {"ENTIDADE", "VALOR"}), (QStringList{"1/2", "2/3"}));

    // A folder that does not exist: an error, nothing written.
    const QString nowhere = dir.file("missing/KARVO_RCL2009.XML");
    EXPECT_THROW(saveDataPacket(read, nowhere), PacketError);
    EXPECT_FALSE(QFile::exists(nowhere));

    // Something that exists under the name but cannot be read as a file is left alone.
    const QString occupied = dir.file("KARVO_PPP2008.XML");
    // A directory takes the file's name, with a file inside it that must survive both the refused
    // save and the refused load.
    QDir().mkpath(occupied);
    dir.write("KARVO_PPP2008.XML/keep.txt", "keep");
    EXPECT_THROW(saveDataPacket(read, occupied), PacketError);
    EXPECT_EQ(lrf::test::readFile(occupied + "/keep.txt"), "keep");
    EXPECT_THROW(loadDataPacket(occupied), PacketError);

    // Loading a file that was never written fails with a message that names it.
    try {
        loadDataPacket(dir.file("KARVO_Obrig2009.xml"));
        FAIL();
    } catch (const PacketError& e) {
        EXPECT_TRUE(e.message().contains("KARVO_Obrig2009.xml"));
    }
}

// The first save succeeds. The second, of 50 rows, runs while the FullDisk object is alive and
// must throw.
TEST(PacketFiles, SaveOnAFullDiskKeepsThePreviousFileWhole) {
    TempDir dir;
    const QString path = dir.file("KARVO_Garantia2008.xml");
    saveDataPacket(makeDataset({entity("Entidade"), money("Valor1")}, {{1, 10.0}}), path);
    const QByteArray previous = lrf::test::readFile(path);
    QList<QVariantList> rows;
    // The loop's int named entity hides the entity() helper only inside the loop, so the call
    // below is outside it and uses the helper again.
    for (int entity = 1; entity <= 50; ++entity)
        rows.append({entity, entity * 2.5});
    {
        // The inner scope limits the FullDisk object's lifetime to this one save, so the reads
        // that follow run without it.
        const lrf::test::FullDisk full;
        EXPECT_THROW(saveDataPacket(makeDataset({entity("Entidade"), money("Valor1")}, rows), path),
                     PacketError);
    }
    // After the failed save the file holds exactly the bytes of the first save, and no other file
    // is left in the folder.
    EXPECT_EQ(lrf::test::readFile(path), previous);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"KARVO_Garantia2008.xml"});
}

}  // namespace
