#include "viewer/ui/ReportPreview.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "viewer/report/ReportPainter.h"

namespace lrf::viewer::ui {

void showReportPreview(QWidget* parent, const ReportContent& content) {
    QPrinter printer(QPrinter::HighResolution);
    // The pages carry their own margins: the printer draws from the sheet's corner.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    printer.setFullPage(true);
    printer.setDocName(content.title);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("ReportPreview"));
    preview.setWindowTitle(content.title);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&content](QPrinter* target) {
        QPainter painter(target);
        paintReport(layoutReportFor(content, *target), *target, painter);
    });
    // Without a window manager maximising does nothing: the preview starts at the screen's size.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        preview.setGeometry(screen->availableGeometry());
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    preview.exec();
}

}  // namespace lrf::viewer::ui
