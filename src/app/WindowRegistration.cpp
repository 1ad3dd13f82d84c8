/*
 * Builds the program's navigation table: fourteen buttons in three groups, each bound to a factory
 * that creates its window on the host and the shared data module. The factories keep only the data
 * module's address and their extra arguments, so the data module must outlive the table, and each
 * call of a factory builds a new window.
 */
#include "app/WindowRegistration.h"

#include "classify/ui/CarriedCommitmentWindow.h"
#include "classify/ui/CurrentCommitmentWindow.h"
#include "classify/ui/ExpenseClassificationWindow.h"
#include "classify/ui/RevenueClassificationWindow.h"
#include "exercise/DataModule.h"
#include "generator/ui/GeneratorWindow.h"
#include "manual/ui/AnnexEditor.h"
#include "viewer/ui/ViewerWindow.h"

namespace lrf::app {

namespace {

// The factory of a window built on the host and the data module.
template <typename Window, typename... Arguments>
WindowFactory window(exercise::DataModule& dataModule, Arguments... arguments) {
    // The address, not a copy: every window the factory creates works on the same data module.
    exercise::DataModule* module = &dataModule;
    // Extra arguments are captured by value, so the annex kind stays fixed in each factory however
    // often it runs.
    return [module, arguments...](widgets::WindowHost& host) -> QWidget* {
        return new Window(host, *module, arguments...);
    };
}

// The manual-entry window of one annex: the annex editor over that annex's data file.
WindowFactory annexWindow(exercise::DataModule& dataModule, manual::ManualFileKind kind) {
    // Every annex button uses the same editor; only the file kind passed on differs.
    return window<manual::ui::AnnexEditor>(dataModule, kind);
}

}  // namespace

NavigationTable programNavigation(exercise::DataModule& dataModule) {
    // Captions taken by index from navigationGroups, so the buttons' groups match the display
    // order there.
    const QString xml = navigationGroups().at(0);
    const QString classification = navigationGroups().at(1);
    const QString manual = navigationGroups().at(2);
    // The capture button alone has an empty factory, since it opens the court's web page rather
    // than a child window; the previous-debt button is named by the shared constant that the
    // start-up enables or disables.
    return {
        {xml, QString::fromLatin1(kCaptureModuleButton), QStringLiteral("Módulo Captura"), {}},
        {xml, QStringLiteral("Btndados"), QStringLiteral("Dados XML"),
         window<viewer::ui::ViewerWindow>(dataModule)},
        {xml, QStringLiteral("btngerador"), QStringLiteral("Gerador XML"),
         window<generator::ui::GeneratorWindow>(dataModule)},
        {classification, QStringLiteral("btnReceita"), QStringLiteral("Classif. Receita"),
         window<classify::ui::RevenueClassificationWindow>(dataModule)},
        {classification, QStringLiteral("BtnDespesa"), QStringLiteral("Classif. Despesa"),
         window<classify::ui::ExpenseClassificationWindow>(dataModule)},
        {classification, QStringLiteral("btnrestos"), QStringLiteral("Restos Exerc. Ant."),
         window<classify::ui::CarriedCommitmentWindow>(dataModule)},
        {classification, QStringLiteral("btnrestosatual"), QStringLiteral("Restos Exerc. Atual"),
         window<classify::ui::CurrentCommitmentWindow>(dataModule)},
        {manual, QStringLiteral("BtnGarantia"), QStringLiteral("Garantias"),
         annexWindow(dataModule, manual::ManualFileKind::Guarantees)},
        {manual, QStringLiteral("btnderivadas"), QStringLiteral("Derivadas da PPP"),
         annexWindow(dataModule, manual::ManualFileKind::PublicPrivatePartnership)},
        {manual, QStringLiteral("btnobrig"), QStringLiteral("Obrig. Financeiras"),
         annexWindow(dataModule, manual::ManualFileKind::Obligations)},
        {manual, QStringLiteral("BTNRCL"), QStringLiteral("RCL 6 Últimos Bim."),
         annexWindow(dataModule, manual::ManualFileKind::NetRevenue)},
        {manual, QStringLiteral("BTNAPORTES"), QStringLiteral("Aportes RPPS Ant."),
         annexWindow(dataModule, manual::ManualFileKind::PreviousContributions)},
        {manual, QString::fromLatin1(kPreviousDebtButton), QStringLiteral("Dívida Consol.Previd."),
         annexWindow(dataModule, manual::ManualFileKind::PreviousDebt)},
        {manual, QStringLiteral("BTNSAUDE"), QStringLiteral("Despesa Saúde"),
         annexWindow(dataModule, manual::ManualFileKind::HealthExpense)},
    };
}

}  // namespace lrf::app
