/*
 * Widget tests for the wait window and related pieces. They check its look, which maximums show
 * the gauge, and how setMaximum, setValue and advance drive the gauge. They also check that a
 * message box opened through QtMessageSink during a load sits above the wait window and takes the
 * click, and that Qt's own texts come out in Portuguese. processEvents is called before geometry
 * and visibility checks so pending show and layout events have been applied.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include "widgets/QtMessageSink.h"
#include "widgets/Translations.h"
#include "widgets/WaitWindow.h"

namespace lrf::widgets {
namespace {

TEST(WaitWindowTest, IsASmallBorderlessTranslucentWindowSayingAguarde) {
    WaitWindow wait;
    wait.showNow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(wait.isWindow());
    EXPECT_TRUE(wait.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Opacity is expected to be exactly 220 out of 255, about 0.86.
    EXPECT_DOUBLE_EQ(wait.windowOpacity(), 220.0 / 255.0);
    auto* text = wait.findChild<QLabel*>(QStringLiteral("waitText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Aguarde..."));
    EXPECT_TRUE(text->font().bold());
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_TRUE(text->isVisible());
    const QPoint screenCentre = wait.screen()->availableGeometry().center();
    // A Manhattan distance of up to 2 pixels from the centre of the available screen area absorbs
    // rounding when a size is odd.
    EXPECT_LE((wait.geometry().center() - screenCentre).manhattanLength(), 2);
}

TEST(WaitWindowTest, GaugeShowsOnlyWhenItsMaximumIsNotOne) {
    struct Case {
        const char* label;
        int maximumBeforeShow;  // 0: left at its initial value
        bool gaugeVisible;
    };
    // The initial maximum is 1 (checked in the next test), so the first two cases both hide the
    // gauge and only 1250 shows it.
    for (const Case& c : {Case{"initial maximum", 0, false}, Case{"maximum 1", 1, false},
                          Case{"maximum of a chart load", 1250, true}}) {
        SCOPED_TRACE(c.label);
        WaitWindow wait;
        if (c.maximumBeforeShow != 0)
            wait.setMaximum(c.maximumBeforeShow);
        wait.showNow();
        EXPECT_EQ(wait.isGaugeVisible(), c.gaugeVisible);
        EXPECT_EQ(wait.findChild<QProgressBar*>()->isVisible(), c.gaugeVisible);
    }
}

TEST(WaitWindowTest, ChartLoadDrivesTheGaugeAlongTheBottomEdge) {
    WaitWindow wait;
    EXPECT_EQ(wait.maximum(), 1);
    wait.showNow();
    wait.showGauge();
    wait.setMaximum(3);
    wait.setValue(0);
    // Two advance calls after setValue(0) are expected to give a value of 2, one step each.
    wait.advance();
    wait.advance();
    QCoreApplication::processEvents();
    auto* gauge = wait.findChild<QProgressBar*>();
    EXPECT_TRUE(gauge->isVisible());
    EXPECT_EQ(wait.value(), 2);
    EXPECT_EQ(gauge->value(), 2);
    EXPECT_EQ(gauge->maximum(), 3);
    // QRect::bottom() is y + height - 1, so this puts the gauge flush on the window's bottom edge.
    EXPECT_EQ(gauge->geometry().bottom(), wait.height() - 1);
    EXPECT_EQ(gauge->width(), wait.width());
    EXPECT_LE(gauge->height(), 8);
}

TEST(WaitWindowTest, AMessageBoxShownDuringALoadIsAboveItAndTakesTheClick) {
    QWidget owner;
    owner.show();
    WaitWindow wait(&owner);
    wait.showNow();
    // The wait window must not be stay-on-top, or it could cover a box opened during a load.
    EXPECT_FALSE(wait.windowFlags() & Qt::WindowStaysOnTopHint);
    QtMessageSink sink(&owner);
    bool boxOnTop = false;
    // A zero-delay timer fires inside the modal loop that sink.show starts. It finds the open box,
    // records whether it stays on top, and clicks Ok so show returns Answer::Ok.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        boxOnTop = box->windowFlags() & Qt::WindowStaysOnTopHint;
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(sink.show({QStringLiteral("OK"), QStringLiteral("Carregado"), MessageIcon::Information,
                         MessageButtons::Ok, Answer::Ok}),
              Answer::Ok);
    EXPECT_TRUE(boxOnTop);
}

TEST(Translations, QtsOwnTextsArePortuguese) {
    // The call must report success before the lookup below can expect a Portuguese text.
    ASSERT_TRUE(installPortugueseTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
}

}  // namespace
}  // namespace lrf::widgets
