#include "generator/DocumentAssembly.h"

#include "common/Messages.h"
#include "config/InstallationFiles.h"
#include "config/ProgramFiles.h"
#include "config/Settings.h"
#include "data/DataModule.h"
#include "generator/BlockContext.h"
#include "generator/FigureFamily.h"
#include "generator/ProcedureRowReuse.h"
#include "model/AccountModel.h"
#include "model/DocumentFile.h"
#include "model/OutputDocument.h"

namespace lrf::generator {
namespace {

enum Level { CadastroLevel = 0, OpcaoLevel = 1, TipoLevel = 2, ContaLevel = 3 };

FigureFamily* familyFor(const std::vector<std::unique_ptr<FigureFamily>>& families, const QString& cadastro) {
    for (const auto& family : families)
        if (family->cadastroTitles().contains(cadastro))
            return family.get();
    return nullptr;
}

// The walk over the model, level by level: each level appends its element, shows where the run
// stands, lets the window breathe, goes down, and checks for a cancel at every step.
struct ModelWalk {
    RunObserver& observer;
    BlockContext& context;
    const std::vector<std::unique_ptr<FigureFamily>>& families;
    FigureFamily* family = nullptr;

    void cadastros(model::TXMLSistemaType& root, const QList<model::ModelCadastro>& items) {
        observer.setProgress(CadastroLevel, 0, int(items.size()));
        int done = 0;
        for (const model::ModelCadastro& item : items) {
            observer.cancelCheck();
            model::TXMLCadastroType& cadastro = root.add();
            cadastro.setName(item.name);
            observer.setProgress(OpcaoLevel, 0, int(item.opcoes.size()));
            observer.setStatus(CadastroLevel, item.name);
            observer.keepAlive();
            family = familyFor(families, cadastro.name());
            opcoes(cadastro, item);
            observer.cancelCheck();
            observer.setProgress(CadastroLevel, ++done, int(items.size()));
            observer.keepAlive();
        }
    }

    void opcoes(model::TXMLCadastroType& cadastro, const model::ModelCadastro& parent) {
        int done = 0;
        for (const model::ModelOpcao& item : parent.opcoes) {
            observer.cancelCheck();
            model::TXMLOpcaoType& opcao = cadastro.add();
            opcao.setName(item.name);
            opcao.setId(item.id);
            observer.setStatus(OpcaoLevel, item.name);
            observer.setProgress(TipoLevel, 0, int(item.tipos.size()));
            observer.keepAlive();
            tipos(cadastro, opcao, parent, item);
            observer.cancelCheck();
            observer.setProgress(OpcaoLevel, ++done, int(parent.opcoes.size()));
            observer.keepAlive();
        }
    }

    void tipos(model::TXMLCadastroType& cadastro, model::TXMLOpcaoType& opcao,
               const model::ModelCadastro& modelCadastro, const model::ModelOpcao& parent) {
        int done = 0;
        for (const model::ModelTipo& item : parent.tipos) {
            observer.cancelCheck();
            model::TXMLTipoType& tipo = opcao.add();
            tipo.setName(item.name);
            tipo.setValue(item.value);
            tipo.setId(item.id);
            observer.setStatus(TipoLevel, item.name);
            observer.setProgress(ContaLevel, 0, int(item.contas.size()));
            observer.keepAlive();
            int contasDone = 0;
            for (const model::ModelConta& modelConta : item.contas) {
                conta(cadastro, opcao, tipo, modelConta);
                observer.cancelCheck();
                observer.setProgress(ContaLevel, ++contasDone, int(item.contas.size()));
                observer.keepAlive();
                observer.addLogRow({modelCadastro.name, parent.name, item.name, modelConta.name});
            }
            observer.cancelCheck();
            observer.setProgress(TipoLevel, ++done, int(parent.tipos.size()));
            observer.keepAlive();
        }
    }

    void conta(model::TXMLCadastroType& cadastro, model::TXMLOpcaoType& opcao, model::TXMLTipoType& tipo,
               const model::ModelConta& item) {
        observer.cancelCheck();
        model::TXMLContaType& element = tipo.add();
        element.setName(item.name);
        element.setValue(item.value);
        element.setId(item.id);
        observer.setStatus(ContaLevel, item.name);
        observer.keepAlive();
        if (!family)
            return;
        context.enter(cadastro, opcao, tipo, element, item);
        family->computeConta(context);
    }
};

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
        messages_.inform(QStringLiteral("Atenção"), QStringLiteral("ERRO: ") + error.message(),
                         MessageIcon::Error);
    } catch (const std::exception& error) {
        messages_.inform(QStringLiteral("Atenção"),
                         QStringLiteral("ERRO: ") + QString::fromLocal8Bit(error.what()), MessageIcon::Error);
    }
    return false;
}

void DocumentAssembly::assemble(const RunParameters& parameters) {
    const config::Settings& settings = dataModule_.settings();
    const model::AccountModel model = model::readAccountModel(config::accountModelFile(settings));

    model::OutputDocument document;
    model::TXMLSistemaType& root = document.bindRoot<model::TXMLSistemaType>();
    const QString courtNamespace = settings.courtNamespace();
    root.setName(model.name);
    root.setProperties(model.properties);
    root.setValue(QString::number(parameters.bimester));
    root.setVersion(model.version);
    root.setXmlns(courtNamespace);
    root.setSchemaLocation(model.xsi, courtNamespace);

    BlockContext context(parameters, dataModule_, observer_, config::dataDirectory(settings));
    context.setStatementRecorder(recorder_);
    // Reused rows stand for the whole run only inside its one snapshot transaction.
    ProcedureRowReuse reuse([this](const QString& sql) { return dataModule_.Conexao().query(sql); });
    if (reuseProcedureRows_ && dataModule_.Conexao().inTransaction())
        context.setProcedureRowReuse(&reuse);

    ModelWalk walk{observer_, context, families_};
    walk.cadastros(root, model.cadastros);
    observer_.cancelCheck();

    observer_.restoreControls();
    observer_.cancelCheck();
    const QStringList lines = model::withoutEmptyDefaultNamespace(document.lines());
    observer_.cancelCheck();
    const QString path = model::documentFilePath(observer_.outputFolder(parameters.outputFolder));
    model::writeDocumentLines(lines, path);
    writtenFile_ = path;
}

}  // namespace lrf::generator
