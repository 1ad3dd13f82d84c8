/*
 * Creates the wait window on the first showNow() or level-0 progress report, then passes each
 * report's value and maximum to its gauge. The window lives as long as this object.
 */
#include "widgets/WaitWindowObserver.h"

#include <QCoreApplication>

#include "widgets/WaitWindow.h"

namespace lrf::widgets {

WaitWindowObserver::WaitWindowObserver(QWidget* parent) : parent_(parent) {}

WaitWindowObserver::~WaitWindowObserver() = default;

void WaitWindowObserver::showNow() {
    // A window already shown is kept, so repeated reports update one gauge.
    if (wait_)
        return;
    wait_ = std::make_unique<WaitWindow>(parent_);
    wait_->showNow();
    wait_->showGauge();
}

void WaitWindowObserver::setProgress(int level, int value, int maximum) {
    if (level != 0)
        return;
    showNow();
    // A maximum of 0 (not yet known) shows the gauge as busy.
    wait_->setMaximum(maximum);
    wait_->setValue(value);
}

void WaitWindowObserver::keepAlive() {
    QCoreApplication::processEvents();
}

}  // namespace lrf::widgets
