/*
 * Registers, by button name, the factories that build the windows the navigation buttons open, and
 * builds the placeholder window those buttons show until their real window exists.
 * standardChildWindows walks a fixed table of button, class name and caption. For each row it
 * registers a factory that holds the class name and caption and ignores the main window it
 * receives. Each call of such a factory builds a fresh placeholder.
 */
#include "app/ChildWindowRegistry.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace lrf {

void ChildWindowRegistry::add(const QString& buttonName, ChildWindowFactory factory) {
    // QHash::insert replaces the value of a key already present, so a second add for the same
    // button name overrides the first.
    factories_.insert(buttonName, std::move(factory));
}

QWidget* createPlaceholderWindow(const QString& className, const QString& caption) {
    // Created without a parent, so the caller owns the widget until the main window hands it to
    // its MDI area.
    auto* window = new QWidget;
    window->setObjectName(className);
    window->setWindowTitle(caption);
    auto* layout = new QVBoxLayout(window);
    auto* title = new QLabel(caption, window);
    QFont font = title->font();
    // The caption is scaled to 1.6 times the label's point size and made bold: a 10-point font
    // becomes 16 points.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto* note = new QLabel(QStringLiteral("Esta janela estará disponível em breve."), window);
    note->setAlignment(Qt::AlignCenter);
    // Stretches of 1 above and 2 below split the free height 1:2, so the two labels sit a third of
    // the way down rather than centred.
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addStretch(2);
    return window;
}

ChildWindowRegistry standardChildWindows() {
    struct Planned {
        const char* button;
        const char* className;
        QString caption;
    };
    // Window captions as the windows will carry them.
    const Planned planned[] = {
        {"Btndados", "TFrmDados", QStringLiteral("Visualização do XML")},
        {"btngerador", "TFrmGeraXML", QStringLiteral("Gerador XML")},
        {"btnReceita", "TFrmReceita", QStringLiteral("Classificação das Fichas de Receita")},
        {"BtnDespesa", "TFrmDespesa", QStringLiteral("Classificação das Fichas de Despesa")},
        {"btnrestos", "TFrmEmpenho", QStringLiteral("Classificação dos Restos à Pagar")},
        {"btnrestosatual", "TFrmRestosex", QStringLiteral("Frmrestosex")},
        {"BtnGarantia", "TFrmGarantia", QStringLiteral("Garantias e Contragarantias")},
        {"btnderivadas", "TFrmPPP", QStringLiteral("Despesas de Caráter Continuado Derivada da PPP")},
        {"btnobrig", "TFrmObrig", QStringLiteral("Obrigações Financeiras")},
        {"BTNRCL", "TFrmRCL", QStringLiteral("Receita Corrente Líquida dos Últimos 6 Bimestres")},
        {"BTNAPORTES", "TFrmAportes", QStringLiteral("Aportes do RPPS do Exercício Anterior")},
        {"btndivida", "TFrmDivida",
         QStringLiteral("Divida Consolidada Previdênciaria do Exercício Anterior")},
        {"BTNSAUDE", "TFrmDespesaSaude", QStringLiteral("Despesa Saúde")},
    };
    ChildWindowRegistry registry;
    for (const Planned& p : planned) {
        // Copies made now, so the lambda carries its own strings rather than referring to the
        // local table, which ends when this function returns.
        const QString className = QString::fromLatin1(p.className);
        const QString caption = p.caption;
        registry.add(QString::fromLatin1(p.button), [className, caption](TFrmPrincipalXMLRV&) {
            return createPlaceholderWindow(className, caption);
        });
    }
    return registry;
}

}  // namespace lrf
