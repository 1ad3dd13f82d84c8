#include "app/Navigation.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace lrf::app {

const QStringList& navigationGroups() {
    static const QStringList groups{QStringLiteral("XML"), QStringLiteral("Classificação"),
                                    QStringLiteral("Lançamento Manual")};
    return groups;
}

QWidget* createPlaceholderWindow(const QString& className, const QString& caption) {
    auto* window = new QWidget;
    window->setObjectName(className);
    window->setWindowTitle(caption);
    auto* layout = new QVBoxLayout(window);
    auto* title = new QLabel(caption, window);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    auto* note = new QLabel(QStringLiteral("Esta janela estará disponível em breve."), window);
    note->setAlignment(Qt::AlignCenter);
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addStretch(2);
    return window;
}

}  // namespace lrf::app
