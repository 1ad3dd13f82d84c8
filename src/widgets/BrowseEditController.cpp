/*
 * Ties three buttons, the grid's double click and the window's close event to one editing flag.
 * setEditing is the single place where that flag becomes button states, the cancel caption, locked
 * controls and the model's editability. beginEdit, confirmEdit and cancelEdit move the flag around
 * the window's EditSteps callbacks. Clicks go through reported, which tells the user of a thrown
 * failure through the host, while direct calls let it propagate.
 */
#include "widgets/BrowseEditController.h"

#include <QEvent>
#include <QPushButton>
#include <QWidget>

#include "common/Messages.h"
#include "widgets/DatasetTableModel.h"
#include "widgets/EditGrid.h"
#include "widgets/ReportedAction.h"
#include "widgets/WindowHost.h"

namespace lrf::widgets {

namespace {

// setEditing switches the third button's caption between these two texts, and both keep "r" as the
// mnemonic.
const QString kClose = QStringLiteral("Fecha&r");
const QString kCancel = QStringLiteral("Cancela&r");

// What the user reads when an action of the buttons fails; the cause is shown under it.
const QString kEditFailed = QStringLiteral("Erro ao Alterar os Dados!!!");
const QString kSaveFailed = QStringLiteral("Erro ao Gravar os Dados!!!");
const QString kCancelFailed = QStringLiteral("Erro ao Cancelar as Alterações!!!");

const QString kSaveQuestion = QStringLiteral("Deseja salvar as alterações?");

}  // namespace

BrowseEditController::BrowseEditController(QWidget& window, EditGrid& grid, DatasetTableModel& model,
                                           WindowHost& host, EditSteps steps)
    : QObject(&window), window_(window), grid_(grid), model_(model), host_(host), steps_(std::move(steps)) {
    editButton_ =
        addButton("BtnAltera", QStringLiteral("&Alterar"), kEditFailed, &BrowseEditController::beginEdit);
    confirmButton_ =
        addButton("BtnOK", QStringLiteral("&Confirmar"), kSaveFailed, &BrowseEditController::confirmEdit);
    cancelButton_ = addButton("BtnCancelar", kClose, kCancelFailed, &BrowseEditController::cancelEdit);
    // A double click is ignored unless it has been switched on and no edit is open, and a failure
    // from it is reported as a failed "&Alterar".
    connect(&grid_, &QAbstractItemView::doubleClicked, this, reported(host_, kEditFailed, [this] {
        if (doubleClickEdits_ && !editing_)
            beginEdit();
    }));
    // The filter catches every close of the window, whoever asks for it, so an open edit is
    // settled first.
    window_.installEventFilter(this);
    // The controller starts in browsing, which also makes the model read-only.
    setEditing(false);
}

QPushButton* BrowseEditController::addButton(const char* name, const QString& text, const QString& failure,
                                             void (BrowseEditController::*action)()) {
    auto* button = new QPushButton(text, &window_);
    button->setObjectName(QString::fromLatin1(name));
    connect(button, &QPushButton::clicked, this,
            reported(host_, failure, [this, action] { (this->*action)(); }));
    return button;
}

void BrowseEditController::lockWhileEditing(QWidget* control) {
    // locked_ holds QPointers, so a control deleted later reads as null and is skipped. refresh
    // applies the current state to the control at once.
    locked_.append(control);
    refresh();
}

void BrowseEditController::setDoubleClickEdits(bool edits) {
    doubleClickEdits_ = edits;
}

void BrowseEditController::refresh() {
    setEditing(editing_);
}

void BrowseEditController::setEditing(bool editing) {
    editing_ = editing;
    // With offerEditOnlyWithRecords set, editing is offered only when hasRecords exists and
    // returns true, so a missing hasRecords then counts as no records.
    const bool offered = !steps_.offerEditOnlyWithRecords || (steps_.hasRecords && steps_.hasRecords());
    editButton_->setEnabled(!editing && offered);
    confirmButton_->setEnabled(editing);
    cancelButton_->setText(editing ? kCancel : kClose);
    for (QWidget* control : locked_)
        if (control)
            control->setEnabled(!editing && control->isVisibleTo(&window_));
    model_.setEditable(editing);
}

void BrowseEditController::beginEdit() {
    // hasRecords is checked here even when offerEditOnlyWithRecords is off.
    if (editing_ || !editButton_->isEnabled() || (steps_.hasRecords && !steps_.hasRecords()))
        return;
    // The grid becomes editable before steps_.begin runs, as EditSteps requires.
    setEditing(true);
    grid_.setFocus();
    try {
        steps_.begin();
    } catch (...) {
        setEditing(false);  // no record in edit: the window goes on browsing
        throw;
    }
}

void BrowseEditController::confirmEdit() {
    if (!editing_)
        return;
    // A value still open in the grid's editor is committed first, so confirm sees what was typed.
    // If confirm returns false, the edit stays open with every change.
    grid_.commitPendingEdit();
    if (!steps_.confirm())
        return;
    setEditing(false);
}

void BrowseEditController::cancelEdit() {
    // While browsing, this button reads "Fecha&r". The close passes the event filter because no
    // edit is open.
    if (!editing_) {
        window_.close();
        return;
    }
    // The open editor is dropped before discard, so its text is not written back afterwards.
    grid_.discardPendingEdit();
    steps_.discard();
    setEditing(false);
}

bool BrowseEditController::settleBeforeLeaving() {
    if (!editing_)
        return true;
    const Answer answer =
        host_.messages().show({QStringLiteral("Atenção"), kSaveQuestion, MessageIcon::Question,
                               MessageButtons::YesNoCancel, Answer::Cancel});
    // Only Sim and Não act; any other answer leaves the edit open.
    if (answer == Answer::Yes)
        runReported(host_, kSaveFailed, [this] { confirmEdit(); });
    else if (answer == Answer::No)
        runReported(host_, kCancelFailed, [this] { cancelEdit(); });
    // The result is read after the action, so a confirm that fails or is refused still leaves
    // editing on and returns false.
    return !editing_;
}

bool BrowseEditController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Close && !settleBeforeLeaving()) {
        // Ignoring the close event and returning true keeps the window open, still in edit.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lrf::widgets
