#include "app/WindowRegistration.h"

#include "classify/ui/TFrmDespesa.h"
#include "classify/ui/TFrmEmpenho.h"
#include "classify/ui/TFrmReceita.h"
#include "classify/ui/TFrmRestosex.h"
#include "data/DataModule.h"
#include "generator/ui/TFrmGeraXML.h"
#include "manual/ui/ManualEntryWindows.h"
#include "viewer/ui/TFrmDados.h"

namespace lrf::app {

namespace {

// The factory of a window built on the host and the data module.
template <typename Window>
WindowFactory window(data::DataModule& dataModule) {
    data::DataModule* module = &dataModule;
    return [module](widgets::WindowHost& host) -> QWidget* { return new Window(host, *module); };
}

}  // namespace

NavigationTable programNavigation(data::DataModule& dataModule) {
    const QString xml = navigationGroups().at(0);
    const QString classification = navigationGroups().at(1);
    const QString manual = navigationGroups().at(2);
    data::DataModule* module = &dataModule;
    return {
        {xml, QString::fromLatin1(kCaptureModuleButton), QStringLiteral("Módulo Captura"), {}},
        {xml, QStringLiteral("Btndados"), QStringLiteral("Dados XML"),
         [module](widgets::WindowHost& host) -> QWidget* {
             return new viewer::ui::TFrmDados(host, *module);
         }},
        {xml, QStringLiteral("btngerador"), QStringLiteral("Gerador XML"),
         [module](widgets::WindowHost& host) -> QWidget* {
             return new generator::ui::TFrmGeraXML(host, *module);
         }},
        {classification, QStringLiteral("btnReceita"), QStringLiteral("Classif. Receita"),
         [module](widgets::WindowHost& host) -> QWidget* {
             return new classify::ui::TFrmReceita(host, *module);
         }},
        {classification, QStringLiteral("BtnDespesa"), QStringLiteral("Classif. Despesa"),
         [module](widgets::WindowHost& host) -> QWidget* {
             return new classify::ui::TFrmDespesa(host, *module);
         }},
        {classification, QStringLiteral("btnrestos"), QStringLiteral("Restos Exerc. Ant."),
         [module](widgets::WindowHost& host) -> QWidget* {
             return new classify::ui::TFrmEmpenho(host, *module);
         }},
        {classification, QStringLiteral("btnrestosatual"), QStringLiteral("Restos Exerc. Atual"),
         [module](widgets::WindowHost& host) -> QWidget* {
             return new classify::ui::TFrmRestosex(host, *module);
         }},
        {manual, QStringLiteral("BtnGarantia"), QStringLiteral("Garantias"),
         window<manual::ui::TFrmGarantia>(dataModule)},
        {manual, QStringLiteral("btnderivadas"), QStringLiteral("Derivadas da PPP"),
         window<manual::ui::TFrmPPP>(dataModule)},
        {manual, QStringLiteral("btnobrig"), QStringLiteral("Obrig. Financeiras"),
         window<manual::ui::TFrmObrig>(dataModule)},
        {manual, QStringLiteral("BTNRCL"), QStringLiteral("RCL 6 Últimos Bim."),
         window<manual::ui::TFrmRCL>(dataModule)},
        {manual, QStringLiteral("BTNAPORTES"), QStringLiteral("Aportes RPPS Ant."),
         window<manual::ui::TFrmAportes>(dataModule)},
        {manual, QString::fromLatin1(kPreviousDebtButton), QStringLiteral("Dívida Consol.Previd."),
         window<manual::ui::TFrmDivida>(dataModule)},
        {manual, QStringLiteral("BTNSAUDE"), QStringLiteral("Despesa Saúde"),
         window<manual::ui::TFrmDespesaSaude>(dataModule)},
    };
}

}  // namespace lrf::app
