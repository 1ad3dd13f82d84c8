#pragma once

#include <QDialog>
#include <functional>

#include "viewer/TipoChart.h"

class QChartView;
class QComboBox;
class QPrinter;
class QPushButton;

namespace lrf::widgets {
class WindowHost;
}  // namespace lrf::widgets

namespace lrf::viewer::ui {

// "Gráfico": the chosen tipo as a bar chart of one periodicidade (chosen in the dialog), the
// values in the Brazilian form in the tooltip of each bar, savable as PNG and printable.
class ChartDialog : public QDialog {
    Q_OBJECT
public:
    // Where "Salvar PNG…" writes (empty: the user gave up); tests put their own here.
    using PngChooser = std::function<QString(QWidget* parent)>;

    ChartDialog(widgets::WindowHost& host, const Tipo& tipo, const QString& title, QWidget* parent = nullptr);
    ~ChartDialog() override;

    void setPngChooser(PngChooser chooser) { pngChooser_ = std::move(chooser); }
    void showPeriodicidade(int periodicidade);
    const TipoChartData& data() const { return data_; }
    QChartView* chartView() const { return view_; }

    // Throws lrf::Error when the file cannot be written.
    void savePng(const QString& path) const;
    // The chart on one landscape page of the printer.
    void print(QPrinter& printer) const;

private:
    void saveChosen();
    void printChosen();
    void showBarToolTip(int figure, bool hovered, int bar);

    widgets::WindowHost& host_;
    Tipo tipo_;
    QString title_;
    TipoChartData data_;
    PngChooser pngChooser_;
    QComboBox* periodicidades_ = nullptr;
    QChartView* view_ = nullptr;
};

}  // namespace lrf::viewer::ui
