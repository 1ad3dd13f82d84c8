#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "common/Messages.h"
#include "viewer/DisplayTable.h"
#include "viewer/ReportLayout.h"
#include "viewer/ViewerDocument.h"
#include "viewer/ViewerMenu.h"

namespace lrf::exercise {
class DataModule;
}  // namespace lrf::exercise

namespace lrf::viewer {

inline const QString kNoFolderMessage = QStringLiteral("Selecione o Local do Arquivo XML!!!");
inline const QString kDocumentNotFoundMessage =
    QStringLiteral("Arquivo XML \"lrfcapturacontas.xml\" não Encontrado!!!");
inline const QString kNothingToPrintMessage = QStringLiteral("Não há Registros para Imprimir!!!");

// What the viewer works on: a reopened document, its cascading menu and the table of the tipo
// being shown. Empty → loaded (menu) → showing a tipo (table). Nothing is ever written.
class ViewerSession {
public:
    // Shows the refusal and returns false when the folder field is blank.
    static bool checkFolder(const QString& folder, MessageSink& messages);

    // Reads "lrfcapturacontas.xml" of the folder and builds its menu, replacing what was
    // loaded before. Shows the not-found message and returns false, keeping the previous
    // document, when the folder has no document. Throws lrf::Error when it cannot be read.
    bool load(const QString& folder, MessageSink& messages);

    bool isLoaded() const { return document_.has_value(); }
    const Sistema& document() const;
    const ViewerMenu& menu() const { return menu_; }
    const QString& folder() const { return folder_; }

    // Fills the display table with the tipo of a running index and titles the report with its
    // caption. Throws lrf::Error for an index the menu does not have.
    void showTipo(int tipoIndex);
    bool isShowingTipo() const { return shownTipo_ >= 0; }
    // The tipo shown and its menu position; null while none is.
    const Tipo* shownTipo() const {
        return isShowingTipo() ? &tipoAt(document(), menu_.tipos[shownTipo_]) : nullptr;
    }
    const TipoPosition* shownPosition() const { return isShowingTipo() ? &menu_.tipos[shownTipo_] : nullptr; }
    const DisplayTable& table() const { return table_; }
    DisplayTable& table() { return table_; }
    const QString& title() const { return title_; }

    // Shows the refusal and returns false while there are no rows to print.
    bool checkPrintable(MessageSink& messages) const;
    ReportContent reportContent(const ClientHeader& client, const QDateTime& printedAt) const;

private:
    QString folder_;
    std::optional<Sistema> document_;
    ViewerMenu menu_;
    int shownTipo_ = -1;
    DisplayTable table_;
    QString title_;
};

// The client record's name, address and tax number and the logo, read afresh from the current
// exercise's database.
ClientHeader readClientHeader(exercise::DataModule& dataModule);

}  // namespace lrf::viewer
