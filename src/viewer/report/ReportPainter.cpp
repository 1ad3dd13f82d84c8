/*
 * Turns laid-out report pages, whose coordinates are in millimetres, into drawing on a device, and
 * measures text for that layout on the same device. DeviceTextMeasure and PagePainter both build
 * their fonts through deviceFont from the device's logical DPI, so the widths layoutReport
 * measures match what is drawn. writeReportPdf opens the file, sets up an A4 landscape PDF writer
 * at 600 dpi, lays the report out with that writer's measures, then paints each page, starting a
 * new page between them.
 */
#include "viewer/report/ReportPainter.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "common/Error.h"

namespace lrf::viewer {

namespace {

constexpr double kMillimetresPerInch = 25.4;
const QString kFaceName = QStringLiteral("Arial");

double pixelsPerMillimetre(const QPaintDevice& device) {
    // Only the horizontal DPI is used, and both axes are scaled by it; e.g. 600 dpi gives about
    // 23.62 pixels per millimetre.
    return device.logicalDpiX() / kMillimetresPerInch;
}

// The face at the font's size in the device's pixels, so that drawing needs no scaling.
QFont deviceFont(const ReportFont& font, const QPaintDevice& device) {
    QFont face(kFaceName);
    face.setStyleHint(QFont::SansSerif);
    face.setBold(font.bold);
    // Points are 1/72 inch: 9 pt at 600 dpi is 75 pixels; the size never drops below 1 pixel.
    face.setPixelSize(std::max(1, qRound(font.pointSize * device.logicalDpiY() / 72.0)));
    return face;
}

Qt::Alignment qtAlignment(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case TextAlignment::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case TextAlignment::Right:
            // Right falls through to the shared return, which also covers any value outside the
            // enum.
            break;
    }
    return Qt::AlignRight | Qt::AlignVCenter;
}

class PagePainter {
public:
    PagePainter(const QPaintDevice& device, QPainter& painter)
        : device_(device), painter_(painter), scale_(pixelsPerMillimetre(device)) {}

    void paint(const ReportPage& page) {
        // Drawing order sets the stacking: shades first, then images, lines, and text on top.
        for (const ReportShade& shade : page.shades)
            painter_.fillRect(toDevice(shade.box), QColor(shade.gray, shade.gray, shade.gray));
        for (const ReportImage& image : page.images)
            painter_.drawImage(toDevice(image.box), QImage::fromData(image.bytes));
        for (const ReportLine& line : page.lines) {
            // Line widths are in millimetres like the coordinates, and scaled the same way.
            painter_.setPen(QPen(Qt::black, line.width * scale_));
            painter_.drawLine(toDevice(line.from), toDevice(line.to));
        }
        // Text uses a plain black pen, whatever width the last line set.
        painter_.setPen(Qt::black);
        for (const ReportText& text : page.texts) {
            painter_.setFont(deviceFont(text.font, device_));
            const QRectF box = toDevice(text.box);
            painter_.save();
            // Clipping keeps text that overflows its box off its neighbours; save and restore drop
            // the clip before the next text.
            painter_.setClipRect(box);
            painter_.drawText(box, static_cast<int>(qtAlignment(text.alignment)), text.text);
            painter_.restore();
        }
    }

private:
    QRectF toDevice(const QRectF& box) const {
        return QRectF(box.x() * scale_, box.y() * scale_, box.width() * scale_, box.height() * scale_);
    }
    QPointF toDevice(const QPointF& point) const { return point * scale_; }

    const QPaintDevice& device_;
    QPainter& painter_;
    double scale_;
};

}  // namespace

DeviceTextMeasure::DeviceTextMeasure(const QPaintDevice& device) : device_(device) {}

double DeviceTextMeasure::width(const QString& text, const ReportFont& font) const {
    // Device pixels are divided back into millimetres, the unit the layout works in.
    return QFontMetricsF(deviceFont(font, device_)).horizontalAdvance(text) / pixelsPerMillimetre(device_);
}

double DeviceTextMeasure::lineHeight(const ReportFont& font) const {
    return QFontMetricsF(deviceFont(font, device_)).height() / pixelsPerMillimetre(device_);
}

void paintReport(const ReportPages& report, QPagedPaintDevice& device, QPainter& painter) {
    PagePainter pagePainter(device, painter);
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        // The device starts on its first page, so newPage is called only before the second and
        // later pages.
        if (p > 0)
            device.newPage();
        pagePainter.paint(report.pages[p]);
    }
}

ReportPages layoutReportFor(const ReportContent& content, const QPaintDevice& device) {
    return layoutReport(content, DeviceTextMeasure(device));
}

void writeReportPdf(const ReportContent& content, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(QFileInfo(path).absoluteFilePath(), file.errorString()));
    QPdfWriter writer(&file);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    // The resolution is set before layout so measuring and painting both use 600 dpi.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("LRF"));
    // The layout is measured on the writer itself, before the painter begins on it.
    const ReportPages report = layoutReportFor(content, writer);
    QPainter painter(&writer);
    paintReport(report, writer, painter);
    // Ending the painter finishes the PDF output while the writer and the file are still in scope.
    painter.end();
}

}  // namespace lrf::viewer
