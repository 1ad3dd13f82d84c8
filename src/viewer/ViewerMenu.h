#pragma once

#include <QList>
#include <QString>

#include "viewer/ViewerDocument.h"

namespace lrf::viewer {

// One item of the cascading menu: a cadastro holds its opcoes, an opcao its tipos; a tipo item
// carries its running index (0, 1, 2 … in menu order), -1 on the other levels.
struct MenuEntry {
    QString caption;
    int tipoIndex = -1;
    QList<MenuEntry> children;
};

// Where a tipo of the menu lies: record numbers, counted from 1, of its cadastro among the
// cadastros, of its opcao within that cadastro and of the tipo within that opcao.
struct TipoPosition {
    int cadastro = 0;
    int opcao = 0;
    int tipo = 0;

    bool operator==(const TipoPosition&) const = default;
};

struct ViewerMenu {
    QList<MenuEntry> cadastros;
    QList<TipoPosition> tipos;  // by running index
};

// The cadastro whose tipos are one function each, captioned with the subfunction and the kind
// of administration.
inline const QString kFunctionSubfunctionCadastro = QStringLiteral("Despesas por Função/Subfunção");

// "#00" of a record number: at least two digits.
QString recordNumberText(int recordNumber);
QString cadastroCaption(int recordNumber, const Cadastro& cadastro);
QString opcaoCaption(int recordNumber, const Opcao& opcao);
QString tipoCaption(const Cadastro& cadastro, const Tipo& tipo);

// The menu of the whole document, built in one pass in document order.
ViewerMenu buildMenu(const Sistema& sistema);

// The tipo at a position of the menu; throws lrf::Error when the document has no such tipo.
const Tipo& tipoAt(const Sistema& sistema, const TipoPosition& position);

}  // namespace lrf::viewer
