#include "widgets/EditGrid.h"

namespace lrf::widgets {

QWidget* EditGrid::openEditor() const {
    if (state() != EditingState)
        return nullptr;
    // A cell editor is a child of the viewport; one that was closed is hidden until it is deleted.
    for (QObject* child : viewport()->children()) {
        auto* editor = qobject_cast<QWidget*>(child);
        if (editor && !editor->isHidden())
            return editor;
    }
    return nullptr;
}

void EditGrid::commitPendingEdit() {
    if (QWidget* editor = openEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void EditGrid::discardPendingEdit() {
    if (QWidget* editor = openEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

}  // namespace lrf::widgets
