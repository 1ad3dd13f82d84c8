#include "classify/ui/TFrmDespesa.h"

#include <QTableView>

#include "classify/ExpenseClassification.h"

namespace lrf::classify::ui {

TFrmDespesa::TFrmDespesa(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent)
    : ClassificationFrame(host, dataModule, std::make_unique<ExpenseClassification>(),
                          QStringLiteral("TFrmDespesa"),
                          QStringLiteral("Classificação das Fichas de Despesa"), parent) {
    const int widths[] = {55, 40, 80, 170, 100, 55, 60, 45, 45, 70, 100, 120, 80};
    for (int column = 0; column < int(std::size(widths)); ++column)
        grid()->setColumnWidth(column, widths[column]);
}

}  // namespace lrf::classify::ui
