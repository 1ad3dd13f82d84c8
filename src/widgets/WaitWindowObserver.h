#pragma once

#include <QStringList>
#include <memory>

#include "common/RunObserver.h"

class QWidget;

namespace lrf::widgets {

class WaitWindow;

// The wait window with its gauge, driven by a long operation (chart load, classification, save):
// it appears at showNow() or at the first progress report of level 0, and goes with this object. keepAlive()
// lets the interface repaint and take clicks. Nothing cancels such an operation.
class WaitWindowObserver : public RunObserver {
public:
    explicit WaitWindowObserver(QWidget* parent);
    ~WaitWindowObserver() override;
    WaitWindowObserver(const WaitWindowObserver&) = delete;
    WaitWindowObserver& operator=(const WaitWindowObserver&) = delete;

    // Shows the wait window at once, its gauge still empty (work before the first progress step).
    void showNow();
    void setProgress(int level, int value, int maximum) override;
    void setStatus(int, const QString&) override {}
    void addLogRow(const QStringList&) override {}
    void keepAlive() override;
    bool takeCancelRequest() override { return false; }

private:
    QWidget* parent_;
    std::unique_ptr<WaitWindow> wait_;
};

}  // namespace lrf::widgets
