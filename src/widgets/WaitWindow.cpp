/*
 * A small, frameless, semi-transparent tool window that says "Aguarde..." over a painted
 * background, with a thin progress gauge under the text. The gauge's range starts as 0 to 1, and
 * on each show it appears only if a caller has set a different maximum, so setMaximum has to come
 * before showing. advance steps the gauge by one and repaints at once. Each time the window is
 * shown it centres itself on its parent's screen, or on its own screen when it has no parent.
 */
#include "widgets/WaitWindow.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include "widgets/Artwork.h"

namespace lrf::widgets {

namespace {
constexpr int kGaugeHeight = 6;
}

WaitWindow::WaitWindow(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("WaitWindow"));
    // The window is shown without being activated, so the window being worked in keeps the
    // keyboard focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(260, 90);
    setWindowOpacity(220.0 / 255.0);
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("gauge"));
    gauge_->setTextVisible(false);
    gauge_->setRange(0, 1);
    gauge_->setValue(0);
    gauge_->setFixedHeight(kGaugeHeight);
    gauge_->setVisible(false);
    auto* text = new QLabel(QStringLiteral("Aguarde..."), this);
    text->setObjectName(QStringLiteral("waitText"));
    QFont font = text->font();
    font.setBold(true);
    font.setPixelSize(22);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    text->setPalette(palette);
    text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(text, 1);
    layout->addWidget(gauge_);
}

void WaitWindow::setMaximum(int maximum) {
    gauge_->setMaximum(maximum);
}
int WaitWindow::maximum() const {
    return gauge_->maximum();
}
void WaitWindow::setValue(int value) {
    gauge_->setValue(value);
}
int WaitWindow::value() const {
    return gauge_->value();
}

void WaitWindow::advance() {
    gauge_->setValue(gauge_->value() + 1);
    // repaint paints at once, where update would wait for the event loop, which may not run while
    // the work goes on.
    if (isVisible())
        repaint();
}

void WaitWindow::showGauge() {
    gauge_->setVisible(true);
}
bool WaitWindow::isGaugeVisible() const {
    return !gauge_->isHidden();
}

void WaitWindow::showNow() {
    show();
    repaint();
}

void WaitWindow::showEvent(QShowEvent* event) {
    // This overrides an earlier showGauge: a maximum still at 1 hides the gauge again, while a
    // maximum of 40, say, shows it.
    gauge_->setVisible(gauge_->maximum() != 1);
    centreOnScreen();
    QWidget::showEvent(event);
}

void WaitWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, waitBackground(size()));
}

void WaitWindow::centreOnScreen() {
    // With no screen the window stays where it is.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (!screen)
        return;
    // The window keeps its size; only its centre moves, to the centre of the screen's available
    // area.
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

}  // namespace lrf::widgets
