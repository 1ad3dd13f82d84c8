#include "app/WindowRegistration.h"

#include "data/DataModule.h"
#include "generator/ui/TFrmGeraXML.h"
#include "viewer/ui/TFrmDados.h"

namespace lrf::app {

namespace {

// A window still to come: its placeholder with the caption the window will carry.
WindowFactory placeholder(const char* className, const QString& caption) {
    const QString name = QString::fromLatin1(className);
    return [name, caption](widgets::WindowHost&) { return createPlaceholderWindow(name, caption); };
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
         placeholder("TFrmReceita", QStringLiteral("Classificação das Fichas de Receita"))},
        {classification, QStringLiteral("BtnDespesa"), QStringLiteral("Classif. Despesa"),
         placeholder("TFrmDespesa", QStringLiteral("Classificação das Fichas de Despesa"))},
        {classification, QStringLiteral("btnrestos"), QStringLiteral("Restos Exerc. Ant."),
         placeholder("TFrmEmpenho", QStringLiteral("Classificação dos Restos à Pagar"))},
        {classification, QStringLiteral("btnrestosatual"), QStringLiteral("Restos Exerc. Atual"),
         placeholder("TFrmRestosex", QStringLiteral("Frmrestosex"))},
        {manual, QStringLiteral("BtnGarantia"), QStringLiteral("Garantias"),
         placeholder("TFrmGarantia", QStringLiteral("Garantias e Contragarantias"))},
        {manual, QStringLiteral("btnderivadas"), QStringLiteral("Derivadas da PPP"),
         placeholder("TFrmPPP", QStringLiteral("Despesas de Caráter Continuado Derivada da PPP"))},
        {manual, QStringLiteral("btnobrig"), QStringLiteral("Obrig. Financeiras"),
         placeholder("TFrmObrig", QStringLiteral("Obrigações Financeiras"))},
        {manual, QStringLiteral("BTNRCL"), QStringLiteral("RCL 6 Últimos Bim."),
         placeholder("TFrmRCL", QStringLiteral("Receita Corrente Líquida dos Últimos 6 Bimestres"))},
        {manual, QStringLiteral("BTNAPORTES"), QStringLiteral("Aportes RPPS Ant."),
         placeholder("TFrmAportes", QStringLiteral("Aportes do RPPS do Exercício Anterior"))},
        {manual, QString::fromLatin1(kPreviousDebtButton), QStringLiteral("Dívida Consol.Previd."),
         placeholder("TFrmDivida",
                     QStringLiteral("Divida Consolidada Previdênciaria do Exercício Anterior"))},
        {manual, QStringLiteral("BTNSAUDE"), QStringLiteral("Despesa Saúde"),
         placeholder("TFrmDespesaSaude", QStringLiteral("Despesa Saúde"))},
    };
}

}  // namespace lrf::app
