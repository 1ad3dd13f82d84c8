#pragma once

#include <QString>

#include "viewer/ReportLayout.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace lrf::viewer {

// Text widths of the report's face on a device of the given resolution.
class DeviceTextMeasure : public TextMeasure {
public:
    explicit DeviceTextMeasure(const QPaintDevice& device);
    double width(const QString& text, const ReportFont& font) const override;
    double lineHeight(const ReportFont& font) const override;

private:
    const QPaintDevice& device_;
};

// Draws the report's pages on a paged device (printer, PDF) whose painter starts at the
// page's top left corner; a new page is started between pages.
void paintReport(const ReportPages& report, QPagedPaintDevice& device, QPainter& painter);

// Writes the tipo's report as a PDF file (A4 landscape). Throws lrf::Error when it cannot be
// written.
void writeReportPdf(const ReportContent& content, const QString& path);

// The tipo's report laid out for a device, measured with the device's fonts.
ReportPages layoutReportFor(const ReportContent& content, const QPaintDevice& device);

}  // namespace lrf::viewer
