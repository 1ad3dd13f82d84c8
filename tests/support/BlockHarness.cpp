/*
 * Runs a figure family on one conta built under a single document root, then reports what the
 * family wrote. The constructor opens the data module and sets a default period and output folder.
 * Each run adds a new cadastro, opcao, tipo and conta under the same root and points the member
 * pointers at them. It then enters a BlockContext on those elements, with a recorder that captures
 * every statement sent. Elements from earlier runs stay in the document, but only the last run's
 * elements are reachable through the accessors.
 */
#include "BlockHarness.h"

#include "TestInstallation.h"
#include "exercise/DataModule.h"
#include "generator/FigureFamily.h"

namespace lrf::test {

BlockHarness::BlockHarness(const TestInstallation& installation)
    : installation_(installation), dataModule_(installation.openDataModule()) {
    // Defaults to bimester 1 and entity 0, which means every entity.
    setPeriod(1, 0);
    parameters.outputFolder = installation.directory();
    // The root is bound once here, and every run adds its cadastro beneath it.
    root_ = &document_.bindRoot<SistemaElement>();
}

BlockHarness::~BlockHarness() = default;

void BlockHarness::setPeriod(int bimester, int entity, const QString& year) {
    parameters.bimester = bimester;
    // The two months of the period are derived from the bimester by RunParameters.
    parameters.firstMonth = RunParameters::firstMonthOf(bimester);
    parameters.secondMonth = RunParameters::secondMonthOf(bimester);
    parameters.exerciseYear = year;
    parameters.entityCode = entity;
}

QString BlockHarness::run(FigureFamily& family, const ContaPlace& place) {
    // A fresh cadastro is added on each run, so the elements of earlier runs remain while the
    // pointers move to the newest ones.
    CadastroElement& cadastro = root_->add();
    cadastro.setName(place.cadastro);
    opcao_ = &cadastro.add();
    OpcaoElement& opcao = *opcao_;
    opcao.setName(place.opcao);
    opcao.setId(place.opcaoId);
    tipo_ = &opcao.add();
    tipo_->setName(place.tipoName);
    tipo_->setValue(place.tipoValue);
    tipo_->setId(place.tipoId);
    conta_ = &tipo_->add();
    conta_->setName(place.conta.name);
    conta_->setValue(place.conta.value);
    conta_->setId(place.conta.id);
    modelConta_ = place.conta;

    // Cleared per run, so statements() holds only the last run's statements.
    statements_.clear();
    RunFiles files;  // a computation is a run of its own: files written before it are read
    BlockContext context(parameters, *dataModule_, *observer_, installation_.dataDirectory(), files);
    // Appends each statement in the order it is sent, then passes it to onStatement when one is
    // set.
    context.setStatementRecorder([this](const QString& sql) {
        statements_.append(sql);
        if (onStatement)
            onStatement(sql);
    });
    // The context is entered on the new elements and model conta before the family computes, so
    // the family's writes land on this conta.
    context.enter(cadastro, opcao, *tipo_, *conta_, modelConta_);
    family.computeConta(context);
    return describePeriodicidades(*conta_);
}

// Reads properties() from each periodicidade of the last run's conta, and so throws Error if any
// of them holds a non-integer value.
QList<int> BlockHarness::periodicidadeProperties() const {
    QList<int> result;
    for (int i = 0; i < conta_->count(); ++i)
        result.append(conta_->item(i).properties());
    return result;
}

// For example, a first periodicidade with dados 1=10 and 2=20 and an empty second one gives "1=10
// 2=20 | ".
QString describePeriodicidades(const ContaElement& conta) {
    QStringList periodicidades;
    for (int i = 0; i < conta.count(); ++i) {
        const PeriodicidadeElement& periodicidade = conta.item(i);
        QStringList dados;
        for (int j = 0; j < periodicidade.count(); ++j)
            dados.append(periodicidade.item(j).properties() + QLatin1Char('=') +
                         periodicidade.item(j).value());
        periodicidades.append(dados.join(QLatin1Char(' ')));
    }
    return periodicidades.join(QStringLiteral(" | "));
}

}  // namespace lrf::test
