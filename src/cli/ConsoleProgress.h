#pragma once

#include <QElapsedTimer>
#include <QString>
#include <array>

#include "generator/DocumentAssembly.h"

namespace lrf::cli {

class Console;

// Progress of a long operation (generation, sample, classification, chart load) on the console:
// "[mm:ss] [item] [done/total] what", one updating line on a terminal, one plain line per block in a
// log (a new outer step, or a twentieth of the counter, and its end); nothing when quiet. SIGINT
// (Ctrl-C) and SIGTERM are the cancel request while it lives: the operation stops at its next
// cancel check (or in the file it is reading) and the command exits 130 or 143.
class ConsoleProgress : public generator::GenerationObserver {
public:
    explicit ConsoleProgress(Console& console, bool quiet = false);
    ~ConsoleProgress() override;
    ConsoleProgress(const ConsoleProgress&) = delete;
    ConsoleProgress& operator=(const ConsoleProgress&) = delete;

    void setProgress(int level, int value, int maximum) override;
    void setStatus(int level, const QString& text) override;
    void addLogRow(const QStringList&) override {}
    void keepAlive() override;
    bool takeCancelRequest() override;
    // A signal received and not yet taken (safe from any thread).
    bool cancelPending() const override;

    // The item of a list the operation is at, shown before the counter ("Documento 2 de 24
    // (entidade 0, bimestre 2)" in a batch); empty for none.
    void setItem(const QString& text) { item_ = text; }

    // A cancel check took a signal, or one arrived during the run.
    bool interrupted() const;
    // The exit status of an interrupted run: 130 for SIGINT, 143 for SIGTERM.
    int interruptedStatus() const;

private:
    enum class Change { None, Counter, Step };
    void update(Change change);
    QString frame() const;

    Console& console_;
    bool quiet_;
    bool interrupted_ = false;
    QElapsedTimer elapsed_;
    std::array<int, 2> counter_{};
    QString item_;
    QString step_;    // level 0: the cadastro, the database being created
    QString detail_;  // level 1 (terminal only)
    qint64 lastDraw_ = -1;
    int loggedTwentieth_ = -1;
};

}  // namespace lrf::cli
