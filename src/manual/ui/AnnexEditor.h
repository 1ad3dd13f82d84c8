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
class QPushButton;

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::widgets {
class DatasetTableModel;
class WindowHost;
}  // namespace lrf::widgets

namespace lrf::manual::ui {

class AnnexGrid;

// The window every manual-entry annex shares: the annex's rows in a grid, browsing and editing
// with "&Alterar", "&Confirmar" and "Cancela&r" / "Fecha&r", and the data file read at opening
// (or its fixed rows built for every entity of the annex's query) and written whole at
// "&Confirmar". The grid only changes existing rows.
class AnnexEditor : public QWidget {
    Q_OBJECT
public:
    // Reads the entities and the data file; throws lrf::Error (or a database error) when the
    // entities cannot be read.
    AnnexEditor(widgets::WindowHost& host, exercise::DataModule& dataModule, ManualFileKind kind,
                QWidget* parent = nullptr);
    ~AnnexEditor() override;

    void beginEdit();
    void confirmEdit();
    void cancelEdit();

    bool isEditing() const { return editing_; }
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
    void applySelection(bool goFirst);
    void noteEntityWithoutRecords();
    void setEditing(bool editing);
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
    bool editing_ = false;

    QComboBox* entityCombo_ = nullptr;
    QComboBox* monthCombo_ = nullptr;
    AnnexGrid* grid_ = nullptr;
    widgets::DatasetTableModel* model_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* confirmButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace lrf::manual::ui
