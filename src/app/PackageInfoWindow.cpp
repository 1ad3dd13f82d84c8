/*
 * Fills a one-column tree from the given modules: each module is a root named by its file name
 * with its path as tool tip, a "Requires" branch when it requires libraries, and a "Description"
 * leaf when it has a soname.
 */
#include "app/PackageInfoWindow.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace lrf::app {

PackageInfoWindow::PackageInfoWindow(const QList<LoadedModule>& modules, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PackageInfoWindow"));
    setWindowTitle(QStringLiteral("Package Information"));
    resize(520, 420);
    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("packageTree"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    auto* layout = new QVBoxLayout(this);
    // No margins, so the tree fills the whole dialog.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);

    for (const LoadedModule& module : modules) {
        auto* root = new QTreeWidgetItem(tree_, {module.fileName});
        root->setToolTip(0, module.path);
        // ELF files keep no list of compiled units, so there is no "Contains" branch here.
        if (!module.requiredLibraries.isEmpty()) {
            auto* requiredNode = new QTreeWidgetItem(root, {QStringLiteral("Requires")});
            for (const QString& library : module.requiredLibraries)
                new QTreeWidgetItem(requiredNode, {library});
        }
        // A module with an empty soname gets no Description leaf, and one without required
        // libraries gets no Requires branch.
        if (!module.soname.isEmpty())
            new QTreeWidgetItem(root, {QStringLiteral("Description: ") + module.soname});
    }
}

}  // namespace lrf::app
