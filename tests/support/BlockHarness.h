#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "common/RunObserver.h"
#include "generator/BlockContext.h"
#include "generator/RunParameters.h"
#include "model/AccountModel.h"
#include "model/DocumentElements.h"
#include "model/OutputDocument.h"

namespace lrf::generator {
class FigureFamily;
}  // namespace lrf::generator

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::test {

using namespace lrf::model;
using namespace lrf::generator;

class TestInstallation;

// Where one conta sits in the model, as a figure block sees it.
struct ContaPlace {
    QString cadastro;
    QString opcao;
    QString opcaoId;
    QString tipoName = QStringLiteral("Tipo");
    QString tipoValue;
    QString tipoId;
    ModelConta conta;

    // A conta named "Conta" with the given value and periodicidade, under a tipo of the given
    // value, in opcao of cadastro.
    static ContaPlace of(const QString& cadastro, const QString& opcao, const QString& contaValue,
                         const QString& tipoValue, const QString& periodicidade) {
        ContaPlace place;
        place.cadastro = cadastro;
        place.opcao = opcao;
        place.tipoValue = tipoValue;
        place.conta.name = QStringLiteral("Conta");
        place.conta.value = contaValue;
        place.conta.periodicidade = periodicidade;
        return place;
    }
};

// Runs figure families on single contas exactly as the document frame hands them over, and
// shows what they wrote: the statements sent and the periodicidades of the conta.
class BlockHarness {
public:
    explicit BlockHarness(const TestInstallation& installation);
    ~BlockHarness();

    // Bimester 1 of 2009, every entity, unless a test changes it.
    RunParameters parameters;
    // Who watches the runs (by default nobody: no cancel, no progress), and who hears of every
    // statement as it is sent, beside statements().
    void setObserver(RunObserver& observer) { observer_ = &observer; }
    void watchSilently() { observer_ = &silent_; }
    std::function<void(const QString&)> onStatement;
    // The run for one bimester of an exercise and one entity (0: every entity).
    void setPeriod(int bimester, int entity, const QString& year = QStringLiteral("2009"));

    // Runs family on a new conta at place. Returns the periodicidades written, each as its
    // dados "name=value" joined by blanks, periodicidades joined by " | ".
    QString run(FigureFamily& family, const ContaPlace& place);
    // The statements the last run sent, in order.
    const QStringList& statements() const { return statements_; }
    // The elements of the last run (some blocks rewrite tipo and conta values, or add tipos to
    // the opcao).
    OpcaoElement& opcao() const { return *opcao_; }
    TipoElement& tipo() const { return *tipo_; }
    ContaElement& conta() const { return *conta_; }
    // The periodicidade properties of the last run's periodicidades.
    QList<int> periodicidadeProperties() const;

    exercise::DataModule& dataModule() { return *dataModule_; }

private:
    const TestInstallation& installation_;
    std::unique_ptr<exercise::DataModule> dataModule_;
    SilentObserver silent_;
    RunObserver* observer_ = &silent_;
    OutputDocument document_;
    SistemaElement* root_ = nullptr;
    ModelConta modelConta_;
    OpcaoElement* opcao_ = nullptr;
    TipoElement* tipo_ = nullptr;
    ContaElement* conta_ = nullptr;
    QStringList statements_;
};

// The periodicidades of a conta in the harness's compact form.
QString describePeriodicidades(const ContaElement& conta);

}  // namespace lrf::test
