#include "generator/DocumentAssembly.h"

#include "common/Messages.h"
#include "config/ProgramFiles.h"
#include "config/Settings.h"
#include "data/DataModule.h"
#include "generator/BlockContext.h"
#include "generator/FigureFamily.h"
#include "model/AccountModel.h"
#include "model/DocumentFile.h"
#include "model/OutputDocument.h"

namespace lrf {
namespace {

enum Level { CadastroLevel = 0, OpcaoLevel = 1, TipoLevel = 2, ContaLevel = 3 };

FigureFamily* familyFor(const std::vector<std::unique_ptr<FigureFamily>>& families, const QString& cadastro) {
    for (const auto& family : families)
        if (family->cadastroTitles().contains(cadastro)) return family.get();
    return nullptr;
}

}  // namespace

DocumentAssembly::DocumentAssembly(data::DataModule& dataModule, GenerationObserver& observer,
                                   MessageSink& messages)
    : dataModule_(dataModule), observer_(observer), messages_(messages), families_(figureFamilies()) {}

DocumentAssembly::~DocumentAssembly() = default;

void DocumentAssembly::setFamilies(std::vector<std::unique_ptr<FigureFamily>> families) {
    families_ = std::move(families);
}

void DocumentAssembly::setStatementRecorder(std::function<void(const QString&)> recorder) {
    recorder_ = std::move(recorder);
}

bool DocumentAssembly::run(const RunParameters& parameters) {
    writtenFile_.clear();
    try {
        assemble(parameters);
        return true;
    } catch (const Cancelled&) {
        return false;
    } catch (const Error& error) {
        messages_.inform(QStringLiteral("Atenção"), QStringLiteral("ERRO: ") + error.message(), MessageIcon::Error);
    } catch (const std::exception& error) {
        messages_.inform(QStringLiteral("Atenção"), QStringLiteral("ERRO: ") + QString::fromLocal8Bit(error.what()),
                         MessageIcon::Error);
    }
    return false;
}

void DocumentAssembly::assemble(const RunParameters& parameters) {
    const config::Settings& settings = dataModule_.settings();
    const QString tableDefinitions = config::installationPath(settings, QStringLiteral("TD"));
    const AccountModel model =
        readAccountModel(config::findFileIgnoringCase(tableDefinitions, kAccountModelFileName));

    OutputDocument document;
    TXMLSistemaType& root = document.bindRoot<TXMLSistemaType>();
    const QString courtNamespace = settings.courtNamespace();
    root.setName(model.name);
    root.setProperties(model.properties);
    root.setValue(QString::number(parameters.bimester));
    root.setVersion(model.version);
    root.setXmlns(courtNamespace);
    root.setSchemaLocation(model.xsi, courtNamespace);

    BlockContext context(parameters, dataModule_, observer_, config::installationPath(settings, QStringLiteral("D")));
    context.setStatementRecorder(recorder_);

    observer_.setProgress(CadastroLevel, 0, int(model.cadastros.size()));
    int cadastroDone = 0;
    for (const ModelCadastro& modelCadastro : model.cadastros) {
        observer_.cancelCheck();
        TXMLCadastroType& cadastro = root.add();
        cadastro.setName(modelCadastro.name);
        observer_.setProgress(OpcaoLevel, 0, int(modelCadastro.opcoes.size()));
        observer_.setStatus(CadastroLevel, modelCadastro.name);
        observer_.keepAlive();
        FigureFamily* family = familyFor(families_, cadastro.name());

        int opcaoDone = 0;
        for (const ModelOpcao& modelOpcao : modelCadastro.opcoes) {
            observer_.cancelCheck();
            TXMLOpcaoType& opcao = cadastro.add();
            opcao.setName(modelOpcao.name);
            opcao.setId(modelOpcao.id);
            observer_.setStatus(OpcaoLevel, modelOpcao.name);
            observer_.setProgress(TipoLevel, 0, int(modelOpcao.tipos.size()));
            observer_.keepAlive();

            int tipoDone = 0;
            for (const ModelTipo& modelTipo : modelOpcao.tipos) {
                observer_.cancelCheck();
                TXMLTipoType& tipo = opcao.add();
                tipo.setName(modelTipo.name);
                tipo.setValue(modelTipo.value);
                tipo.setId(modelTipo.id);
                observer_.setStatus(TipoLevel, modelTipo.name);
                observer_.setProgress(ContaLevel, 0, int(modelTipo.contas.size()));
                observer_.keepAlive();

                int contaDone = 0;
                for (const ModelConta& modelConta : modelTipo.contas) {
                    observer_.cancelCheck();
                    TXMLContaType& conta = tipo.add();
                    conta.setName(modelConta.name);
                    conta.setValue(modelConta.value);
                    conta.setId(modelConta.id);
                    observer_.setStatus(ContaLevel, modelConta.name);
                    observer_.keepAlive();
                    if (family) {
                        context.enter(cadastro, opcao, tipo, conta, modelConta);
                        family->computeConta(context);
                    }
                    observer_.cancelCheck();
                    observer_.setProgress(ContaLevel, ++contaDone, int(modelTipo.contas.size()));
                    observer_.keepAlive();
                    observer_.addLogRow({modelCadastro.name, modelOpcao.name, modelTipo.name, modelConta.name});
                }
                observer_.cancelCheck();
                observer_.setProgress(TipoLevel, ++tipoDone, int(modelOpcao.tipos.size()));
                observer_.keepAlive();
            }
            observer_.cancelCheck();
            observer_.setProgress(OpcaoLevel, ++opcaoDone, int(modelCadastro.opcoes.size()));
            observer_.keepAlive();
        }
        observer_.cancelCheck();
        observer_.setProgress(CadastroLevel, ++cadastroDone, int(model.cadastros.size()));
        observer_.keepAlive();
    }
    observer_.cancelCheck();

    observer_.restoreControls();
    observer_.cancelCheck();
    const QStringList lines = withoutEmptyDefaultNamespace(document.lines());
    observer_.cancelCheck();
    const QString path = documentFilePath(observer_.outputFolder(parameters.outputFolder));
    writeDocumentLines(lines, path);
    writtenFile_ = path;
}

}  // namespace lrf
