#pragma once

#include <QString>
#include <array>

#include "generator/DocumentAssembly.h"

namespace lrf::cli {

// Progress of a run on standard error (only when it is a terminal), and SIGINT (Ctrl-C) and
// SIGTERM as the cancel request while it lives: the run stops at its next cancel check (or in
// the file it is reading) and the command exits 130 or 143.
class ConsoleProgress : public generator::GenerationObserver {
public:
    ConsoleProgress();
    ~ConsoleProgress() override;

    void setProgress(int level, int value, int maximum) override;
    void setStatus(int level, const QString& text) override;
    void addLogRow(const QStringList&) override {}
    void keepAlive() override;
    bool takeCancelRequest() override;
    // A signal received and not yet taken (safe from any thread).
    bool cancelPending() const override;

    // A cancel check took a signal, or one arrived during the run.
    bool interrupted() const;
    // The exit status of an interrupted run: 130 for SIGINT, 143 for SIGTERM.
    int interruptedStatus() const;

private:
    void draw();

    bool terminal_;
    bool interrupted_ = false;
    std::array<int, 2> cadastros_{};
    QString status_;
    qint64 lastDraw_ = 0;
};

}  // namespace lrf::cli
