#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <utility>

#include "dataset/Dataset.h"

namespace lrf::viewer {

// The printed table of a tipo, laid out as pages of positioned pieces (millimetres from the
// page's top left corner), so that the preview, the PDF and the tests see the same report.

struct ReportFont {
    double pointSize = 8;
    bool bold = false;

    bool operator==(const ReportFont&) const = default;
};

enum class TextAlignment { Left, Center, Right };

// One line of text, vertically centred in its box and clipped to it.
struct ReportText {
    QRectF box;
    QString text;
    ReportFont font;
    TextAlignment alignment = TextAlignment::Left;
};

struct ReportLine {
    QPointF from;
    QPointF to;
    double width = 0.3;
};

// A filled rectangle; gray from 0 (black) to 255 (white).
struct ReportShade {
    QRectF box;
    int gray = 220;
};

// An image file's bytes, stretched to the box.
struct ReportImage {
    QRectF box;
    QByteArray bytes;
};

struct ReportPage {
    QList<ReportShade> shades;
    QList<ReportImage> images;
    QList<ReportLine> lines;
    QList<ReportText> texts;
};

struct ReportPages {
    QSizeF pageSize;  // millimetres
    QList<ReportPage> pages;
};

// Widths of text as the output device will draw it. The layout breaks long descriptions into
// lines with it.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double width(const QString& text, const ReportFont& font) const = 0;  // millimetres
    virtual double lineHeight(const ReportFont& font) const = 0;                  // millimetres
};

// Average glyph widths of a sans-serif face, for when no device is at hand.
class EstimatedTextMeasure : public TextMeasure {
public:
    double width(const QString& text, const ReportFont& font) const override;
    double lineHeight(const ReportFont& font) const override;
};

// The installation's client record and logo, printed in every page's header.
struct ClientHeader {
    QString name;       // CLNT1
    QString address;    // ENDERE
    QString taxNumber;  // CGC
    QByteArray logo;    // image file bytes; empty for none
};

struct ReportContent {
    ClientHeader client;
    QString title;
    const dataset::Dataset* table = nullptr;  // the display table of the tipo
    QStringList extraFields;                  // printed after the three fixed fields
    QDateTime printedAt;
    // Cells (row, field) shaded because another document differs there, and a legend that says so.
    QSet<std::pair<int, QString>> markedCells = {};
};

// Page geometry: A4 landscape with 6.35 mm margins on every side.
inline constexpr double kPageWidth = 297.0;
inline constexpr double kPageHeight = 210.0;
inline constexpr double kMargin = 6.35;

inline const QString kMarkedLegend = QStringLiteral("Sombreado: figura diferente");
inline const QString kFooterCaption = QStringLiteral("Contabilidade Pública - Captura de Contas LRF");

// The title of a tipo's report: its menu caption without "&".
QString reportTitle(const QString& menuCaption);

// Lines of at most maxWidth, broken between words (a word longer than a line is broken
// anywhere). Never empty: an empty text gives one empty line.
QStringList wrapText(const QString& text, double maxWidth, const ReportFont& font,
                     const TextMeasure& measure);

// The report's pages: every page has the header (logo, client, "Página: n/N", title, column
// headers), as many detail rows as fit, and the footer (caption, "Data:", "Hora:").
ReportPages layoutReport(const ReportContent& content, const TextMeasure& measure);

}  // namespace lrf::viewer
