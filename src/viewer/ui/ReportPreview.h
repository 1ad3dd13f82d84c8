#pragma once

#include <functional>

#include "viewer/ReportLayout.h"

class QWidget;

namespace lrf::viewer::ui {

// Shows a tipo's report to the user: (parent, what to print). Windows take one so that tests can
// look at the report in the preview's place.
using ReportPreview = std::function<void(QWidget*, const ReportContent&)>;

// The print preview of the workstation, maximised and modal: the report's pages on A4 landscape,
// from which the user prints on paper or saves a PDF through the print dialog.
void showReportPreview(QWidget* parent, const ReportContent& content);

}  // namespace lrf::viewer::ui
