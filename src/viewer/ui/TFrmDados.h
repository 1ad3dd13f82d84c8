#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "viewer/ViewerSession.h"

class QLineEdit;
class QMenu;
class QPrintPreviewDialog;
class QPrinter;
class QPushButton;
class QTableView;
class QToolButton;

namespace lrf::data {
class DataModule;
}
namespace lrf::widgets {
class WindowHost;
class DatasetTableModel;
}  // namespace lrf::widgets

namespace lrf::viewer {

// Asks the user for a folder: (parent, dialog caption) -> the chosen folder, or an empty text
// when the user gave up.
using FolderDialog = std::function<QString(QWidget*, const QString&)>;

// "Visualização do XML": reopens a generated document from a folder, offers its tipos in a
// cascading menu, shows the chosen tipo's contas with all their figures in a grid and prints
// them (preview, then paper or PDF). Nothing is written.
class TFrmDados : public QWidget {
    Q_OBJECT
public:
    TFrmDados(widgets::WindowHost& host, data::DataModule& dataModule, QWidget* parent = nullptr);
    ~TFrmDados() override;

    // The folder dialog behind the folder button (tests put their own here).
    void setFolderDialog(FolderDialog dialog);

    // The folder button: the field receives the chosen folder and a separator.
    void chooseFolder();
    // "Carregar XML".
    void btnCarregarClick();
    // A tipo item of the menu.
    void showTipo(int tipoIndex);
    // "Imprimir": the report in a maximised preview, from which the user prints or saves a PDF.
    void btnImprimirClick();

    const ViewerSession& session() const { return session_; }
    // The open preview, if any (it closes itself).
    QPrintPreviewDialog* preview() const;

private:
    void buildControls();
    void attachMenu();
    void paintPreview(QPrinter* printer);

    widgets::WindowHost& host_;
    data::DataModule& dataModule_;
    FolderDialog folderDialog_;
    ViewerSession session_;
    QLineEdit* folderField_ = nullptr;
    QToolButton* folderButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QTableView* grid_ = nullptr;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<widgets::DatasetTableModel> model_;
    // What the open preview prints, on which printer (the preview is modal: one at a time).
    ReportContent printing_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace lrf::viewer
