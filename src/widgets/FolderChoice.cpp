/*
 * Opens the platform's folder dialog, and turns a chosen folder into native separators with a
 * single trailing separator; a path that already ends with one is left as it is.
 */
#include "widgets/FolderChoice.h"

#include <QDir>
#include <QFileDialog>

namespace lrf::widgets {

QString chooseFolderWithDialog(QWidget* parent, const QString& caption, const QString& start) {
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

QString folderFieldText(const QString& chosen) {
    QString folder = QDir::toNativeSeparators(chosen);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

}  // namespace lrf::widgets
