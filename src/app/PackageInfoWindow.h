#pragma once

#include <QDialog>
#include <QList>

#include "app/LoadedModules.h"

class QTreeWidget;

namespace lrf::app {

// "Package Information": one root per module of the process, named by its file, with the
// libraries it requires and its description below. Escape closes it.
class PackageInfoWindow : public QDialog {
    Q_OBJECT
public:
    explicit PackageInfoWindow(const QList<LoadedModule>& modules = loadedModules(),
                               QWidget* parent = nullptr);

    QTreeWidget* tree() const { return tree_; }

private:
    QTreeWidget* tree_;
};

}  // namespace lrf::app
