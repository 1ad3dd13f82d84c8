#include "classify/ui/ExpenseClassificationWindow.h"

#include <QTableView>

#include "classify/ExpenseClassification.h"

namespace lrf::classify::ui {

ExpenseClassificationWindow::ExpenseClassificationWindow(widgets::WindowHost& host,
                                                         exercise::DataModule& dataModule, QWidget* parent)
    : ClassificationFrame(host, dataModule, std::make_unique<ExpenseClassification>(),
                          QStringLiteral("TFrmDespesa"),
                          QStringLiteral("Classificação das Fichas de Despesa"), parent) {
    const int widths[] = {45, 35, 65, 165, 90, 45, 55, 40, 40, 65, 85, 95, 70};
    for (int column = 0; column < int(std::size(widths)); ++column)
        grid()->setColumnWidth(column, widths[column]);
}

}  // namespace lrf::classify::ui
