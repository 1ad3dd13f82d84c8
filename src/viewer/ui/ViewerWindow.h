#pragma once

#include <QWidget>
#include <memory>

#include "viewer/ComparisonMarks.h"
#include "viewer/ViewerSession.h"
#include "viewer/ui/ReportPreview.h"
#include "widgets/FolderChoice.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;

namespace lrf::viewer::ui {
class ComparisonMarkModel;
}  // namespace lrf::viewer::ui

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::widgets {
class DatasetTableModel;
class WindowHost;
}  // namespace lrf::widgets

namespace lrf::viewer::ui {

// "Visualização do XML": reopens a generated document from a folder (at first the folder of the
// last document generated or opened), offers its tipos in a cascading menu that opens as soon as
// the document is read, shows the chosen tipo's contas with all their figures in a grid (headings
// in Portuguese, amounts in the Brazilian form) and prints them (preview, then paper or PDF) once
// a tipo is shown. Nothing is written.
class ViewerWindow : public QWidget {
    Q_OBJECT
public:
    // The report's header is read from the current exercise of dataModule when printing.
    ViewerWindow(widgets::WindowHost& host, exercise::DataModule& dataModule, QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // The folder dialog behind the folder button and the preview behind "Imprimir" (tests put
    // their own here).
    void setFolderChooser(widgets::FolderChooser chooser);
    void setReportPreview(ReportPreview preview);

    // Each action tells its own failure through the host and the window goes on.
    // The folder button: the field receives the chosen folder and a separator.
    void chooseFolder();
    // "Carregar XML": reads the folder's document and attaches its menu to "Menu".
    void loadDocument();
    // A tipo item of the menu: the grid shows the tipo's contas.
    void showTipo(int tipoIndex);
    // "Imprimir": the report of the tipo shown.
    void printTipo();
    // "Comparar com…": another folder's document compared with the one loaded; the grid marks
    // the figures that differ and a line sums them up.
    void compareWith();
    // "Gráfico": the tipo shown as a bar chart, in a dialog of its own.
    void showChart();

    const ViewerSession& session() const { return session_; }

private:
    class GridColours;
    class AmountsAsRead;

    void buildControls();
    void attachMenu();
    void showTable();
    void showComparisonMarks();

    widgets::WindowHost& host_;
    exercise::DataModule& dataModule_;
    widgets::FolderChooser folderChooser_;
    ReportPreview reportPreview_;
    ViewerSession session_;

    QLineEdit* folderField_ = nullptr;
    QToolButton* folderButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* compareButton_ = nullptr;
    QPushButton* chartButton_ = nullptr;
    QLabel* comparisonSummary_ = nullptr;
    ComparisonMarkModel* markedModel_ = nullptr;
    ComparisonMarks comparison_;
    QPushButton* closeButton_ = nullptr;
    QLabel* tipoTitle_ = nullptr;
    QTableView* grid_ = nullptr;
    GridColours* gridColours_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<widgets::DatasetTableModel> model_;
    std::unique_ptr<AmountsAsRead> shown_;
};

}  // namespace lrf::viewer::ui
