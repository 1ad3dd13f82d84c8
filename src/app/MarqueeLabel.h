#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

namespace lrf::app {

// A text that scrolls from right to left through its pane, over and over.
class MarqueeLabel : public QWidget {
    Q_OBJECT
public:
    explicit MarqueeLabel(const QString& text, QWidget* parent = nullptr);

    QString text() const { return text_; }
    // Left edge of the text inside the pane, in pixels; moves left at every step.
    int textPosition() const { return position_; }
    // One scrolling step (the timer calls it).
    void step();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QString text_;
    QTimer timer_;
    int position_ = 0;
};

}  // namespace lrf::app
