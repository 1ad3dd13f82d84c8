/*
 * Checks the chart output of the `view` command. The fixture writes a one-tipo test document into
 * a temporary folder, and each test runs the command on it in-process through `runCommand`. Each
 * test then asserts the return code and the PNG left behind. The `view` helper always adds `--tipo
 * 0`, so a test that needs no tipo calls `runCommand` directly.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "../viewer/TestDocuments.h"
#include "TempDir.h"
#include "cli/Commands.h"

namespace lrf::cli {
namespace {

class ViewChartCommand : public ::testing::Test {
protected:
    ViewChartCommand() {
        // The single conta has valor_orcado in periodicidades 1 and 2, so a chart with
        // `--periodicidade 2` has a value to draw.
        test::writeTestDocument(
            folder.path(),
            {{QStringLiteral("Receitas"),
              {{QStringLiteral("Realizada"),
                QStringLiteral("1"),
                {{QStringLiteral("Correntes"),
                  QStringLiteral("101"),
                  QStringLiteral("5"),
                  {{QStringLiteral("IPTU"),
                    QStringLiteral("1.1"),
                    QStringLiteral("7"),
                    {{1, {{QStringLiteral("valor_orcado"), QStringLiteral("1000.00")}}},
                     {2, {{QStringLiteral("valor_orcado"), QStringLiteral("50.00")}}}}}}}}}}}});
    }
    // Prepends the document folder and `--tipo 0` to the given options and returns the command's
    // code, which the tests compare with kSuccess, kRefused or kFailure.
    int view(const QStringList& options) const {
        return runCommand(QStringList{QStringLiteral("view"), folder.path(), QStringLiteral("--tipo"),
                                      QStringLiteral("0")} +
                          options);
    }

    test::TempDir folder;
    test::TempDir out;
};

TEST_F(ViewChartCommand, WritesThePngOfTheRequestedSizeWithoutAScreen) {
    // One square size and one wide size, so width and height must be applied separately for both
    // checks to pass.
    for (const auto& [width, height] : {std::pair{200, 200}, std::pair{640, 400}}) {
        const QString png = out.file(QStringLiteral("tipo-%1.png").arg(width));
        ASSERT_EQ(view({QStringLiteral("--chart"), png, QStringLiteral("--width"), QString::number(width),
                        QStringLiteral("--height"), QString::number(height),
                        QStringLiteral("--periodicidade"), QStringLiteral("2")}),
                  kSuccess);
        const QImage image(png);
        ASSERT_EQ(image.size(), QSize(width, height));
        bool drawn = false;
        // Samples every second pixel in each direction and stops at the first one that is not
        // white; an all-white image leaves `drawn` false.
        for (int y = 0; y < height && !drawn; y += 2)
            for (int x = 0; x < width && !drawn; x += 2)
                drawn = image.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_TRUE(drawn);
    }
}

TEST_F(ViewChartCommand, RefusesWhatItCannotDraw) {
    const QString png = out.file(QStringLiteral("x.png"));
    // No `--tipo` was given, so there is nothing to chart and the call is refused.
    EXPECT_EQ(runCommand({QStringLiteral("view"), folder.path(), QStringLiteral("--chart"), png}), kRefused);
    EXPECT_EQ(
        view({QStringLiteral("--chart"), png, QStringLiteral("--pdf"), out.file(QStringLiteral("x.pdf"))}),
        kRefused);
    // 199 is refused while 200 succeeds in the test above, so 200 is the smallest width shown to
    // work.
    EXPECT_EQ(view({QStringLiteral("--chart"), png, QStringLiteral("--width"), QStringLiteral("199")}),
              kRefused);
    EXPECT_EQ(view({QStringLiteral("--chart"), png, QStringLiteral("--periodicidade"), QStringLiteral("3")}),
              kRefused);
    // None of the refused calls may leave the PNG behind.
    EXPECT_FALSE(QFileInfo::exists(png));
    // The options are valid, but the file cannot be written into a folder that does not exist, so
    // the code is kFailure rather than kRefused.
    EXPECT_EQ(view({QStringLiteral("--chart"), out.file(QStringLiteral("no/such/folder.png"))}), kFailure);
}

}  // namespace
}  // namespace lrf::cli
