#pragma once

#include "classify/ui/ClassificationFrame.h"

namespace lrf::classify::ui {

// "Classificação das Fichas de Receita": the revenue allocations (`CdsRecdis`).
class RevenueClassificationWindow : public ClassificationFrame {
    Q_OBJECT
public:
    RevenueClassificationWindow(widgets::WindowHost& host, exercise::DataModule& dataModule,
                                QWidget* parent = nullptr);
};

}  // namespace lrf::classify::ui
