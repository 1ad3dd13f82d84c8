/*
 * Builds the output document for one run. It loads the account model, makes every cadastro and
 * opcao element up front, then walks tipos and contas, adding their elements and letting the
 * matching figure family compute each conta through a BlockContext. With a second attachment, a
 * SecondCoreWalk runs the same ModelWalk::tipos on another thread for the opcoes its core takes,
 * and records their statements and traces so that the main walk replays them in single-core order.
 * After the walk, the document lines are written and writtenFile_ is set only once that write
 * returns.
 */
#include "generator/DocumentAssembly.h"

#include <optional>

#include "common/Messages.h"
#include "config/InstallationFiles.h"
#include "config/ProgramFiles.h"
#include "config/Settings.h"
#include "exercise/DataModule.h"
#include "generator/BlockContext.h"
#include "generator/FigureFamily.h"
#include "generator/reuse/SecondCore.h"
#include "generator/reuse/StatementReuse.h"
#include "model/AccountModel.h"
#include "model/DocumentFile.h"
#include "model/OutputDocument.h"

namespace lrf::generator {
namespace {

// Progress and status levels passed to the observer; the overall level, kOverallProgressLevel (4),
// lies past the conta level.
enum Level { CadastroLevel = 0, OpcaoLevel = 1, TipoLevel = 2, ContaLevel = 3 };

// Linear search in vector order: if two families list the same title, the first one wins. Null
// means the cadastro's contas still get their elements but no figures.
FigureFamily* familyFor(const std::vector<std::unique_ptr<FigureFamily>>& families, const QString& cadastro) {
    for (const auto& family : families)
        if (family->cadastroTitles().contains(cadastro))
            return family.get();
    return nullptr;
}

// Where an opcao of the model stands in the document. Every cadastro and opcao element is made
// before the walk, so that either attachment can fill an opcao while the other works.
struct OpcaoPlace {
    const model::ModelCadastro* modelCadastro;
    const model::ModelOpcao* modelOpcao;
    model::CadastroElement* cadastro;
    model::OpcaoElement* opcao;
};

// Places are indexed by unit, the opcao's position across all cadastros in model order. For
// example, cadastros with 2 and 3 opcoes give units 0 to 4, with the second cadastro's first opcao
// at unit 2. The pointers into items are valid only while the model that owns them lives.
std::vector<OpcaoPlace> documentSkeleton(model::SistemaElement& root,
                                         const QList<model::ModelCadastro>& items) {
    std::vector<OpcaoPlace> places;
    for (const model::ModelCadastro& item : items) {
        model::CadastroElement& cadastro = root.add();
        cadastro.setName(item.name);
        for (const model::ModelOpcao& modelOpcao : item.opcoes) {
            model::OpcaoElement& opcao = cadastro.add();
            opcao.setName(modelOpcao.name);
            opcao.setId(modelOpcao.id);
            places.push_back({&item, &modelOpcao, &cadastro, &opcao});
        }
    }
    return places;
}

// The walk over the model, level by level: each level shows where the run stands, lets the
// window breathe, goes down, and checks for a cancel at every step. With a second core, the
// opcoes it has taken are computed there and shown here when the walk reaches them.
struct ModelWalk {
    RunObserver& observer;
    BlockContext& context;
    const std::vector<std::unique_ptr<FigureFamily>>& families;
    SecondCore* second = nullptr;
    FigureFamily* family = nullptr;

    // Besides the cancel check, this rethrows a failure from the second core's thread, so that
    // failure ends the run as if it had happened on this thread.
    void check() {
        observer.cancelCheck();
        if (second)
            second->rethrowFailure();
    }

    // The model is counted once, up front, so the overall level has a fixed total of contas. The
    // log rows then tell each conta as it is written.
    void cadastros(const QList<model::ModelCadastro>& items, const std::vector<OpcaoPlace>& places) {
        int contas = 0;
        for (const model::ModelCadastro& cadastro : items)
            for (const model::ModelOpcao& opcao : cadastro.opcoes)
                for (const model::ModelTipo& tipo : opcao.tipos)
                    contas += int(tipo.contas.size());
        observer.setProgress(kOverallProgressLevel, 0, contas);
        observer.setProgress(CadastroLevel, 0, int(items.size()));
        int done = 0;
        int unit = 0;
        for (const model::ModelCadastro& item : items) {
            check();
            observer.setProgress(OpcaoLevel, 0, int(item.opcoes.size()));
            observer.setStatus(CadastroLevel, item.name);
            observer.keepAlive();
            opcoes(item, places, unit);
            check();
            observer.setProgress(CadastroLevel, ++done, int(items.size()));
            observer.keepAlive();
        }
    }

    // unit: the place of the cadastro's first opcao among all the model's opcoes; on return, of the next one.
    void opcoes(const model::ModelCadastro& parent, const std::vector<OpcaoPlace>& places, int& unit) {
        int done = 0;
        for (const model::ModelOpcao& item : parent.opcoes) {
            check();
            observer.setStatus(OpcaoLevel, item.name);
            observer.setProgress(TipoLevel, 0, int(item.tipos.size()));
            observer.keepAlive();
            // When take(unit) answers true, this thread computes the opcao. Otherwise replay shows
            // what the second core recorded for it, at the point where a single core would have.
            if (!second || second->take(unit))
                tipos(places[std::size_t(unit)]);
            else
                second->replay(unit, observer);
            // Unit advances for every opcao, whichever thread computed it, so it stays aligned
            // with places.
            ++unit;
            check();
            observer.setProgress(OpcaoLevel, ++done, int(parent.opcoes.size()));
            observer.keepAlive();
        }
    }

    void tipos(const OpcaoPlace& place) {
        // The family is chosen per opcao and read by conta(), so it must be set before any conta
        // of this opcao. The second core's ModelWalk keeps its own family field.
        family = familyFor(families, place.cadastro->name());
        const model::ModelOpcao& parent = *place.modelOpcao;
        int done = 0;
        for (const model::ModelTipo& item : parent.tipos) {
            check();
            model::TipoElement& tipo = place.opcao->add();
            tipo.setName(item.name);
            tipo.setValue(item.value);
            tipo.setId(item.id);
            observer.setStatus(TipoLevel, item.name);
            observer.setProgress(ContaLevel, 0, int(item.contas.size()));
            observer.keepAlive();
            int contasDone = 0;
            for (const model::ModelConta& modelConta : item.contas) {
                conta(*place.cadastro, *place.opcao, tipo, modelConta);
                check();
                observer.setProgress(ContaLevel, ++contasDone, int(item.contas.size()));
                observer.keepAlive();
                // The log row comes only after the conta's figures are computed.
                observer.addLogRow({place.modelCadastro->name, parent.name, item.name, modelConta.name});
            }
            check();
            observer.setProgress(TipoLevel, ++done, int(parent.tipos.size()));
            observer.keepAlive();
        }
    }

    void conta(model::CadastroElement& cadastro, model::OpcaoElement& opcao, model::TipoElement& tipo,
               const model::ModelConta& item) {
        check();
        model::ContaElement& element = tipo.add();
        element.setName(item.name);
        element.setValue(item.value);
        element.setId(item.id);
        observer.setStatus(ContaLevel, item.name);
        observer.keepAlive();
        // The conta element is added even without a family, so the document mirrors the model.
        if (!family)
            return;
        // The context must point at this conta's elements before the family appends periodicidades
        // to them.
        context.enter(cadastro, opcao, tipo, element, item);
        family->computeConta(context);
    }
};

// The figure blocks' side of one attachment: their context and the reuse of what it fetched.
struct AttachmentFigures {
    // Reuse answers its statements through this attachment's connection. It is enabled only inside
    // a transaction, and a reuse shared by the caller is preferred over this object's own.
    AttachmentFigures(const RunParameters& parameters, exercise::DataModule& dataModule,
                      RunObserver& observer, const QString& dataDirectory, RunFiles& files,
                      bool reuseStatements, StatementReuse* shared,
                      std::function<void(const QString&)> recorder)
        : context(parameters, dataModule, observer, dataDirectory, files),
          reuse([&dataModule](const QString& sql) { return dataModule.connection().query(sql); }) {
        context.setStatementRecorder(std::move(recorder));
        // Reused rows stand for the whole run only inside its one snapshot transaction.
        if (reuseStatements && dataModule.connection().inTransaction())
            context.setStatementReuse(shared ? shared : &reuse);
    }

    BlockContext context;
    StatementReuse reuse;
};

// The opcoes the second core takes, computed through the second attachment. Its statements reach
// the recorder and the trace when the walk reaches their opcao, in the order of a single core.
class SecondCoreWalk {
public:
    // Member order matters: core_ is built before figures_ and walk_, because both use
    // core_.observer(), and recorded() captures this to reach core_. Each trace call from the
    // second attachment is stored in the core, so it reaches the caller's trace at replay.
    SecondCoreWalk(const std::vector<OpcaoPlace>& places, const RunParameters& parameters,
                   const GenerationObserver& runObserver, exercise::DataModule& dataModule,
                   const exercise::DataModule::StatementTrace& trace, const QString& dataDirectory,
                   RunFiles& files, bool reuseStatements, StatementReuse* sharedReuse,
                   const std::function<void(const QString&)>& recorder,
                   const std::vector<std::unique_ptr<FigureFamily>>& families)
        : places_(places),
          dataModule_(dataModule),
          core_(int(places.size()), [&runObserver] { return runObserver.cancelPending(); }),
          figures_(parameters, dataModule, core_.observer(), dataDirectory, files, reuseStatements,
                   sharedReuse, recorded(recorder)),
          walk_{core_.observer(), figures_.context, families} {
        if (trace)
            dataModule_.setStatementTrace(
                [this, trace](config::ExerciseDatabase database, const QString& sql, qint64 nanoseconds) {
                    core_.record([=](RunObserver&) { trace(database, sql, nanoseconds); });
                });
    }
    // The core's thread is stopped first, then the trace hook that refers to this object is
    // removed.
    ~SecondCoreWalk() {
        core_.stop();
        dataModule_.setStatementTrace({});
    }
    SecondCoreWalk(const SecondCoreWalk&) = delete;
    SecondCoreWalk& operator=(const SecondCoreWalk&) = delete;

    SecondCore& core() { return core_; }
    void start() {
        // Each unit the core runs is walked on its thread through walk_, with the second
        // attachment's own context.
        core_.start([this](int unit) { walk_.tipos(places_[std::size_t(unit)]); });
    }

private:
    // An empty recorder stays empty, so the second context records nothing. Otherwise each
    // statement is stored in the core and passed on to the recorder at replay.
    std::function<void(const QString&)> recorded(const std::function<void(const QString&)>& recorder) {
        if (!recorder)
            return {};
        return [this, recorder](const QString& sql) {
            core_.record([recorder, sql](RunObserver&) { recorder(sql); });
        };
    }

    const std::vector<OpcaoPlace>& places_;
    exercise::DataModule& dataModule_;
    SecondCore core_;
    AttachmentFigures figures_;
    ModelWalk walk_;
};

}  // namespace

DocumentAssembly::DocumentAssembly(exercise::DataModule& dataModule, GenerationObserver& observer,
                                   MessageSink& messages)
    : dataModule_(dataModule), observer_(observer), messages_(messages), families_(figureFamilies()) {}

DocumentAssembly::~DocumentAssembly() = default;

void DocumentAssembly::setFamilies(std::vector<std::unique_ptr<FigureFamily>> families) {
    families_ = std::move(families);
}

void DocumentAssembly::setStatementRecorder(std::function<void(const QString&)> recorder) {
    recorder_ = std::move(recorder);
}

// Each run resets writtenFile_ and cancelled_. A cancel returns false with no message, while an
// Error or std::exception is reported through messages_ and also returns false.
bool DocumentAssembly::run(const RunParameters& parameters) {
    writtenFile_.clear();
    cancelled_ = false;
    try {
        assemble(parameters);
        return true;
    } catch (const Cancelled&) {
        cancelled_ = true;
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
    RunFiles ownFiles;
    // A batch passes shared files; otherwise ownFiles serves this call only.
    RunFiles& files = sharedFiles_ ? *sharedFiles_ : ownFiles;
    const model::AccountModel model = files.accountModel(config::accountModelFile(settings));

    model::OutputDocument document;
    model::SistemaElement& root = document.bindRoot<model::SistemaElement>();
    const QString courtNamespace = settings.courtNamespace();
    root.setName(model.name);
    root.setProperties(model.properties);
    root.setValue(QString::number(parameters.bimester));
    root.setVersion(model.version);
    root.setXmlns(courtNamespace);
    root.setSchemaLocation(model.xsi, courtNamespace);

    // The skeleton exists before the second core starts, so either thread can fill any opcao's
    // element while the other works.
    const std::vector<OpcaoPlace> places = documentSkeleton(root, model.cadastros);
    const QString dataDirectory = config::dataDirectory(settings);
    AttachmentFigures figures(parameters, dataModule_, observer_, dataDirectory, files, reuseStatements_,
                              sharedReuse_, recorder_);
    ModelWalk walk{observer_, figures.context, families_};
    // The second walk exists only with a second attachment. It is declared after figures and walk,
    // so it is destroyed, stopping its core, before them, including on an exception.
    std::optional<SecondCoreWalk> second;
    if (secondAttachment_) {
        second.emplace(places, parameters, observer_, *secondAttachment_, dataModule_.statementTrace(),
                       dataDirectory, files, reuseStatements_, sharedSecondReuse_, recorder_, families_);
        // The walk learns of the core before the core starts taking units.
        walk.second = &second->core();
        second->start();
    }
    walk.cadastros(model.cadastros, places);
    // Cancel checks between the final steps let a late cancel stop the run before the file is
    // written.
    observer_.cancelCheck();

    observer_.restoreControls();
    observer_.cancelCheck();
    // The lines are cleaned of empty default namespace declarations before writing.
    const QStringList lines = model::withoutEmptyDefaultNamespace(document.lines());
    observer_.cancelCheck();
    // The output folder is asked for now, because the user may change it during the run.
    const QString path = model::documentFilePath(observer_.outputFolder(parameters.outputFolder));
    model::writeDocumentLines(lines, path);
    writtenFile_ = path;
}

}  // namespace lrf::generator
