/*
 * Scrolls one line of text across the widget from right to left: a timer that runs only while the
 * widget is shown calls step, which moves the text left, wraps it back to the right edge once it
 * has fully left, and repaints.
 */
#include "app/MarqueeLabel.h"

#include <QPainter>

namespace lrf::app {

namespace {
// Two pixels every 40 milliseconds make the text move 50 pixels a second.
constexpr int kStepPixels = 2;
constexpr int kStepMilliseconds = 40;
}  // namespace

MarqueeLabel::MarqueeLabel(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    timer_.setInterval(kStepMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &MarqueeLabel::step);
}

void MarqueeLabel::step() {
    position_ -= kStepPixels;
    // Once the text has left on the left, it comes in again from the right edge.
    if (position_ + fontMetrics().horizontalAdvance(text_) < 0)
        position_ = width();
    update();
}

QSize MarqueeLabel::sizeHint() const {
    // Wide enough for the whole text plus 24 pixels; the minimum of 80 pixels lets a narrow pane
    // show only part of the text as it passes.
    return {fontMetrics().horizontalAdvance(text_) + 24, fontMetrics().height() + 4};
}

QSize MarqueeLabel::minimumSizeHint() const {
    return {80, fontMetrics().height() + 4};
}

void MarqueeLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // The rectangle starts at position_ and is as wide as the text, so a negative position draws
    // the text cut off at the left edge.
    p.drawText(QRect(position_, 0, fontMetrics().horizontalAdvance(text_) + 2, height()),
               Qt::AlignLeft | Qt::AlignVCenter, text_);
}

void MarqueeLabel::showEvent(QShowEvent* event) {
    timer_.start();
    QWidget::showEvent(event);
}

void MarqueeLabel::hideEvent(QHideEvent* event) {
    // Stopping while hidden keeps the timer from repainting a widget nobody sees.
    timer_.stop();
    QWidget::hideEvent(event);
}

}  // namespace lrf::app
