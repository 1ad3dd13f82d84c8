#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QPushButton;
class QWidget;

namespace lrf::widgets {

class DatasetTableModel;
class EditGrid;
class WindowHost;

// What a window does at each step of editing its grid; BrowseEditController decides when.
struct EditSteps {
    // Whether there is a record to edit: without one, "&Alterar" does nothing.
    std::function<bool()> hasRecords;
    // Puts the current record into edit, once the grid has become editable.
    std::function<void()> begin;
    // Applies or saves every change and shows the rows as written; false when they were not
    // written (the window has told why): the user stays in edit with every change.
    std::function<bool()> confirm;
    // Drops what was not confirmed and shows the rows as they were.
    std::function<void()> discard;
    // "&Alterar" is disabled while browsing without a record (otherwise it stays enabled).
    bool offerEditOnlyWithRecords = false;
};

// The browsing and editing states every window with an editable grid shares, with their three
// buttons. Browsing: "&Alterar" (BtnAltera) enabled, "&Confirmar" (BtnOK) disabled, "Fecha&r"
// (BtnCancelar) closes the window, the grid read-only, the controls locked while editing usable.
// Editing: "&Alterar" and the locked controls disabled, "&Confirmar" applies or saves, "Cancela&r"
// drops what was not confirmed, the editable columns take typing. Leaving an edit any other way
// (closing the window, whoever closes it, or a selector that changes the rows in view) first asks
// "Deseja salvar as alterações?": Sim confirms as "&Confirmar" does, Não drops what was not
// confirmed, Cancelar stays in edit; so does a confirmation that fails. Each click goes through
// runReported: a failure is told and the window stays in its state (a failed confirmation in edit,
// every change kept).
class BrowseEditController : public QObject {
    Q_OBJECT
public:
    // The buttons are made as children of `window`, which places them.
    BrowseEditController(QWidget& window, EditGrid& grid, DatasetTableModel& model, WindowHost& host,
                         EditSteps steps);

    QPushButton* editButton() const { return editButton_; }
    QPushButton* confirmButton() const { return confirmButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

    // A control that must not be used while editing (a selector whose change would post or drop
    // the row being edited, an action over every row); usable while browsing unless hidden.
    void lockWhileEditing(QWidget* control);
    // Whether a double click on a browsed grid does what "&Alterar" does (off until set).
    void setDoubleClickEdits(bool edits);

    bool isEditing() const { return editing_; }
    // What the three buttons do, callable as a click calls them; a failure is thrown, not told.
    void beginEdit();
    void confirmEdit();
    void cancelEdit();
    // Gives every control the state of the current one (after the window's records changed).
    void refresh();
    // Before the user leaves an edit: asks whether to save it and does what the answer says; true
    // when the edit is over (saved or dropped, or none was open), false when the user stays in it.
    bool settleBeforeLeaving();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* addButton(const char* name, const QString& text, const QString& failure,
                           void (BrowseEditController::*action)());
    void setEditing(bool editing);

    QWidget& window_;
    EditGrid& grid_;
    DatasetTableModel& model_;
    WindowHost& host_;
    EditSteps steps_;
    bool editing_ = false;
    bool doubleClickEdits_ = false;
    QList<QPointer<QWidget>> locked_;
    QPushButton* editButton_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace lrf::widgets
