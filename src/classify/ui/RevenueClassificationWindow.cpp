#include "classify/ui/RevenueClassificationWindow.h"

#include <QHeaderView>
#include <QTableView>

#include "classify/RevenueClassification.h"

namespace lrf::classify::ui {

RevenueClassificationWindow::RevenueClassificationWindow(widgets::WindowHost& host,
                                                         exercise::DataModule& dataModule, QWidget* parent)
    : ClassificationFrame(host, dataModule, std::make_unique<RevenueClassification>(),
                          QStringLiteral("TFrmReceita"),
                          QStringLiteral("Classificação das Fichas de Receita"), parent) {
    const int widths[] = {60, 110, 75, 80, 50, 50, 70, 140, 110};
    for (int column = 0; column < int(std::size(widths)); ++column)
        grid()->setColumnWidth(column, widths[column]);
}

}  // namespace lrf::classify::ui
