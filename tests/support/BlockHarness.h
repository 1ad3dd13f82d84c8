#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "common/RunObserver.h"
#include "generator/BlockContext.h"
#include "generator/RunParameters.h"
#include "model/AccountModel.h"
#include "model/OutputDocument.h"
#include "model/UXML.h"

namespace lrf {
class FigureFamily;
namespace data {
class DataModule;
}
}  // namespace lrf

namespace lrf::test {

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
};

// Runs figure families on single contas exactly as the document frame hands them over, and
// shows what they wrote: the statements sent and the periodicidades of the conta.
class BlockHarness {
public:
    explicit BlockHarness(const TestInstallation& installation);
    ~BlockHarness();

    // Bimester 1 of 2009, every entity, unless a test changes it.
    RunParameters parameters;

    // Runs family on a new conta at place. Returns the periodicidades written, each as its
    // dados "name=value" joined by blanks, periodicidades joined by " | ".
    QString run(FigureFamily& family, const ContaPlace& place);
    // The statements the last run sent, in order.
    const QStringList& statements() const { return statements_; }
    // The elements of the last run (some blocks rewrite tipo and conta values).
    TXMLTipoType& tipo() const { return *tipo_; }
    TXMLContaType& conta() const { return *conta_; }
    // The periodicidade properties of the last run's periodicidades.
    QList<int> periodicidadeProperties() const;

    data::DataModule& dataModule() { return *dataModule_; }

private:
    const TestInstallation& installation_;
    std::unique_ptr<data::DataModule> dataModule_;
    SilentObserver observer_;
    OutputDocument document_;
    TXMLSistemaType* root_ = nullptr;
    ModelConta modelConta_;
    TXMLTipoType* tipo_ = nullptr;
    TXMLContaType* conta_ = nullptr;
    QStringList statements_;
};

// The periodicidades of a conta in the harness's compact form.
QString describePeriodicidades(const TXMLContaType& conta);

}  // namespace lrf::test
