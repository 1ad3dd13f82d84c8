#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "common/RunObserver.h"
#include "data/ChartLoad.h"
#include "data/DataModule.h"

class QWidget;

namespace lrf {

namespace data {
class DataModule;
}

class TFrmPrincipalXMLRV;
class WaitWindow;

// Texts of the first showing.
using data::kConnectionFailedMessage;
inline const QString kPreviousConnectionFailedMessage = QStringLiteral(
    "Erro ao Conectar com a Base de Dados do Exercício Anterior!\rA Dívida Consolidada Previdenciária do "
    "Exercício Anterior deve ser digitada manualmente!!");
inline const QString kAccountModelMissingMessage = QStringLiteral(
    "O Arquivo \"ID_KARVO2009.XML\" não foi Encontrado, atualize o Definição de Tabelas!!!\r\rO Aplicativo "
    "será Finalizado...");

// The wait window with its gauge, driven by a long load: it appears at the first progress report
// and goes with this object. keepAlive() lets the interface repaint and take clicks.
class WaitWindowObserver : public RunObserver {
public:
    explicit WaitWindowObserver(QWidget* parent);
    ~WaitWindowObserver() override;
    WaitWindowObserver(const WaitWindowObserver&) = delete;
    WaitWindowObserver& operator=(const WaitWindowObserver&) = delete;

    void setProgress(int level, int value, int maximum) override;
    void setStatus(int, const QString&) override {}
    void addLogRow(const QStringList&) override {}
    void keepAlive() override;
    bool takeCancelRequest() override { return false; }

    WaitWindow* waitWindow() const;

private:
    QWidget* parent_;
    std::unique_ptr<WaitWindow> wait_;
};

// What the main window does when it first appears: attach the current exercise (the program ends
// without it), the previous one (without it the previous exercise's pension debt is typed in by
// hand: `btndivida` enabled), check the account model (the program ends without it), show the
// exercise, and bring the court's chart of accounts up to date.
class StartupSequence : public QObject {
    Q_OBJECT
public:
    enum class Result {
        NotRun,
        Completed,     // every step ran
        ProgramEnded,  // a fatal message was shown and the quit action called
        Stopped,       // an unexpected error was reported; the program goes on without the rest
    };

    // Runs at the window's firstShown(). quit ends the program (QCoreApplication::exit in the
    // desktop; tests record the call). The capture page's host comes from the settings.
    StartupSequence(TFrmPrincipalXMLRV& window, data::DataModule& dataModule, std::function<void()> quit,
                    QObject* parent = nullptr);

    Result run();
    Result result() const { return result_; }
    // The chart load's report (meaningful when the sequence got that far).
    const data::ChartLoadReport& chartReport() const { return chartReport_; }

private:
    Result endProgram(const QString& caption, const QString& text, MessageIcon icon);
    Result stop(const QString& error);
    Result steps();

    TFrmPrincipalXMLRV& window_;
    data::DataModule& dataModule_;
    std::function<void()> quit_;
    Result result_ = Result::NotRun;
    data::ChartLoadReport chartReport_;
};

}  // namespace lrf
