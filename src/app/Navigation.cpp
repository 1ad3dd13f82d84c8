#include "app/Navigation.h"

namespace lrf {

const QStringList& navigationGroups() {
    static const QStringList groups{QStringLiteral("XML"), QStringLiteral("Classificação"),
                                    QStringLiteral("Lançamento Manual")};
    return groups;
}

const QList<NavigationButton>& navigationButtons() {
    static const QList<NavigationButton> buttons{
        {QStringLiteral("XML"), QStringLiteral("btnmodulo"), QStringLiteral("Módulo Captura")},
        {QStringLiteral("XML"), QStringLiteral("Btndados"), QStringLiteral("Dados XML")},
        {QStringLiteral("XML"), QStringLiteral("btngerador"), QStringLiteral("Gerador XML")},
        {QStringLiteral("Classificação"), QStringLiteral("btnReceita"), QStringLiteral("Classif. Receita")},
        {QStringLiteral("Classificação"), QStringLiteral("BtnDespesa"), QStringLiteral("Classif. Despesa")},
        {QStringLiteral("Classificação"), QStringLiteral("btnrestos"), QStringLiteral("Restos Exerc. Ant.")},
        {QStringLiteral("Classificação"), QStringLiteral("btnrestosatual"),
         QStringLiteral("Restos Exerc. Atual")},
        {QStringLiteral("Lançamento Manual"), QStringLiteral("BtnGarantia"), QStringLiteral("Garantias")},
        {QStringLiteral("Lançamento Manual"), QStringLiteral("btnderivadas"),
         QStringLiteral("Derivadas da PPP")},
        {QStringLiteral("Lançamento Manual"), QStringLiteral("btnobrig"),
         QStringLiteral("Obrig. Financeiras")},
        {QStringLiteral("Lançamento Manual"), QStringLiteral("BTNRCL"), QStringLiteral("RCL 6 Últimos Bim.")},
        {QStringLiteral("Lançamento Manual"), QStringLiteral("BTNAPORTES"),
         QStringLiteral("Aportes RPPS Ant.")},
        {QStringLiteral("Lançamento Manual"), QStringLiteral("btndivida"),
         QStringLiteral("Dívida Consol.Previd.")},
        {QStringLiteral("Lançamento Manual"), QStringLiteral("BTNSAUDE"), QStringLiteral("Despesa Saúde")},
    };
    return buttons;
}

}  // namespace lrf
