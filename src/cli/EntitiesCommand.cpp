/*
 * Lists the installation's entities for the `entities` command. run loads and checks the settings,
 * opens the current exercise's database, and prints a table. The first row is the consolidation
 * code 0, followed by each TABEMPRESA row that readEntities returns in code order.
 */
#include "cli/EntitiesCommand.h"

#include <QTextStream>

#include "cli/Commands.h"
#include "cli/Installation.h"
#include "cli/TextTable.h"
#include "exercise/DataModule.h"

namespace lrf::cli {

CommandSpec EntitiesCommand::spec() const {
    return {
        .name = QStringLiteral("entities"),
        .summary = QStringLiteral("Lista as entidades da instalação."),
        .description = QStringLiteral(
            "Lista as entidades cadastradas em TABEMPRESA: o código que generate --entity e classify "
            "--entity\n"
            "recebem, o nome, o tipo (TIPO; 2 é o legislativo) e a administração (ADM; D direta, as demais\n"
            "indireta). A entidade 0 não é cadastrada: é a consolidação de todas as entidades. Em um "
            "terminal a\n"
            "tabela sai alinhada; redirecionada, separada por tabulações."),
        .options = {iniOption()},
        .examples = {QStringLiteral("lrf entities --ini /tmp/vorn/Vorn.ini")},
    };
}

int EntitiesCommand::run(const CommandArguments& arguments) {
    const config::Settings settings = installationSettings(arguments);
    exercise::DataModule dataModule(settings);
    dataModule.openCurrent();
    TextTable table({QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Tipo"),
                     QStringLiteral("Administração")});
    // Code 0 is not a TABEMPRESA row, so it is added by hand before the rows read from the
    // database, with type and administration left empty.
    table.addRow({QStringLiteral("0"), QStringLiteral("(consolidação de todas as entidades)"), {}, {}});
    for (const EntityRecord& entity : readEntities(dataModule))
        table.addRow({QString::number(entity.code), entity.name, entity.type, entity.administration});
    // The flag picks the layout: aligned columns when standard output is a terminal, tab-separated
    // text when it is redirected.
    QTextStream(stdout) << table.text(standardOutputIsTerminal());
    return kSuccess;
}

}  // namespace lrf::cli
