/*
 * Checks buildMenu's captions and running tipo indices on a hand-built Sistema, and checks that
 * tipoCaption treats the function/subfunction cadastro specially. The tipo helper builds a Tipo
 * with a fixed id "9" and, when a first conta value is given, one conta whose value and id feed
 * that special caption. twelveCadastros builds twelve ordinary cadastros and then overwrites the
 * fourth with kFunctionSubfunctionCadastro, which holds two opcoes and three tipos.
 */
#include <gtest/gtest.h>

#include "QStringPrinter.h"
#include "viewer/ViewerMenu.h"

using namespace lrf::viewer;

namespace {

// An empty firstContaValue leaves the tipo without contas, so a caption must then be built from
// the tipo alone.
Tipo tipo(const QString& name, const QString& value, const QString& firstContaValue = {},
          const QString& firstContaId = {}) {
    Tipo t{name, value, QStringLiteral("9"), {}};
    if (!firstContaValue.isEmpty())
        t.contas.append(Conta{QStringLiteral("SubFunção"), firstContaValue, firstContaId, {}});
    return t;
}

// Twelve cadastros; the fourth holds the functions, the others one opcao with one tipo.
Sistema twelveCadastros() {
    Sistema sistema;
    // Cadastro c gets opcao id c*10 and tipo value 100+c. For c = 1 the captions are "01 - Opção
    // 1(10)" and "101 - Tipo".
    for (int c = 1; c <= 12; ++c)
        sistema.cadastros.append(Cadastro{QStringLiteral("Cadastro %1").arg(c),
                                          {Opcao{QStringLiteral("Opção %1").arg(c),
                                                 QString::number(c * 10),
                                                 {tipo(QStringLiteral("Tipo"), QString::number(100 + c))}}}});
    // Replacing index 3 keeps twelve cadastros but gives the fourth three tipos, so the menu has
    // 11 + 3 = 14 tipos.
    sistema.cadastros[3] = Cadastro{
        kFunctionSubfunctionCadastro,
        {Opcao{QStringLiteral("Despesa por Função/Subfunção - Realizado"),
               QStringLiteral("25"),
               {tipo(QStringLiteral("Função"), QStringLiteral("10"), QStringLiteral("301"),
                     QStringLiteral("0")),
                tipo(QStringLiteral("Função"), QStringLiteral("10"), QStringLiteral("302"),
                     QStringLiteral("1"))}},
         Opcao{QStringLiteral("Despesa por Função/Subfunção - Orçado "),
               QStringLiteral("27"),
               {tipo(QStringLiteral("Função"), QStringLiteral("12"), QStringLiteral("361"), QString())}}}};
    return sistema;
}

TEST(ViewerMenu, CaptionsNumberEveryLevelAndIndexTheTiposInMenuOrder) {
    const ViewerMenu menu = buildMenu(twelveCadastros());
    ASSERT_EQ(menu.cadastros.size(), 12);
    // Cadastro captions carry the 1-based position padded to two digits, then the name.
    EXPECT_EQ(menu.cadastros[0].caption, QStringLiteral("01 - Cadastro 1"));
    EXPECT_EQ(menu.cadastros[8].caption, QStringLiteral("09 - Cadastro 9"));
    EXPECT_EQ(menu.cadastros[11].caption, QStringLiteral("12 - Cadastro 12"));
    EXPECT_EQ(menu.cadastros[0].children[0].caption, QStringLiteral("01 - Opção 1(10)"));
    // Tipo captions use the tipo's value, not its position.
    EXPECT_EQ(menu.cadastros[0].children[0].children[0].caption, QStringLiteral("101 - Tipo"));
    // Only tipo entries carry an index; cadastro and opcao entries hold -1.
    EXPECT_EQ(menu.cadastros[0].tipoIndex, -1);
    EXPECT_EQ(menu.cadastros[0].children[0].tipoIndex, -1);

    const MenuEntry& functions = menu.cadastros[3];
    EXPECT_EQ(functions.caption, QStringLiteral("04 - Despesas por Função/Subfunção"));
    EXPECT_EQ(functions.children[1].caption,
              QStringLiteral("02 - Despesa por Função/Subfunção - Orçado (27)"));
    // The tipo value and the first conta value are joined: "10" + "301" gives "10301". Conta id
    // "0" selects Admin. Direta and "1" selects Admin. Indireta.
    const QStringList expected = {QStringLiteral("10301 - Admin. Direta - Função/Subfunção"),
                                  QStringLiteral("10302 - Admin. Indireta - Função/Subfunção")};
    EXPECT_EQ(functions.children[0].children[0].caption, expected[0]);
    EXPECT_EQ(functions.children[0].children[1].caption, expected[1]);
    // An empty id is not "0".
    EXPECT_EQ(functions.children[1].children[0].caption,
              QStringLiteral("12361 - Admin. Indireta - Função/Subfunção"));

    // Running indices 0 … in menu order; each remembers its three record numbers.
    ASSERT_EQ(menu.tipos.size(), 14);
    // Cadastros 1 to 3 take indices 0, 1 and 2, so the fourth cadastro's tipos get 3, 4 and 5, and
    // cadastro 12 ends at 13.
    EXPECT_EQ(functions.children[0].children[0].tipoIndex, 3);
    EXPECT_EQ(functions.children[0].children[1].tipoIndex, 4);
    EXPECT_EQ(functions.children[1].children[0].tipoIndex, 5);
    EXPECT_EQ(menu.cadastros[11].children[0].children[0].tipoIndex, 13);
    // TipoPosition holds 1-based cadastro, opcao and tipo numbers. For example, index 4 is
    // cadastro 4, opcao 1, tipo 2.
    EXPECT_EQ(menu.tipos[0], (TipoPosition{1, 1, 1}));
    EXPECT_EQ(menu.tipos[4], (TipoPosition{4, 1, 2}));
    EXPECT_EQ(menu.tipos[5], (TipoPosition{4, 2, 1}));
    EXPECT_EQ(menu.tipos[13], (TipoPosition{12, 1, 1}));
    // Positions are plain numbers, so a freshly built Sistema resolves them. Position 4, 2, 1 is
    // the Orçado tipo, whose value is "12".
    EXPECT_EQ(tipoAt(twelveCadastros(), menu.tipos[5]).value, QStringLiteral("12"));
}

TEST(ViewerMenu, OnlyTheExactFunctionCadastroTakesTheSubfunctionCaption) {
    // A trailing space makes the name differ from kFunctionSubfunctionCadastro, so the ordinary
    // "value - name" caption is used.
    const Cadastro similar{QStringLiteral("Despesas por Função/Subfunção "), {}};
    EXPECT_EQ(tipoCaption(similar, tipo(QStringLiteral("Função"), QStringLiteral("10"), QStringLiteral("301"),
                                        QStringLiteral("0"))),
              QStringLiteral("10 - Função"));
    const Cadastro functions{kFunctionSubfunctionCadastro, {}};
    // With no conta, the caption uses the tipo value alone and reads Admin. Indireta, as an empty
    // id does.
    EXPECT_EQ(tipoCaption(functions, tipo(QStringLiteral("Função"), QStringLiteral("08"))),
              QStringLiteral("08 - Admin. Indireta - Função/Subfunção"));
}

}  // namespace
