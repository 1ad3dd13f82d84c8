/*
 * Implements the viewer session: checking the folder, loading the document and its menu, showing
 * one tipo as a table with a title, and handing that table to the report. load must succeed before
 * showTipo, which resolves a running index of the menu to a tipo through tipoAt. checkPrintable
 * and reportContent then read the table and title that showTipo left. readClientHeader stands
 * apart, reading the client and logo rows from the exercise's database.
 */
#include "viewer/ViewerSession.h"

#include <QFileInfo>

#include "common/Error.h"
#include "exercise/DataModule.h"
#include "model/DocumentFile.h"

namespace lrf::viewer {

namespace {

const QString kAttention = QStringLiteral("Atenção");

}  // namespace

bool ViewerSession::checkFolder(const QString& folder, MessageSink& messages) {
    // Only a blank or whitespace-only field is refused; the folder itself is not checked here.
    if (!folder.trimmed().isEmpty())
        return true;
    messages.inform(kAttention, kNoFolderMessage, MessageIcon::Warning);
    return false;
}

bool ViewerSession::load(const QString& folder, MessageSink& messages) {
    const QString path = model::documentFilePath(folder);
    if (!QFileInfo(path).isFile()) {
        messages.inform(kAttention, kDocumentNotFoundMessage, MessageIcon::Warning);
        return false;
    }
    // The document is read and its menu built before any member changes, so a throwing read leaves
    // the previous session as it was.
    Sistema document = readViewerDocument(path);
    menu_ = buildMenu(document);
    document_ = std::move(document);
    folder_ = folder;
    // The shown tipo, table and title are reset, since they referred to the old menu's positions.
    shownTipo_ = -1;
    table_ = DisplayTable{};
    title_.clear();
    return true;
}

const Sistema& ViewerSession::document() const {
    if (!document_)
        throw Error(QStringLiteral("Nenhum arquivo XML carregado."));
    return *document_;
}

void ViewerSession::showTipo(int tipoIndex) {
    if (tipoIndex < 0 || tipoIndex >= menu_.tipos.size())
        throw Error(QStringLiteral("O menu não tem o item %1.").arg(tipoIndex));
    const TipoPosition& position = menu_.tipos[tipoIndex];
    const Tipo& tipo = tipoAt(document(), position);
    table_ = buildDisplayTable(tipo);
    // The document is loaded here, or document() above would have thrown, and tipoAt has already
    // checked the cadastro number, so this index is in range.
    title_ = reportTitle(tipoCaption(document_->cadastros[position.cadastro - 1], tipo));
    shownTipo_ = tipoIndex;
}

bool ViewerSession::checkPrintable(MessageSink& messages) const {
    // Printing needs the rows dataset both active and with at least one row.
    if (table_.rows.isActive() && table_.rows.rowCount() > 0)
        return true;
    messages.inform(kAttention, kNothingToPrintMessage, MessageIcon::Warning);
    return false;
}

ReportContent ViewerSession::reportContent(const ClientHeader& client, const QDateTime& printedAt) const {
    // The content points into this session's table rows, so the session must outlive it.
    return {client, title_, &table_.rows, table_.extraReportFields, printedAt, {}};
}

ClientHeader readClientHeader(exercise::DataModule& dataModule) {
    ClientHeader header;
    dataset::CommandDataset& client = dataModule.clientRecord();
    // Close then open re-runs the query so the header reflects the database now; first moves to
    // the first record, the only one read.
    client.close();
    client.open();
    client.first();
    header.name = client.asText(QStringLiteral("CLNT1"));
    header.address = client.asText(QStringLiteral("ENDERE"));
    header.taxNumber = client.asText(QStringLiteral("CGC"));
    dataset::CommandDataset& logo = dataModule.logoQuery();
    logo.close();
    logo.open();
    logo.first();
    header.logo = logo.value(QStringLiteral("LOGO")).toByteArray();
    return header;
}

}  // namespace lrf::viewer
