/*
 * Shows one tipo as a bar chart for a chosen periodicidade. The constructor fills a combo box with
 * periodicidades 1..N, lays out the chart view and the buttons, and draws periodicidade 1 at once.
 * Each draw rebuilds data_ from the tipo and title, swaps a new chart into the view, and connects
 * every bar set's hover signal to a tooltip read from that same data_. Saving and printing both
 * render from data_ rather than from the on-screen chart, so they always follow the last
 * periodicidade drawn.
 */
#include "viewer/ui/ChartDialog.h"

#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "viewer/chart/TipoChartDrawing.h"
#include "widgets/ReportedAction.h"
#include "widgets/WindowHost.h"

namespace lrf::viewer::ui {

namespace {

// Passed to runReported as the failure text of the save action and the print action.
const QString kChartFailed = QStringLiteral("Erro ao Gravar o Gráfico!!!");
const QString kPrintFailed = QStringLiteral("Erro ao Imprimir o Gráfico!!!");
// Pixel size of the written PNG, independent of how large the view is on screen.
constexpr QSize kPngSize(1200, 700);

QString choosePngWithDialog(QWidget* parent) {
    QString path =
        QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar Gráfico"), QStringLiteral("grafico.png"),
                                     QStringLiteral("Imagem PNG (*.png)"));
    // An empty path (dialog cancelled) is returned unchanged. Otherwise ".png" is appended when
    // missing, compared without case: "grafico" becomes "grafico.png", while "G.PNG" stays as it
    // is.
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    return path;
}

}  // namespace

ChartDialog::ChartDialog(widgets::WindowHost& host, const Tipo& tipo, const QString& title, QWidget* parent)
    : QDialog(parent), host_(host), tipo_(tipo), title_(title), pngChooser_(choosePngWithDialog) {
    setObjectName(QStringLiteral("ChartDialog"));
    setWindowTitle(QStringLiteral("Gráfico - ") + title);
    periodicidades_ = new QComboBox(this);
    periodicidades_->setObjectName(QStringLiteral("cmbPeriodicidade"));
    // At least one item is offered even when periodicidadeCount gives 0 or less. Each item shows k
    // and stores k as its data, so a count of 3 gives items 1, 2 and 3 at indices 0, 1 and 2.
    for (int k = 1; k <= std::max(1, periodicidadeCount(tipo)); ++k)
        periodicidades_->addItem(QString::number(k), k);
    auto* periodLabel = new QLabel(QStringLiteral("Periodicidade"), this);
    periodLabel->setBuddy(periodicidades_);
    view_ = new QChartView(this);
    view_->setObjectName(QStringLiteral("chartView"));
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(900, 560);
    auto* save = new QPushButton(QStringLiteral("Salvar PNG…"), this);
    save->setObjectName(QStringLiteral("btnSalvarPng"));
    auto* print = new QPushButton(QStringLiteral("Imprimir"), this);
    print->setObjectName(QStringLiteral("btnImprimirGrafico"));
    auto* close = new QPushButton(QStringLiteral("Fecha&r"), this);
    close->setObjectName(QStringLiteral("btnFecharGrafico"));

    auto* top = new QHBoxLayout;
    top->addWidget(periodLabel);
    top->addWidget(periodicidades_);
    top->addStretch(1);
    top->addWidget(save);
    top->addWidget(print);
    top->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view_, 1);

    // Connected after the items are added, so filling the combo does not trigger a draw; the first
    // draw is the explicit call below.
    connect(periodicidades_, &QComboBox::currentIndexChanged, this,
            [this] { showPeriodicidade(periodicidades_->currentData().toInt()); });
    connect(save, &QPushButton::clicked, this, &ChartDialog::saveChosen);
    connect(print, &QPushButton::clicked, this, &ChartDialog::printChosen);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The combo already sits on its first item, which holds 1, so this draw moves no index.
    showPeriodicidade(1);
}

ChartDialog::~ChartDialog() = default;

void ChartDialog::showPeriodicidade(int periodicidade) {
    // data_ is rebuilt before the chart so that tooltips, savePng and print all read the
    // periodicidade now shown.
    data_ = buildTipoChart(tipo_, title_, periodicidade);
    QChart* previous = view_->chart();
    // QChartView takes ownership of the new chart but only releases the old one, so the previous
    // chart is deleted by hand after the swap; its bar-set connections go with it.
    view_->setChart(makeTipoChart(data_).release());
    delete previous;
    // Only the first series is used. value(0) yields null on a chart without series, and the loop
    // condition then makes no connections.
    const auto* series = static_cast<QHorizontalBarSeries*>(view_->chart()->series().value(0));
    // The bar set's index is captured as the figure; the bar index from the signal is mapped to
    // its group by groupOfBar.
    for (int figure = 0; series && figure < series->count(); ++figure)
        connect(series->barSets()[figure], &QBarSet::hovered, this,
                [this, figure](bool hovered, int bar) { showBarToolTip(figure, hovered, bar); });
    // Called from the combo's own signal, the values already agree and nothing happens. Called
    // from outside, the combo is moved to match, and that re-enters here once with equal values.
    if (periodicidades_->currentData().toInt() != periodicidade)
        periodicidades_->setCurrentIndex(periodicidades_->findData(periodicidade));
}

void ChartDialog::showBarToolTip(int figure, bool hovered, int bar) {
    if (hovered)
        QToolTip::showText(QCursor::pos(), barToolTip(data_, figure, groupOfBar(data_, bar)), view_);
    else
        QToolTip::hideText();
}

void ChartDialog::savePng(const QString& path) const {
    writeTipoChartPng(data_, path, kPngSize);
}

void ChartDialog::print(QPrinter& printer) const {
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(windowTitle());
    QPainter painter(&printer);
    // The chart is painted from data_ into the painter's whole viewport instead of being grabbed
    // from the view.
    paintTipoChart(data_, painter, QRectF(painter.viewport()));
}

void ChartDialog::saveChosen() {
    widgets::runReported(host_, kChartFailed, [this] {
        // savePng runs inside runReported, which is given kChartFailed for this action.
        const QString path = pngChooser_(this);
        if (!path.isEmpty())
            savePng(path);
    });
}

void ChartDialog::printChosen() {
    widgets::runReported(host_, kPrintFailed, [this] {
        QPrinter printer(QPrinter::HighResolution);
        // Landscape is set before the dialog opens so the dialog shows that orientation; print
        // sets it again for callers that skip this dialog.
        printer.setPageOrientation(QPageLayout::Landscape);
        QPrintDialog dialog(&printer, this);
        // Only an accepted dialog prints; a cancel does nothing.
        if (dialog.exec() == QDialog::Accepted)
            print(printer);
    });
}

}  // namespace lrf::viewer::ui
