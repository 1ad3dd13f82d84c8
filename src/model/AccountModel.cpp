/*
 * Turns a data packet, read from a file or from bytes, into an AccountModel. It walks the nested
 * levels from the root through cadastro, opcao, tipo and conta down to periodicidade. At each
 * level the needed fields are checked before any record is read, so a missing field raises an
 * error naming it even when the level has no records. Each level's records become a list in their
 * parent, in the packet's order; the root gives only its first record.
 */
#include "model/AccountModel.h"

#include "dataset/DataPacket.h"
#include "dataset/Dataset.h"

namespace lrf::model {
namespace {

// Field values are read by name without regard to case; a field the level lacks is an error
// that names it, so a damaged model never yields a silently empty document.
class LevelReader {
public:
    // Holds a reference, so it must not outlive the level it reads. Every read is taken at the
    // level's current record.
    explicit LevelReader(dataset::Dataset& level) : level_(level) {}
    QString text(const char* field) const { return level_.asText(QString::fromLatin1(field)); }
    dataset::Dataset& nested(const char* field) const { return level_.nested(QString::fromLatin1(field)); }
    void require(std::initializer_list<const char*> fields) const {
        for (const char* field : fields)
            level_.requireField(QString::fromLatin1(field));
    }

private:
    dataset::Dataset& level_;
};

template <typename Read>
void forEachRecord(dataset::Dataset& level, Read read) {
    // Moves the level's own cursor from the first record to the end, leaving it at eof. Each
    // record gets a fresh reader.
    for (level.first(); !level.eof(); level.next())
        read(LevelReader(level));
}

ModelConta readConta(const LevelReader& conta) {
    // periodicidade stays empty when the nested level has no records; otherwise it takes only the
    // first record's properties.
    ModelConta result{conta.text("name"), conta.text("value"), conta.text("id"), std::nullopt};
    dataset::Dataset& periodicidades = conta.nested("periodicidade");
    // Checked on the nested level opened for this conta, since tipo's check covers only the conta
    // level's own fields.
    periodicidades.requireField(QStringLiteral("properties"));
    periodicidades.first();
    if (!periodicidades.eof())
        result.periodicidade = periodicidades.asText(QStringLiteral("properties"));
    return result;
}

ModelTipo readTipo(const LevelReader& tipo) {
    ModelTipo result{tipo.text("name"), tipo.text("value"), tipo.text("id"), {}};
    dataset::Dataset& contas = tipo.nested("conta");
    LevelReader(contas).require({"name", "value", "id", "periodicidade"});
    forEachRecord(contas, [&](const LevelReader& conta) { result.contas.append(readConta(conta)); });
    return result;
}

ModelOpcao readOpcao(const LevelReader& opcao) {
    ModelOpcao result{opcao.text("name"), opcao.text("id"), {}};
    dataset::Dataset& tipos = opcao.nested("tipo");
    LevelReader(tipos).require({"name", "value", "id", "conta"});
    forEachRecord(tipos, [&](const LevelReader& tipo) { result.tipos.append(readTipo(tipo)); });
    return result;
}

ModelCadastro readCadastro(const LevelReader& cadastro) {
    ModelCadastro result{cadastro.text("name"), {}};
    dataset::Dataset& opcoes = cadastro.nested("opcao");
    LevelReader(opcoes).require({"name", "id", "tipo"});
    forEachRecord(opcoes, [&](const LevelReader& opcao) { result.opcoes.append(readOpcao(opcao)); });
    return result;
}

}  // namespace

namespace {

AccountModel accountModelOf(dataset::Dataset& root) {
    const LevelReader reader(root);
    // Checked before first(), so a root without records still fails on a missing field instead of
    // yielding an empty model.
    reader.require({"name", "properties", "value", "version", "xsi", "cadastro"});
    root.first();
    AccountModel model{reader.text("name"),    reader.text("properties"), reader.text("value"),
                       reader.text("version"), reader.text("xsi"),        {}};
    dataset::Dataset& cadastros = reader.nested("cadastro");
    LevelReader(cadastros).require({"name", "opcao"});
    forEachRecord(cadastros,
                  [&](const LevelReader& cadastro) { model.cadastros.append(readCadastro(cadastro)); });
    return model;
}

}  // namespace

AccountModel readAccountModel(const QString& path) {
    // The file path and the byte form below share accountModelOf, so both are checked the same
    // way.
    dataset::Dataset root = dataset::loadDataPacket(path);
    return accountModelOf(root);
}

AccountModel parseAccountModel(const QByteArray& bytes, const QString& sourceName) {
    dataset::Dataset root = dataset::readDataPacket(bytes, sourceName);
    return accountModelOf(root);
}

}  // namespace lrf::model
