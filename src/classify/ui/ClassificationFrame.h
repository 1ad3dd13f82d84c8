#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "classify/Classification.h"
#include "classify/CourtChart.h"
#include "dataset/Dataset.h"
#include "widgets/EditGrid.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise
namespace lrf::widgets {
class BrowseEditController;
class DatasetTableModel;
class WindowHost;
}  // namespace lrf::widgets

namespace lrf::classify::ui {

class ClassificationDelegate;

// The frame every classification window shares: the entity selector ("0000 - CONSOLIDADO" and
// one entry per entity) and its filter, the grid over the classification's dataset with the row
// colours and the court checks, the browsing and editing states of every editable grid
// (widgets::BrowseEditController; the entity selector and the automatic classification are
// locked while editing, a confirmation writes every change or none), the navigation buttons, a
// double-click to edit, F2 / F3 lookups while editing, and "C&lassif. Automático" behind the wait
// window. A failed click, key or selection is told with its cause and the window goes on. The window's rules
// come from its Classification; subclasses may change how an entity is filtered and how the automatic
// classification runs.
class ClassificationFrame : public QWidget {
    Q_OBJECT
public:
    ~ClassificationFrame() override;

    // Events of the window, callable by tests as a click would call them (a failure is thrown).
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

    bool isEditing() const;
    dataset::Dataset& rows() { return rows_; }
    widgets::DatasetTableModel& model() const { return *model_; }
    widgets::EditGrid* grid() const { return grid_; }
    const CourtChart& chart() const { return chart_; }
    // The colour the checks give a cell (as painted), from the row's values.
    CellColour cellColour(int row, int column) const;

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
    // The first columns, that name a row, stay in view while the others scroll sideways.
    void freezeKeyColumns(int count);
    // For a window that shows every entity's rows: the selector is filled but neither shown nor usable.
    void hideEntitySelector();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void fillEntitySelector();
    bool hasRows() const;
    void startEditingCurrentRow();
    bool writeChanges();
    void discardChanges();
    void moveTo(void (dataset::Dataset::*step)());
    void showCurrentRecord();
    int currentRow() const;

    widgets::WindowHost& host_;
    exercise::DataModule& dataModule_;
    std::unique_ptr<Classification> classification_;
    dataset::Dataset rows_;
    CourtChart chart_;
    bool classifying_ = false;  // the rules' post check is skipped while set

    widgets::DatasetTableModel* model_ = nullptr;
    ClassificationDelegate* delegate_ = nullptr;
    QLabel* entityLabel_ = nullptr;
    QComboBox* entityCombo_ = nullptr;
    widgets::EditGrid* grid_ = nullptr;
    widgets::BrowseEditController* panel_ = nullptr;
    QPushButton* autoClassifyButton_ = nullptr;
};

}  // namespace lrf::classify::ui
