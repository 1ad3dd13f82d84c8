#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "dataset/Dataset.h"
#include "manual/AnnexFile.h"
#include "manual/ManualFiles.h"

class QComboBox;

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::widgets {
class BrowseEditController;
class DatasetTableModel;
class WindowHost;
}  // namespace lrf::widgets

namespace lrf::manual::ui {

class AnnexGrid;

// The window every manual-entry annex shares: the annex's rows in a grid, the browsing and
// editing states of every editable grid (widgets::BrowseEditController; "Cancela&r" drops the
// row being edited, rows posted before stay for the next "&Confirmar"), and the data file read at
// opening (or its fixed rows built for every entity of the annex's query) and written whole at
// "&Confirmar". The grid only changes existing rows. A failed click or selection is told with its
// cause and the window goes on.
class AnnexEditor : public QWidget {
    Q_OBJECT
public:
    // Reads the entities and the data file; throws lrf::Error (or a database error) when the
    // entities cannot be read.
    AnnexEditor(widgets::WindowHost& host, exercise::DataModule& dataModule, ManualFileKind kind,
                QWidget* parent = nullptr);
    ~AnnexEditor() override;

    // What the buttons do, callable as a click calls them (a failure is thrown).
    void beginEdit();
    void confirmEdit();
    void cancelEdit();

    bool isEditing() const;
    // The annex's records (every entity) as the window holds them.
    dataset::Dataset& dataset() { return dataset_; }
    const AnnexFile& file() const { return file_; }

private:
    struct Entity {
        int code;
        QString name;
    };

    void buildControls();
    void loadForShowing();
    void readEntities();
    // The file's records, or its fixed rows when there is none (or when the user chose to rebuild
    // a file that cannot be read); false when the window stays without rows.
    bool loadOrBuild();
    bool rebuildUnreadableFile(const QString& error);
    bool save();
    // Applies a selector's change of entity or month; a refused change puts the selector back.
    void watchSelector(QComboBox* selector, const QString& failure, bool goFirst);
    void applySelection(bool goFirst);
    void noteEntityWithoutRecords();
    bool hasRecords() const;
    bool writeChanges();
    void dropRowInEdit();
    void showCurrentRecord();
    int selectedEntity() const;
    QString selectedMonth() const;

    widgets::WindowHost& host_;
    exercise::DataModule& dataModule_;
    const ManualFile& declaration_;
    AnnexFile file_;
    dataset::Dataset dataset_;
    QList<Entity> entities_;
    bool loadedFromFile_ = false;

    QComboBox* entityCombo_ = nullptr;
    QComboBox* monthCombo_ = nullptr;
    AnnexGrid* grid_ = nullptr;
    widgets::DatasetTableModel* model_ = nullptr;
    widgets::BrowseEditController* panel_ = nullptr;
};

}  // namespace lrf::manual::ui
