/*
 * Tests the comparison of two lrfcapturacontas.xml documents. `document` and `receitas` build
 * small documents from literal fragments, and a parameterised suite compares a fixed A against
 * variants of B through compareDocuments. Other tests call parseDocumentTree and compareTrees
 * directly, and check the text and tab-separated reports that are written from a Comparison.
 * compareDocuments accepts a folder or a file, and its errors are Error objects that name the
 * document at fault.
 */
#include <gtest/gtest.h>

#include <QTextStream>

#include "TempDir.h"
#include "common/Error.h"
#include "compare/ComparisonReport.h"
#include "compare/DocumentComparison.h"

namespace lrf::compare {
namespace {

// The bimester becomes the root's value and defaults to "2", which the parameterised test reads
// back as comparison.a.bimester together with layout 4.3.
QByteArray document(const QByteArray& cadastros, const QByteArray& bimester = "2") {
    return "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<sistema name=\"LRF\" "
           "properties=\"lrfcapturacontas\" "
           "value=\"" +
           bimester + "\" version=\"4.3\">\r\n" + cadastros + "</sistema>\r\n";
}

// Two contas whose every figure is its own: a fault that takes one for another shows.
const QByteArray kContas =
    "<conta name=\"IPTU\" value=\"1.1\" id=\"100\">"
    "<periodicidade properties=\"1\"><dados properties=\"valor_orcado\" value=\"1000.00\"/>"
    "<dados properties=\"valor_realizado\" value=\"250.00\"/></periodicidade></conta>"
    "<conta name=\"ISS\" value=\"1.2\" id=\"101\">"
    "<periodicidade properties=\"1\"><dados properties=\"valor_orcado\" value=\"2000.00\"/>"
    "<dados properties=\"valor_realizado\" value=\"300.00\"/></periodicidade></conta>";

// Places the contas in the one tipo Correntes (value 101, id 10) under Receitas / Realizada;
// moreTipos follows that tipo inside the same opcao.
QByteArray receitas(const QByteArray& contas, const QByteArray& moreTipos = {}) {
    return "<cadastro name=\"Receitas\"><opcao name=\"Realizada\" id=\"1\">"
           "<tipo name=\"Correntes\" value=\"101\" id=\"10\">" +
           contas + "</tipo>" + moreTipos + "</opcao></cadastro>";
}

// One difference the test expects to find; an empty string stands for a value that is absent on
// that side or for a difference that cannot be computed.
struct Expected {
    Presence presence;
    QString element;  // the last step: the element that differs
    QString name;     // its name (conta) or properties (dados)
    QString valueA;
    QString valueB;
    QString difference;
};

struct Case {
    const char* title;
    QByteArray b;
    QList<Expected> expected;
};

class CompareSmallDocuments : public ::testing::TestWithParam<Case> {};

TEST_P(CompareSmallDocuments, ListsEveryDifferenceAndNothingElse) {
    const Case& c = GetParam();
    const test::TempDir temp;
    // A is always the unchanged kContas document and only B varies. A is passed as its folder, and
    // comparison.a.file must be the document found inside it.
    const QString a = temp.write(QStringLiteral("a/lrfcapturacontas.xml"), document(receitas(kContas)));
    const QString b = temp.write(QStringLiteral("b/lrfcapturacontas.xml"), document(c.b));

    const Comparison comparison = compareDocuments(temp.file(QStringLiteral("a")), b);

    EXPECT_EQ(comparison.a.file, a);
    EXPECT_EQ(comparison.a.bimester, QStringLiteral("2"));
    EXPECT_EQ(comparison.a.layout, QStringLiteral("4.3"));
    // Asserts the count first so the loop below never indexes past the differences that were
    // found.
    ASSERT_EQ(comparison.differences.size(), c.expected.size()) << c.title;
    for (qsizetype i = 0; i < c.expected.size(); ++i) {
        const Difference& found = comparison.differences[i];
        const Expected& expected = c.expected[i];
        EXPECT_EQ(found.presence, expected.presence) << c.title;
        EXPECT_EQ(found.path.last().element, expected.element) << c.title;
        // A dados is identified by its properties attribute, and every other element by its name.
        EXPECT_EQ(found.path.last().element == QStringLiteral("dados") ? found.path.last().properties
                                                                       : found.path.last().name,
                  expected.name)
            << c.title;
        EXPECT_EQ(found.valueA, expected.valueA) << c.title;
        EXPECT_EQ(found.valueB, expected.valueB) << c.title;
        // difference() is B minus A: for example 310.50 - 300.00 gives 10.50 and 999.99 - 1000.00
        // gives -0.01. It is empty when either value is missing.
        EXPECT_EQ(found.difference(), expected.difference) << c.title;
        EXPECT_EQ(found.path.first().name, QStringLiteral("Receitas")) << c.title;
    }
    // sameFigures() must be true exactly when no difference is listed, as in the reordered case.
    EXPECT_EQ(comparison.sameFigures(), c.expected.isEmpty());
}

// A conta missing on one side gives one difference for the conta, not one for each of its dados.
// The last case shows that the order of contas, dados and attributes does not count, and neither
// do trailing zeros (300.0 against 300.00, 1000 against 1000.00). The instances are named case0 to
// case5 by index because the titles contain spaces, which gtest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareSmallDocuments,
    ::testing::Values(
        Case{"a changed figure",
             receitas(QByteArray(kContas).replace("value=\"300.00\"", "value=\"310.50\"")),
             {{Presence::Both, "dados", "valor_realizado", "300.00", "310.50", "10.50"}}},
        Case{"a conta only in A",
             receitas(kContas.left(kContas.indexOf("<conta name=\"ISS\""))),
             {{Presence::OnlyInA, "conta", "ISS", "", "", ""}}},
        Case{"a dados only in B",
             receitas(QByteArray(kContas).replace(
                 "value=\"250.00\"/>",
                 "value=\"250.00\"/><dados properties=\"valor_cancelado\" value=\"5.00\"/>")),
             {{Presence::OnlyInB, "dados", "valor_cancelado", "", "5.00", ""}}},
        Case{"a tipo only in B, after what both have",
             receitas(kContas, "<tipo name=\"Capital\" value=\"102\" id=\"11\"/>"),
             {{Presence::OnlyInB, "tipo", "Capital", "", "", ""}}},
        Case{"a figure lower in B and another gone",
             receitas(QByteArray(kContas)
                          .replace("value=\"1000.00\"", "value=\"999.99\"")
                          .replace("<dados properties=\"valor_orcado\" value=\"2000.00\"/>", "")),
             {{Presence::Both, "dados", "valor_orcado", "1000.00", "999.99", "-0.01"},
              {Presence::OnlyInA, "dados", "valor_orcado", "2000.00", "", ""}}},
        // Contas, dados and attributes in another order, a figure with one decimal less: the
        // same figures.
        Case{"the same figures written in another order",
             receitas(
                 "<conta id=\"101\" value=\"1.2\" name=\"ISS\">"
                 "<periodicidade properties=\"1\"><dados value=\"300.0\" properties=\"valor_realizado\"/>"
                 "<dados properties=\"valor_orcado\" value=\"2000.00\"/></periodicidade></conta>"
                 "<conta name=\"IPTU\" value=\"1.1\" id=\"100\">"
                 "<periodicidade properties=\"1\"><dados properties=\"valor_realizado\" value=\"250.00\"/>"
                 "<dados properties=\"valor_orcado\" value=\"1000\"/></periodicidade></conta>"),
             {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return "case" + std::to_string(param.index); });

// Two periodicidades of one name in a conta are told apart by their turn, not merged.
TEST(CompareRepeatedNames, MatchesTheNthOfANameWithTheNth) {
    // Both periodicidades have properties "1"; only the second one's figure changes in B, so
    // merging them or matching them by name alone would give the wrong pair.
    const QByteArray conta =
        "<conta name=\"Material\" value=\"3.3\" id=\"7\">"
        "<periodicidade properties=\"1\"><dados properties=\"valor_realizado\" "
        "value=\"10.00\"/></periodicidade>"
        "<periodicidade properties=\"1\"><dados properties=\"valor_realizado\" "
        "value=\"20.00\"/></periodicidade>"
        "</conta>";
    const Element a = parseDocumentTree(document(receitas(conta)), QStringLiteral("a"));
    const Element b =
        parseDocumentTree(document(receitas(QByteArray(conta).replace("value=\"20.00\"", "value=\"25.00\""))),
                          QStringLiteral("b"));

    const QList<Difference> differences = compareTrees(a, b);

    ASSERT_EQ(differences.size(), 1);
    EXPECT_EQ(differences[0].valueA, QStringLiteral("20.00"));
    EXPECT_EQ(differences[0].valueB, QStringLiteral("25.00"));
    // The second periodicidade named "1" has repeat 1 and indexA 1, so both counts start at 0.
    EXPECT_EQ(differences[0].step(QStringLiteral("periodicidade"))->repeat, 1);
    EXPECT_EQ(differences[0].step(QStringLiteral("periodicidade"))->indexA, 1);

    QString tsv;
    QTextStream out(&tsv);
    writeComparisonTsv(Comparison{{}, {}, differences}, out);
    out.flush();
    EXPECT_TRUE(
        tsv.split(QLatin1Char('\n')).value(1).endsWith(QStringLiteral("\t20.00\t25.00\t5.00\t1\t1\t2")))
        << tsv.toStdString();
}

TEST(ComparisonReport, NamesBothDocumentsAndTellsEachDifferenceContaByConta) {
    const test::TempDir temp;
    temp.write(QStringLiteral("entidade-3/bimestre-1/lrfcapturacontas.xml"),
               document(receitas(kContas), "1"));
    temp.write(QStringLiteral("b/lrfcapturacontas.xml"),
               document(receitas(QByteArray(kContas)
                                     .replace("value=\"300.00\"", "value=\"1310.50\"")
                                     .replace("value=\"2000.00\"", "value=\"1500.00\""))));
    const Comparison comparison =
        compareDocuments(temp.file(QStringLiteral("entidade-3/bimestre-1")), temp.file(QStringLiteral("b")));
    QString text;
    QTextStream out(&text);
    writeComparisonText(comparison, out);
    out.flush();

    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(1),
              QStringLiteral("   entidade 3, bimestre 1, exercício não consta no documento, layout 4.3"));
    EXPECT_EQ(lines.value(3), QStringLiteral("   entidade não consta no documento, bimestre 2, exercício não "
                                             "consta no documento, layout 4.3"));
    // Each conta with differences gets one heading line with its full path, followed by one
    // indented line per differing figure.
    EXPECT_EQ(lines.value(4),
              QStringLiteral("Receitas / Realizada [id 1] / Correntes [valor 101, id 10] / ISS "
                             "[valor 1.2, id 101]"));
    // Figures in the text report use dots for thousands and a comma for decimals; valor_orcado
    // comes before valor_realizado under the same heading.
    EXPECT_EQ(lines.value(5),
              QStringLiteral("   periodicidade 1, valor_orcado: A 2.000,00  B 1.500,00  diferença -500,00"));
    EXPECT_EQ(
        lines.value(6),
        QStringLiteral("   periodicidade 1, valor_realizado: A 300,00  B 1.310,50  diferença 1.010,50"));
    EXPECT_EQ(lines.value(7), QStringLiteral("2 figuras diferentes."));

    QString tsv;
    QTextStream tsvOut(&tsv);
    writeComparisonTsv(comparison, tsvOut);
    tsvOut.flush();
    const QStringList rows = tsv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A header plus one row per difference; rows[2] is the second difference, the valor_realizado
    // change, written with plain figures.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2],
              QStringLiteral("diferente\tReceitas\tRealizada\t1\tCorrentes\t101\t10\tISS\t1.2\t101\t1\t"
                             "valor_realizado\t300.00\t1310.50\t1010.50\t1\t1\t1"));
}

TEST(CompareErrors, NamesTheDocumentThatCannotBeCompared) {
    const test::TempDir temp;
    const QString good = temp.write(QStringLiteral("good.xml"), document(receitas(kContas)));
    const QString other = temp.write(QStringLiteral("other.xml"), "<?xml version=\"1.0\"?><raiz/>");
    const QString broken = temp.write(QStringLiteral("broken.xml"), document(receitas(kContas)).left(120));
    // Covers a wrong root element, a truncated file and a missing path. Each must throw an Error
    // whose message contains that path, and reaching ADD_FAILURE means no exception was thrown.
    for (const QString& bad : {other, broken, temp.file(QStringLiteral("missing.xml"))}) {
        try {
            compareDocuments(good, bad);
            ADD_FAILURE() << "compared " << bad.toStdString();
        } catch (const Error& error) {
            EXPECT_TRUE(error.message().contains(bad)) << error.message().toStdString();
        }
    }
}

}  // namespace
}  // namespace lrf::compare
