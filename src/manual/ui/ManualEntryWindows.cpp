/*
 * Gives each of the seven annex windows its class, and each constructor passes its file kind and
 * window traits to AnnexEditor. The two helpers hold the trait sets shared by several windows, and
 * the health window writes its own set inline.
 */
#include "manual/ui/ManualEntryWindows.h"

namespace lrf::manual::ui {

namespace {

// Selects one entity's rows; the file is written at the first "&Confirmar".
AnnexWindowTraits entityAnnex(ManualFileKind kind) {
    // The comment above reads these flags as: an entity selector, no month selector, row colours,
    // double-click edits, and no save when the file is built.
    return {kind, true, false, true, true, false};
}

// Shows every row and writes a newly built file at once.
AnnexWindowTraits wholeAnnex(ManualFileKind kind) {
    // Differs from entityAnnex in the first and last flags: no entity selector, so every row stays
    // in view, and a newly built file is saved at once.
    return {kind, false, false, true, true, true};
}

}  // namespace

// Net revenue and PPP use the whole-annex traits, and the four other single-entity annexes use
// entityAnnex.
TFrmRCL::TFrmRCL(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent)
    : AnnexEditor(host, dataModule, wholeAnnex(ManualFileKind::NetRevenue), parent) {}

TFrmAportes::TFrmAportes(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent)
    : AnnexEditor(host, dataModule, entityAnnex(ManualFileKind::PreviousContributions), parent) {}

TFrmDivida::TFrmDivida(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent)
    : AnnexEditor(host, dataModule, entityAnnex(ManualFileKind::PreviousDebt), parent) {}

TFrmObrig::TFrmObrig(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent)
    : AnnexEditor(host, dataModule, entityAnnex(ManualFileKind::Obligations), parent) {}

// The only window with a month selector, and it turns off the row colours and double-click edits
// that entityAnnex turns on.
TFrmDespesaSaude::TFrmDespesaSaude(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent)
    : AnnexEditor(host, dataModule, {ManualFileKind::HealthExpense, true, true, false, false, false},
                  parent) {}

TFrmGarantia::TFrmGarantia(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent)
    : AnnexEditor(host, dataModule, entityAnnex(ManualFileKind::Guarantees), parent) {}

TFrmPPP::TFrmPPP(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent)
    : AnnexEditor(host, dataModule, wholeAnnex(ManualFileKind::PublicPrivatePartnership), parent) {}

}  // namespace lrf::manual::ui
