#pragma once

#include "manual/ui/AnnexEditor.h"

namespace lrf::manual::ui {

// The seven manual-entry windows: each is the annex editor over its own data file.

// Net current revenue of the last six bimesters: one entity, every row shown, written at once.
class TFrmRCL : public AnnexEditor {
    Q_OBJECT
public:
    TFrmRCL(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent = nullptr);
};

class TFrmAportes : public AnnexEditor {
    Q_OBJECT
public:
    TFrmAportes(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent = nullptr);
};

class TFrmDivida : public AnnexEditor {
    Q_OBJECT
public:
    TFrmDivida(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent = nullptr);
};

class TFrmObrig : public AnnexEditor {
    Q_OBJECT
public:
    TFrmObrig(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent = nullptr);
};

// Health expenses by month: entity and month selectors, the grid's own colours, no double click.
class TFrmDespesaSaude : public AnnexEditor {
    Q_OBJECT
public:
    TFrmDespesaSaude(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent = nullptr);
};

class TFrmGarantia : public AnnexEditor {
    Q_OBJECT
public:
    TFrmGarantia(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent = nullptr);
};

// PPP amounts as text, one row per entity, every row shown, written at once.
class TFrmPPP : public AnnexEditor {
    Q_OBJECT
public:
    TFrmPPP(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent = nullptr);
};

}  // namespace lrf::manual::ui
