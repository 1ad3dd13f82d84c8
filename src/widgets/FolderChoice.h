#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace lrf::widgets {

// Asks the user for a folder: (parent, dialog caption, folder to start in) -> the chosen folder
// as the dialog returns it, or an empty text when the user gave up. Windows take one so that
// tests can answer in the dialog's place.
using FolderChooser = std::function<QString(QWidget*, const QString&, const QString&)>;

// The folder dialog of the workstation.
QString chooseFolderWithDialog(QWidget* parent, const QString& caption, const QString& start);

// A chosen folder as a folder field shows it: native separators, ending with exactly one
// separator (also for a drive or file-system root), so that a file name can be appended.
QString folderFieldText(const QString& chosen);

}  // namespace lrf::widgets
