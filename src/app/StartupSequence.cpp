#include "app/StartupSequence.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QToolButton>
#include <exception>

#include "app/MainWindow.h"
#include "app/WaitWindow.h"
#include "common/Error.h"
#include "config/ProgramFiles.h"
#include "config/Settings.h"
#include "data/DataModule.h"
#include "db/Database.h"
#include "model/AccountModel.h"

namespace lrf {

WaitWindowObserver::WaitWindowObserver(QWidget* parent) : parent_(parent) {}

WaitWindowObserver::~WaitWindowObserver() = default;

WaitWindow* WaitWindowObserver::waitWindow() const {
    return wait_.get();
}

void WaitWindowObserver::setProgress(int level, int value, int maximum) {
    if (level != 0)
        return;
    if (!wait_) {
        wait_ = std::make_unique<WaitWindow>(parent_);
        wait_->showNow();
        wait_->showGauge();
    }
    // A maximum of 0 (not yet known) shows the gauge as busy.
    wait_->setMaximum(maximum);
    wait_->setValue(value);
}

void WaitWindowObserver::keepAlive() {
    QCoreApplication::processEvents();
}

StartupSequence::StartupSequence(TFrmPrincipalXMLRV& window, data::DataModule& dataModule,
                                 std::function<void()> quit, QObject* parent)
    : QObject(parent), window_(window), dataModule_(dataModule), quit_(std::move(quit)) {
    window_.setCaptureHost(dataModule_.settings().courtHost());
    connect(&window_, &TFrmPrincipalXMLRV::firstShown, this, &StartupSequence::run);
}

StartupSequence::Result StartupSequence::run() {
    try {
        result_ = steps();
    } catch (const Error& e) {
        result_ = stop(e.message());
    } catch (const std::exception& e) {
        result_ = stop(QString::fromLocal8Bit(e.what()));
    }
    return result_;
}

StartupSequence::Result StartupSequence::endProgram(const QString& caption, const QString& text,
                                                    MessageIcon icon) {
    window_.messages().inform(caption, text, icon);
    if (quit_)
        quit_();
    return Result::ProgramEnded;
}

StartupSequence::Result StartupSequence::stop(const QString& error) {
    window_.reportError(error);
    return Result::Stopped;
}

StartupSequence::Result StartupSequence::steps() {
    MessageSink& messages = window_.messages();

    try {
        dataModule_.openCurrent();
    } catch (const db::ClientLibraryMissing&) {
        return endProgram(data::kMissingClientLibraryCaption, data::kMissingClientLibraryMessage,
                          MessageIcon::Error);
    } catch (const std::exception&) {
        return endProgram(QStringLiteral("Erro"), kConnectionFailedMessage, MessageIcon::Error);
    }

    // The previous exercise's pension debt is typed in by hand only when its database is out of reach.
    QToolButton* debtButton = window_.navigationButton(QStringLiteral("btndivida"));
    debtButton->setEnabled(false);
    try {
        dataModule_.openPrevious();
    } catch (const std::exception&) {
        messages.inform(QStringLiteral("Erro"), kPreviousConnectionFailedMessage, MessageIcon::Error);
        debtButton->setEnabled(true);
    }

    const QString tableDefinitions = config::installationPath(dataModule_.settings(), QStringLiteral("TD"));
    if (!QFileInfo::exists(config::findFileIgnoringCase(tableDefinitions, kAccountModelFileName)))
        return endProgram(QStringLiteral("Atenção"), kAccountModelMissingMessage, MessageIcon::Warning);

    data::CommandDataset& aux = dataModule_.CdsAux();
    aux.openQuery(QStringLiteral("select mexer from cadcli"));
    window_.setExercise(aux.asText(QStringLiteral("MEXER")));

    // The wait window lives until the load's closing message has been answered.
    WaitWindowObserver gauge(&window_);
    data::ChartLoad chartLoad(dataModule_, messages, gauge);
    chartReport_ = chartLoad.run();
    return Result::Completed;
}

}  // namespace lrf
