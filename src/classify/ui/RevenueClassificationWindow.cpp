#include "classify/ui/RevenueClassificationWindow.h"

#include "classify/RevenueClassification.h"

namespace lrf::classify::ui {

RevenueClassificationWindow::RevenueClassificationWindow(widgets::WindowHost& host,
                                                         exercise::DataModule& dataModule, QWidget* parent)
    : ClassificationFrame(host, dataModule, std::make_unique<RevenueClassification>(),
                          QStringLiteral("TFrmReceita"),
                          QStringLiteral("Classificação das Fichas de Receita"), parent) {
    freezeKeyColumns(1);  // "Ficha"
}

}  // namespace lrf::classify::ui
