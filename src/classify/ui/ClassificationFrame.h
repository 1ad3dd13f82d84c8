#pragma once

#include <QTableView>
#include <QWidget>
#include <memory>
#include <optional>

#include "classify/Classification.h"
#include "classify/CourtChart.h"
#include "dataset/Dataset.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise
namespace lrf::widgets {
class DatasetTableModel;
class WindowHost;
}  // namespace lrf::widgets

namespace lrf::classify::ui {

class ClassificationDelegate;

// The classification grid: a table view that can end the typing of a cell on request.
class ClassificationGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    // Ends the cell editor, writing what was typed into the row (commit) or dropping it.
    void finishEditing(bool commit);
};

// The frame every classification window shares: the entity selector ("0000 - CONSOLIDADO" and
// one entry per entity) and its filter, the grid over the classification's dataset with the row
// colours and the court checks, the browsing and editing states ("&Alterar", "&Confirmar",
// "Cancela&r" / "Fecha&r"), the navigation buttons, a double-click to edit, F2 / F3 lookups while
// editing, and "C&lassif. Automático" behind the wait window. The window's rules come from its
// Classification; subclasses may change how an entity is filtered and how the automatic
// classification runs.
class ClassificationFrame : public QWidget {
    Q_OBJECT
public:
    ~ClassificationFrame() override;

    // Events of the window, callable by tests as a click would call them.
    void applyEntityFilter();
    void beginEdit();
    void confirmEdit();
    void cancelEdit();
    void runAutomaticClassification();
    void goFirst();     // first
    void goPrevious();  // prior
    void goNext();      // next
    void goLast();      // last
    // F2 / F3 on the grid (key code 113 / 114); nothing outside editing.
    void lookup(int keyCode);

    bool isEditing() const { return editing_; }
    dataset::Dataset& rows() { return rows_; }
    widgets::DatasetTableModel& model() const { return *model_; }
    ClassificationGrid* grid() const { return grid_; }
    const CourtChart& chart() const { return chart_; }
    // The colour the checks give a cell (as painted).
    CellColour cellColour(int row, int column);

protected:
    ClassificationFrame(widgets::WindowHost& host, exercise::DataModule& dataModule,
                        std::unique_ptr<Classification> classification, const QString& name,
                        const QString& caption, QWidget* parent);

    // The filter text of an entity (never 0), as the classification gives it.
    virtual QString entityFilter(int entity);
    // Runs the automatic classification on the rows the filter lets through.
    virtual void classifyAutomatically();
    // Opens the lookup of a request for the current row; the values of the chosen row for the
    // request's assignments (field, value), or none when the user closed the lookup.
    virtual std::optional<QList<QPair<QString, QVariant>>> runLookup(const LookupRequest& request);

    widgets::WindowHost& host() { return host_; }
    exercise::DataModule& dataModule() { return dataModule_; }
    const Classification& classification() const { return *classification_; }
    // Reads the dataset and the court chart view again, keeping the entity filter.
    void reload();
    // Whether a double-click on a browsed row starts editing (on unless the window says not).
    void setDoubleClickEdits(bool edits);
    // The grid's column widths, from the first column on.
    void setColumnWidths(const QList<int>& widths);
    // For a window that shows every entity's rows: the selector is filled but neither shown nor usable.
    void hideEntitySelector();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void fillEntitySelector();
    void setEditing(bool editing);
    void discardChanges();
    void moveTo(void (dataset::Dataset::*step)());
    void showCurrentRecord();
    int currentRow() const;

    widgets::WindowHost& host_;
    exercise::DataModule& dataModule_;
    std::unique_ptr<Classification> classification_;
    dataset::Dataset rows_;
    CourtChart chart_;
    bool editing_ = false;
    bool classifying_ = false;  // the rules' post check is skipped while set
    bool doubleClickEdits_ = true;

    widgets::DatasetTableModel* model_ = nullptr;
    ClassificationDelegate* delegate_ = nullptr;
    QLabel* entityLabel_ = nullptr;
    QComboBox* entityCombo_ = nullptr;
    ClassificationGrid* grid_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* autoClassifyButton_ = nullptr;
};

}  // namespace lrf::classify::ui
