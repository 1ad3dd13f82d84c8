#pragma once

#include <QString>
#include <array>

#include "generator/DocumentAssembly.h"

namespace lrf::cli {

// Progress of a run on standard error (only when it is a terminal), and Ctrl-C as the cancel
// request: the first Ctrl-C asks the run to stop at its next cancel check.
class ConsoleProgress : public generator::GenerationObserver {
public:
    ConsoleProgress();
    ~ConsoleProgress() override;

    void setProgress(int level, int value, int maximum) override;
    void setStatus(int level, const QString& text) override;
    void addLogRow(const QStringList&) override {}
    void keepAlive() override;
    bool takeCancelRequest() override;

    bool interrupted() const { return interrupted_; }

private:
    void draw();

    bool terminal_;
    bool interrupted_ = false;
    std::array<int, 2> cadastros_{};
    QString status_;
    qint64 lastDraw_ = 0;
};

}  // namespace lrf::cli
