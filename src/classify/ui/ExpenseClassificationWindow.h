#pragma once

#include "classify/ui/ClassificationFrame.h"

namespace lrf::classify::ui {

// "Classificação das Fichas de Despesa": the expense allocations (`CdsDesdis`).
class ExpenseClassificationWindow : public ClassificationFrame {
    Q_OBJECT
public:
    ExpenseClassificationWindow(widgets::WindowHost& host, exercise::DataModule& dataModule,
                                QWidget* parent = nullptr);
};

}  // namespace lrf::classify::ui
