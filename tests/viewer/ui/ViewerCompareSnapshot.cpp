// Takes pictures of "Comparar com…" and "Gráfico" as a user sees them. Not a test: run it
// offscreen or on a virtual screen, e.g.
//   QT_QPA_PLATFORM=offscreen viewer_compare_snapshot /tmp/compare [TIPO]
// It builds a sample installation in a temporary folder, generates the documents of bimesters 1
// and 2 of entity 0, loads bimester 2 in the viewer, shows the tipo of the running index TIPO
// (default 0), compares it with bimester 1 and writes PREFIX-marks.png (the window with the
// marked grid), PREFIX-chart.png (the chart dialog) and PREFIX-report.pdf (the printed report
// with the marked cells shaded).
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/WindowRegistration.h"
#include "cli/Commands.h"
#include "cli/SampleInstallation.h"
#include "common/Error.h"
#include "common/Messages.h"
#include "config/Settings.h"
#include "exercise/DataModule.h"
#include "viewer/report/ReportPainter.h"
#include "viewer/ui/ChartDialog.h"
#include "viewer/ui/ViewerWindow.h"

namespace {

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

void save(QWidget* widget, const QString& path) {
    settle();
    if (!widget->grab().save(path))
        throw lrf::Error(QStringLiteral("could not write %1").arg(path));
    std::printf("picture: %s\n", qPrintable(path));
}

QString generated(const lrf::cli::SampleInstallation& installation, const QString& folder, int bimester) {
    QDir().mkpath(folder);
    if (lrf::cli::runCommand({QStringLiteral("generate"), QStringLiteral("--ini"), installation.iniFile,
                              QStringLiteral("--entity"), QStringLiteral("0"), QStringLiteral("--bimester"),
                              QString::number(bimester), QStringLiteral("--out"), folder}) !=
        lrf::cli::kSuccess)
        throw lrf::Error(QStringLiteral("bimester %1 was not generated").arg(bimester));
    return folder + QLatin1Char('/');
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: viewer_compare_snapshot PREFIX [TIPO]\n");
        return 2;
    }
    const QString prefix = QString::fromLocal8Bit(argv[1]);
    const int tipo = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    try {
        QTemporaryDir temp;
        const lrf::cli::SampleInstallation installation =
            lrf::cli::createSampleInstallation({temp.filePath(QStringLiteral("vorn")), 2009});
        const QString first = generated(installation, temp.filePath(QStringLiteral("bimestre-1")), 1);
        const QString second = generated(installation, temp.filePath(QStringLiteral("bimestre-2")), 2);
        lrf::exercise::DataModule dataModule{lrf::config::Settings(installation.iniFile)};
        dataModule.openCurrent();

        lrf::RecordingMessageSink messages;  // no modal boxes in the way of the pictures
        lrf::app::MainWindow mainWindow(messages, lrf::app::programNavigation(dataModule));
        mainWindow.resize(1366, 768);
        mainWindow.show();
        settle();
        auto* viewer = qobject_cast<lrf::viewer::ui::ViewerWindow*>(
            mainWindow.openChildWindow(QStringLiteral("Btndados")));
        if (!viewer)
            throw lrf::Error(QStringLiteral("the viewer window did not open"));
        QString chosen = second;
        viewer->setFolderChooser([&chosen](QWidget*, const QString&, const QString&) { return chosen; });
        viewer->findChild<QAbstractButton*>(QStringLiteral("EdtLocalButton"))->click();
        viewer->findChild<QAbstractButton*>(QStringLiteral("btnCarregar"))->click();
        viewer->showTipo(tipo);
        chosen = first;
        viewer->compareWith();
        save(&mainWindow, prefix + QStringLiteral("-marks.png"));

        viewer->setReportPreview([&prefix](QWidget*, const lrf::viewer::ReportContent& content) {
            lrf::viewer::writeReportPdf(content, prefix + QStringLiteral("-report.pdf"));
            std::printf("report: %s-report.pdf\n", qPrintable(prefix));
        });
        viewer->printTipo();

        viewer->showChart();
        settle();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<lrf::viewer::ui::ChartDialog*>(top)) {
                dialog->resize(1200, 760);
                save(dialog, prefix + QStringLiteral("-chart.png"));
                delete dialog;
            }
        for (const QString& text : messages.texts())
            std::printf("message: %s\n", qPrintable(text));
        delete viewer;
        return 0;
    } catch (const lrf::Error& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
}
