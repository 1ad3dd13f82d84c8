#pragma once

#include <QElapsedTimer>
#include <QIODevice>
#include <QString>

namespace lrf::cli {

// Standard error as the progress line and the messages share it. On a terminal the progress is
// one line that each frame replaces, and a message first clears it (or, once the counter has
// reached its end, leaves it as a line of its own), so that nothing is ever written onto it. In
// a log (stderr not a terminal) every line is a whole line with no control codes.
class Console {
public:
    // width: the terminal's columns; a frame longer than that would wrap and not be replaced.
    Console(QIODevice& device, bool terminal, int width = 80);

    // The process's standard error; a terminal when isatty says so.
    static Console& standardError();

    bool isTerminal() const { return terminal_; }
    // A line of its own.
    void printLine(const QString& text);
    // A progress frame: replaces the line on a terminal, a new line in a log. complete says that
    // the frame shows the counter at its end.
    void printProgress(const QString& text, bool complete);
    // Ends the progress line: a complete frame stays, an incomplete one is cleared.
    void closeProgress();

private:
    void write(const QString& text);

    QIODevice& device_;
    bool terminal_;
    int width_;
    bool lineShown_ = false;
    bool lineComplete_ = false;
};

// Elapsed time as "mm:ss" (hours, when there are, before them).
QString elapsedText(qint64 milliseconds);

}  // namespace lrf::cli
