/*
 * Draws the program's pictures with QPainter when they are asked for. Each function makes a pixmap
 * of the requested size, paints shapes and text in the court palette's colours, and returns the
 * pixmap or an icon made from it. The functions share no state. All but the wait background start
 * from a transparent pixmap, so anything outside the drawn shapes stays see-through.
 */
#include "widgets/Artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "widgets/Palette.h"

namespace lrf::widgets {

using palette::kCourtBlue;
using palette::kCourtBlueDark;
using palette::kCourtGold;

namespace {

// A new QPixmap's content is undefined, so it is filled with Qt::transparent before anything is
// drawn on it.
QPixmap transparentPixmap(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

// Every coordinate is a fraction of side, so the shield keeps its shape at any size. For example,
// side 64 puts the top corners at x 7.68 and 56.32, y 5.12, and the point at (32, 61.44).
QPixmap headerEmblem(int side) {
    QPixmap pixmap = transparentPixmap(QSize(side, side));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = side;
    QPainterPath shield;
    shield.moveTo(w * 0.12, w * 0.08);
    shield.lineTo(w * 0.88, w * 0.08);
    shield.lineTo(w * 0.88, w * 0.50);
    // The two cubic curves mirror each other about x = 0.5 and meet at the point (0.50, 0.96) at
    // the bottom.
    shield.cubicTo(w * 0.88, w * 0.76, w * 0.66, w * 0.88, w * 0.50, w * 0.96);
    shield.cubicTo(w * 0.34, w * 0.88, w * 0.12, w * 0.76, w * 0.12, w * 0.50);
    shield.closeSubpath();
    QLinearGradient fill(0, 0, 0, w);
    fill.setColorAt(0, kCourtBlue.lighter(125));
    fill.setColorAt(1, kCourtBlueDark);
    p.setBrush(fill);
    p.setPen(QPen(kCourtGold, w * 0.05));
    p.drawPath(shield);
    QFont font = p.font();
    font.setBold(true);
    // The letters are a quarter of the side but never below 8 pixels: side 20 gives 8, and side 64
    // gives 16.
    font.setPixelSize(qMax(8, side / 4));
    p.setFont(font);
    p.setPen(Qt::white);
    // The letters are centred in a band from 22% to 58% of the height, above the gold rule drawn
    // at 64%.
    p.drawText(QRectF(0, w * 0.22, w, w * 0.36), Qt::AlignCenter, QStringLiteral("TCE"));
    p.setPen(QPen(kCourtGold, w * 0.04));
    p.drawLine(QPointF(w * 0.30, w * 0.64), QPointF(w * 0.70, w * 0.64));
    return pixmap;
}

// The title sits on the upper part of the band and the subtitle under it; both sizes follow the
// height. For example, height 40 gives a 16-pixel title aligned to the bottom of a rectangle
// ending at y 23.2, and a 10-pixel subtitle starting at y 24.
QPixmap headerBanner(QSize size) {
    QPixmap pixmap = transparentPixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(QPointF(0, 0), size);
    QFont title = p.font();
    title.setBold(true);
    title.setPixelSize(qMax(10, size.height() * 2 / 5));
    p.setFont(title);
    p.setPen(kCourtBlueDark);
    p.drawText(r.adjusted(4, 0, 0, -r.height() * 0.42), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("Módulo Gerador XML"));
    QFont subtitle = p.font();
    subtitle.setBold(false);
    subtitle.setPixelSize(qMax(8, size.height() / 4));
    p.setFont(subtitle);
    p.setPen(kCourtBlue);
    p.drawText(r.adjusted(5, r.height() * 0.60, 0, 0), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("Lei de Responsabilidade Fiscal - TCE/RV"));
    return pixmap;
}

// No transparent fill is needed here, because the gradient fillRect below covers every pixel.
QPixmap waitBackground(QSize size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, size.width(), size.height());
    fill.setColorAt(0, kCourtBlue);
    fill.setColorAt(1, kCourtBlueDark);
    p.fillRect(pixmap.rect(), fill);
    // A soft gold arc, like a turning gauge, behind the text.
    p.setPen(
        QPen(QColor(kCourtGold.red(), kCourtGold.green(), kCourtGold.blue(), 110), size.height() * 0.08));
    const qreal d = size.height() * 0.62;
    // QPainter measures arc angles in sixteenths of a degree. The arc starts at 30° and runs 280°,
    // which leaves an 80° gap. Its circle is 62% of the height across, centred vertically and set
    // 8% of the width in from the left.
    p.drawArc(QRectF(size.width() * 0.08, (size.height() - d) / 2, d, d), 30 * 16, 280 * 16);
    return pixmap;
}

QIcon navigationIcon(NavigationPictogram pictogram, const QColor& tile) {
    const int side = 40;  // drawn large, shown at 20 or 24 pixels
    QPixmap pixmap = transparentPixmap(QSize(side, side));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, side);
    fill.setColorAt(0, tile.lighter(120));
    fill.setColorAt(1, tile.darker(115));
    p.setBrush(fill);
    p.setPen(Qt::NoPen);
    // The tile is inset by one pixel so its antialiased edge is not cut off at the pixmap's
    // border.
    p.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), 8, 8);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Each pictogram is drawn as white round-capped strokes with no fill, over the tile, and every
    // enum value has its own case.
    switch (pictogram) {
        case NavigationPictogram::Globe:
            p.drawEllipse(QRectF(9, 9, 22, 22));
            p.drawEllipse(QRectF(15, 9, 10, 22));
            p.drawLine(QPointF(9, 20), QPointF(31, 20));
            break;
        case NavigationPictogram::Table:
            p.drawRect(QRectF(8, 10, 24, 20));
            p.drawLine(QPointF(8, 16.5), QPointF(32, 16.5));
            p.drawLine(QPointF(8, 23), QPointF(32, 23));
            p.drawLine(QPointF(17, 10), QPointF(17, 30));
            break;
        case NavigationPictogram::Document: {
            QPainterPath page;
            page.moveTo(11, 7);
            page.lineTo(23, 7);
            page.lineTo(30, 14);
            page.lineTo(30, 33);
            page.lineTo(11, 33);
            page.closeSubpath();
            p.drawPath(page);
            p.drawLine(QPointF(23, 7), QPointF(23, 14));
            p.drawLine(QPointF(23, 14), QPointF(30, 14));
            p.drawLine(QPointF(15, 21), QPointF(26, 21));
            p.drawLine(QPointF(15, 27), QPointF(26, 27));
            break;
        }
        case NavigationPictogram::Checklist:
            // The three rows sit at y 12, 20 and 28, and each row is a tick followed by a line.
            for (int row = 0; row < 3; ++row) {
                const qreal y = 12 + row * 8;
                p.drawLine(QPointF(9, y), QPointF(11.5, y + 2.5));
                p.drawLine(QPointF(11.5, y + 2.5), QPointF(15, y - 2));
                p.drawLine(QPointF(19, y), QPointF(31, y));
            }
            break;
        case NavigationPictogram::Pencil:
            p.drawLine(QPointF(11, 29), QPointF(27, 13));
            p.drawLine(QPointF(14, 32), QPointF(30, 16));
            p.drawLine(QPointF(27, 13), QPointF(30, 16));
            p.drawLine(QPointF(11, 29), QPointF(9, 34));
            p.drawLine(QPointF(9, 34), QPointF(14, 32));
            break;
    }
    return QIcon(pixmap);
}

QIcon exitDoorIcon() {
    QPixmap pixmap = transparentPixmap(QSize(32, 32));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kCourtBlueDark, 2));
    p.setBrush(palette::kDoor);
    p.drawRect(QRectF(6, 4, 14, 24));
    p.setBrush(kCourtGold);
    p.drawEllipse(QPointF(16.5, 16), 1.5, 1.5);
    p.setPen(QPen(palette::kExitArrow, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(19, 16), QPointF(29, 16));
    p.drawLine(QPointF(25, 12), QPointF(29, 16));
    p.drawLine(QPointF(25, 20), QPointF(29, 16));
    return QIcon(pixmap);
}

// The radial gradient is centred at (13, 12), up and to the left of the circle's centre (16, 16),
// which gives the ball a highlight.
QIcon powerIcon() {
    QPixmap pixmap = transparentPixmap(QSize(32, 32));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient fill(QPointF(13, 12), 16);
    fill.setColorAt(0, palette::kPowerLight);
    fill.setColorAt(1, palette::kPowerShade);
    p.setBrush(fill);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 120° and runs 300° to 60°, leaving a 60° gap at the top for the vertical
    // bar drawn next.
    p.drawArc(QRectF(9, 9, 14, 14), 120 * 16, 300 * 16);
    p.drawLine(QPointF(16, 7), QPointF(16, 15));
    return QIcon(pixmap);
}

}  // namespace lrf::widgets
