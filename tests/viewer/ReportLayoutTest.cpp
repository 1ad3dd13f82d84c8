/*
 * Tests layoutReport, which places a display table on pages of 297 by 210 as positioned texts,
 * lines, shades and images, measuring text with EstimatedTextMeasure. The cases cover the header
 * and footer repeated on each page, page numbering, margins, wrapping of long descriptions and
 * headings, and the title. The helpers list a page's texts in the order they were placed or find
 * one by its content. manyContas builds its data through buildDisplayTable, so the layout sees the
 * same columns the viewer shows.
 */
#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "viewer/DisplayTable.h"
#include "viewer/ReportLayout.h"

using namespace lrf;
using namespace lrf::viewer;

namespace {

QStringList pageTexts(const ReportPage& page) {
    QStringList texts;
    for (const ReportText& text : page.texts)
        texts.append(text.text);
    return texts;
}

// Records a failure when no text matches; otherwise returns the first match.
const ReportText& textOf(const ReportPage& page, const QString& content) {
    const auto found = std::find_if(page.texts.begin(), page.texts.end(),
                                    [&](const ReportText& t) { return t.text == content; });
    EXPECT_NE(found, page.texts.end()) << content.toStdString();
    return *found;
}

// A tipo of many contas with one figure each, enough for several pages.
DisplayTable manyContas(int count) {
    // Conta c gets the code "1.c", the id 1000+c and one figure, valor_realizado, of "c.25" in
    // period 1.
    Tipo tipo{QStringLiteral("Receitas"), QStringLiteral("101"), {}, {}};
    for (int c = 1; c <= count; ++c)
        tipo.contas.append(Conta{
            QStringLiteral("Conta %1").arg(c),
            QStringLiteral("1.%1").arg(c),
            QString::number(1000 + c),
            {{QStringLiteral("1"), {{QStringLiteral("valor_realizado"), QStringLiteral("%1.25").arg(c)}}}}});
    return buildDisplayTable(tipo);
}

// The logo is just the bytes "logo", compared on each page.
const ClientHeader kClient{QStringLiteral("Município de São João"), QStringLiteral("Praça da Matriz, 100"),
                           QStringLiteral("12.345.678/0001-90"), QByteArray("logo")};

TEST(ReportLayout, EveryPageHasTheHeaderTheFooterAndItsPosition) {
    const DisplayTable table = manyContas(80);
    // A fixed date and time, so their printed forms (day/month/year and hh:mm:ss) can be matched
    // exactly.
    const ReportPages report =
        layoutReport({kClient, QStringLiteral("101 - Receitas"), &table.rows, table.extraReportFields,
                      QDateTime(QDate(2009, 4, 30), QTime(17, 5, 9))},
                     EstimatedTextMeasure());
    EXPECT_EQ(report.pageSize, QSizeF(297, 210));
    // Eighty one-line rows need more than one page.
    ASSERT_GE(report.pages.size(), 2);
    int rowsPrinted = 0;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        const ReportPage& page = report.pages[p];
        const QStringList texts = pageTexts(page);
        // The page number reads "page/total", e.g. "2/3" on the second of three pages; the total
        // is known only once the layout is finished.
        for (const QString& expected :
             {kClient.name, kClient.address, kClient.taxNumber, QStringLiteral("Página:"),
              QStringLiteral("%1/%2").arg(p + 1).arg(report.pages.size()), QStringLiteral("101 - Receitas"),
              QStringLiteral("Descrição"), QStringLiteral("Periodicidade"), QStringLiteral("Data:"),
              QStringLiteral("30/04/2009"), QStringLiteral("Hora:"), QStringLiteral("17:05:09"),
              kFooterCaption})
            EXPECT_TRUE(texts.contains(expected)) << "page " << p + 1 << ": " << expected.toStdString();
        ASSERT_EQ(page.images.size(), 1);
        EXPECT_EQ(page.images[0].bytes, QByteArray("logo"));
        EXPECT_EQ(page.shades.size(), 1);
        EXPECT_EQ(page.lines.size(), 3);  // two rules round the column headers, one over the footer
        // Everything stays inside the margins; detail rows stay above the footer's rule.
        const double footerRule = page.lines.last().from.y();
        for (const ReportText& text : page.texts) {
            // The 1e-9 tolerance absorbs floating-point rounding at the margins.
            EXPECT_GE(text.box.left(), kMargin - 1e-9);
            EXPECT_LE(text.box.right(), kPageWidth - kMargin + 1e-9);
            EXPECT_LE(text.box.bottom(), kPageHeight - kMargin + 1e-9);
            // Texts starting with "Conta " are the rows' names, counted once each; a total of 80
            // means no row is lost or printed twice across the pages.
            if (text.text.startsWith(QStringLiteral("Conta "))) {
                EXPECT_LE(text.box.bottom(), footerRule) << text.text.toStdString();
                ++rowsPrinted;
            }
        }
    }
    EXPECT_EQ(rowsPrinted, 80);
    // Rows keep their order across pages.
    EXPECT_LT(textOf(report.pages[0], QStringLiteral("Conta 1")).box.top(),
              textOf(report.pages[0], QStringLiteral("Conta 2")).box.top());
    EXPECT_TRUE(pageTexts(report.pages.last()).contains(QStringLiteral("Conta 80")));
}

TEST(ReportLayout, ANothingTableStillPrintsOnePageWithHeadersAndNoLogoWhenThereIsNone) {
    // Zero contas still give one page numbered "1/1", and no image because the client header has
    // no logo.
    const DisplayTable table = manyContas(0);
    const ReportPages report = layoutReport(
        {{}, QStringLiteral("T"), &table.rows, table.extraReportFields, {}}, EstimatedTextMeasure());
    ASSERT_EQ(report.pages.size(), 1);
    EXPECT_TRUE(report.pages[0].images.isEmpty());
    EXPECT_TRUE(pageTexts(report.pages[0]).contains(QStringLiteral("1/1")));
}

TEST(ReportLayout, LongDescriptionsWrapBetweenWordsAndTheRowGrows) {
    const QString longName = QStringLiteral(
        "Transferências de Recursos do Fundo de Manutenção e Desenvolvimento da Educação Básica e de "
        "Valorização "
        "dos Profissionais da Educação");
    Tipo tipo{QStringLiteral("T"), QStringLiteral("1"), {}, {}};
    // Eight copies of one figure give, by the rule for a figure named twice, one figure column and
    // an Outros column with the repeats.
    for (const QString& name : {longName, QStringLiteral("Seguinte")})
        tipo.contas.append(Conta{
            name,
            QStringLiteral("1"),
            QStringLiteral("2"),
            {{QStringLiteral("1"), QList<Dados>(8, {QStringLiteral("valor_x"), QStringLiteral("1.00")})}}});
    const DisplayTable table = buildDisplayTable(tipo);
    const EstimatedTextMeasure measure;
    const ReportPages report =
        layoutReport({{}, QStringLiteral("T"), &table.rows, table.extraReportFields, {}}, measure);
    const ReportPage& page = report.pages[0];
    QStringList pieces;
    double lastTop = 0;
    for (const ReportText& text : page.texts)
        if (text.font == ReportFont{8, false} && longName.contains(text.text) && text.text.size() > 3) {
            pieces.append(text.text);
            EXPECT_LE(measure.width(text.text, text.font), text.box.width() + 1e-9);
            lastTop = text.box.top();
        }
    ASSERT_GE(pieces.size(), 2);
    // Joined with blanks, the pieces give the name back, so the lines broke only at blanks and no
    // word was lost.
    EXPECT_EQ(pieces.join(QLatin1Char(' ')), longName);
    // The next row starts below the last line of the wrapped name, so the first row grew to hold
    // it.
    EXPECT_GT(textOf(page, QStringLiteral("Seguinte")).box.top(), lastTop);
}

TEST(ReportLayout, WrapBreaksAtBlanksAndUnderscoresAndCutsLongWords) {
    const EstimatedTextMeasure measure;
    const ReportFont font{8, false};
    // The estimated width of ten digits, so a line holds about ten characters: "abc def ghi jkl"
    // (15) breaks at a blank into "abc def" and "ghi jkl".
    const double tenCharacters = measure.width(QStringLiteral("0123456789"), font);
    EXPECT_EQ(wrapText(QStringLiteral("abc def ghi jkl"), tenCharacters, font, measure),
              (QStringList{"abc def", "ghi jkl"}));
    // An underscore stays at the end of its line. "naoprocessado" has no break and is wider than
    // the line, so it is cut after ten characters.
    EXPECT_EQ(wrapText(QStringLiteral("valor_naoprocessado_1"), tenCharacters, font, measure),
              (QStringList{"valor_", "naoprocess", "ado_1"}));
    // At 1.2 times the width, "realizado_2" (11 characters) fits whole.
    EXPECT_EQ(wrapText(QStringLiteral("valor_realizado_2"), tenCharacters * 1.2, font, measure),
              (QStringList{"valor_", "realizado_2"}));
    // Empty text gives one empty line, not an empty list.
    EXPECT_EQ(wrapText(QString(), tenCharacters, font, measure), QStringList{QString()});
}

// A figure's heading is broken between its words only: a word wider than its column makes the
// heading's font smaller instead of being cut.
TEST(ReportLayout, HeadingsAreNeverBrokenInsideAWord) {
    Tipo tipo{QStringLiteral("T"), QStringLiteral("1"), {}, {}};
    tipo.contas.append(Conta{QStringLiteral("Conta"),
                             QStringLiteral("1"),
                             QStringLiteral("2"),
                             {{QStringLiteral("1"),
                               {{QStringLiteral("valor_insuficienciafinanceira"), QStringLiteral("12000.00")},
                                {QStringLiteral("valor_naoprocessado"), QStringLiteral("5.5")}}}}});
    const DisplayTable table = buildDisplayTable(tipo);
    const ReportPages report = layoutReport(
        {{}, QStringLiteral("T"), &table.rows, table.extraReportFields, {}}, EstimatedTextMeasure());
    const ReportPage& page = report.pages[0];
    const QStringList headingWords = {QStringLiteral("Valor"), QStringLiteral("insuficienciafinanceira"),
                                      QStringLiteral("naoprocessado"), QStringLiteral("(1)")};
    int headingLines = 0;
    for (const ReportText& text : page.texts) {
        // Heading lines are bold, at most 7 points, with their top between 30 and 50. Each of
        // their words must be a whole heading word; any other word is part of a word that was cut.
        if (!text.font.bold || text.font.pointSize > 7 || text.box.top() < 30 || text.box.top() > 50)
            continue;
        for (const QString& word : text.text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (!headingWords.contains(word) && word != QStringLiteral("Descrição") &&
                word != QStringLiteral("ID") && word != QStringLiteral("Código") &&
                word != QStringLiteral("Periodicidade"))
                ADD_FAILURE() << "a word cut: " << text.text.toStdString();
        ++headingLines;
    }
    // More than six heading lines, so some headings took more than one line.
    EXPECT_GT(headingLines, 6);
    const ReportText& longWord = textOf(page, QStringLiteral("insuficienciafinanceira"));
    // The long word fits its box only at a size below 7 points.
    EXPECT_LT(longWord.font.pointSize, 7);
    EXPECT_LE(EstimatedTextMeasure().width(longWord.text, longWord.font), longWord.box.width() + 1e-9);
    // The amounts print in the Brazilian form: "12000.00" as "12.000,00" and "5.5" as "5,50".
    EXPECT_TRUE(pageTexts(page).contains(QStringLiteral("12.000,00")));
    EXPECT_TRUE(pageTexts(page).contains(QStringLiteral("5,50")));
}

TEST(ReportLayout, TheTitleIsTheCaptionWithoutAmpersands) {
    // Each ampersand is removed and nothing else: "&&" leaves no character, while the blanks
    // around it stay, giving two blanks.
    EXPECT_EQ(reportTitle(QStringLiteral("101 - Receitas & Outras && Mais")),
              QStringLiteral("101 - Receitas  Outras  Mais"));
}

}  // namespace
