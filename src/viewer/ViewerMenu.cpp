/*
 * Builds the cascading menu and its captions from the parsed Sistema, and maps a menu choice back
 * to its tipo. buildMenu walks cadastros, opcoes and tipos in document order. Each tipo item gets
 * the next running index, and its 1-based position is appended to menu.tipos at that same index,
 * so a tipo item's tipoIndex selects its TipoPosition. tipoAt resolves such a position against a
 * document and throws when any of the three numbers is out of range.
 */
#include "viewer/ViewerMenu.h"

#include "common/Error.h"

namespace lrf::viewer {

QString recordNumberText(int recordNumber) {
    // Width 2 padded with '0': 7 gives "07", 12 stays "12", 123 is left at "123".
    return QStringLiteral("%1").arg(recordNumber, 2, 10, QLatin1Char('0'));
}

QString cadastroCaption(int recordNumber, const Cadastro& cadastro) {
    return recordNumberText(recordNumber) + QStringLiteral(" - ") + cadastro.name;
}

QString opcaoCaption(int recordNumber, const Opcao& opcao) {
    // E.g. record 3, opcao "Anexo" with id "A1" gives "03 - Anexo(A1)", with no space before the
    // parenthesis.
    return recordNumberText(recordNumber) + QStringLiteral(" - ") + opcao.name + QLatin1Char('(') + opcao.id +
           QLatin1Char(')');
}

QString tipoCaption(const Cadastro& cadastro, const Tipo& tipo) {
    // The cadastro is recognised by exact name; any other gives tipo value, " - ", tipo name.
    if (cadastro.name != kFunctionSubfunctionCadastro)
        return tipo.value + QStringLiteral(" - ") + tipo.name;
    // The function's tipo carries one conta: its subfunction and whether the modality is
    // intra-budgetary ("0" for direct administration).
    const Conta firstConta = tipo.contas.isEmpty() ? Conta{} : tipo.contas.first();
    const QString administration = firstConta.id == QLatin1String("0") ? QStringLiteral("Admin. Direta")
                                                                       : QStringLiteral("Admin. Indireta");
    // E.g. tipo value "04", conta value "122", conta id "0", name "Administração" gives "04122 -
    // Admin. Direta - Administração/Subfunção".
    return tipo.value + firstConta.value + QStringLiteral(" - ") + administration + QStringLiteral(" - ") +
           tipo.name + QStringLiteral("/Subfunção");
}

ViewerMenu buildMenu(const Sistema& sistema) {
    ViewerMenu menu;
    for (int c = 0; c < sistema.cadastros.size(); ++c) {
        const Cadastro& cadastro = sistema.cadastros[c];
        MenuEntry& cadastroEntry =
            menu.cadastros.emplace_back(MenuEntry{cadastroCaption(c + 1, cadastro), -1, {}});
        for (int o = 0; o < cadastro.opcoes.size(); ++o) {
            const Opcao& opcao = cadastro.opcoes[o];
            MenuEntry& opcaoEntry =
                cadastroEntry.children.emplace_back(MenuEntry{opcaoCaption(o + 1, opcao), -1, {}});
            for (int t = 0; t < opcao.tipos.size(); ++t) {
                opcaoEntry.children.append(MenuEntry{
                    tipoCaption(cadastro, opcao.tipos[t]), static_cast<int>(menu.tipos.size()), {}});
                menu.tipos.append({c + 1, o + 1, t + 1});
            }
        }
    }
    return menu;
}

const Tipo& tipoAt(const Sistema& sistema, const TipoPosition& position) {
    // Record numbers count from 1, so 0 and any number past the count are out of range.
    const auto inRange = [](int recordNumber, qsizetype count) {
        return recordNumber >= 1 && recordNumber <= count;
    };
    if (inRange(position.cadastro, sistema.cadastros.size())) {
        const Cadastro& cadastro = sistema.cadastros[position.cadastro - 1];
        if (inRange(position.opcao, cadastro.opcoes.size())) {
            const Opcao& opcao = cadastro.opcoes[position.opcao - 1];
            if (inRange(position.tipo, opcao.tipos.size()))
                return opcao.tipos[position.tipo - 1];
        }
    }
    // Reached when any of the three numbers is out of range, including the zeros of a default
    // TipoPosition.
    throw Error(QStringLiteral("O documento não tem o tipo %1/%2/%3.")
                    .arg(position.cadastro)
                    .arg(position.opcao)
                    .arg(position.tipo));
}

}  // namespace lrf::viewer
