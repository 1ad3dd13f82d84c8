#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace lrf::widgets {

// The small borderless "Aguarde..." window shown while a child window opens or a long load runs.
// It stays above the main window but never above a message box, which must take the user's click.
// Its gauge at the bottom edge shows only when its maximum is not 1 at the moment the window is
// shown (the initial maximum is 1), or after showGauge().
class WaitWindow : public QWidget {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* parent = nullptr);

    void setMaximum(int maximum);
    int maximum() const;
    void setValue(int value);
    int value() const;
    // Moves the gauge one step and lets the window repaint.
    void advance();
    void showGauge();
    bool isGaugeVisible() const;

    // Shows the window centred on the screen and paints it at once.
    void showNow();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void centreOnScreen();

    QProgressBar* gauge_;
};

}  // namespace lrf::widgets
