/*
 * Lays out a tipo's report as pages of positioned texts, shades, lines and images, in millimetres
 * on an A4 landscape page. layoutReport hands the content to a PageBuilder. The builder first
 * fixes the column geometry and shrinks each heading's font until its widest word fits, which sets
 * the height of the header band. build then walks the dataset's rows, wraps the description and
 * "Outros" cells with wrapText, starts a new page whenever a row would cross the footer, and
 * numbers the pages once the last one exists. All widths come from the given TextMeasure.
 */
#include "viewer/ReportLayout.h"

#include <algorithm>

#include "dataset/Field.h"
#include "viewer/ColumnText.h"
#include "viewer/DisplayTable.h"

namespace lrf::viewer {

namespace {

// 25.4 mm per inch divided by 72 points per inch, so one point is about 0.353 mm.
constexpr double kMillimetresPerPoint = 25.4 / 72.0;
constexpr double kContentLeft = kMargin;
constexpr double kContentTop = kMargin;
constexpr double kContentWidth = kPageWidth - 2 * kMargin;
constexpr double kContentBottom = kPageHeight - kMargin;
constexpr double kContentRight = kPageWidth - kMargin;

const ReportFont kClientNameFont{12, true};
const ReportFont kClientFont{9, false};
const ReportFont kPageFont{9, false};
const ReportFont kTitleFont{11, true};
const ReportFont kColumnHeaderFont{7, true};
const ReportFont kDetailFont{8, false};
const ReportFont kFooterFont{8, false};
const ReportFont kFooterLabelFont{8, true};
const ReportFont kLegendFont{7, false};
// Marked cells are shaded darker than the value 225 used for the column-header band.
constexpr int kMarkedGray = 200;

constexpr double kCellPadding = 0.8;
constexpr double kLogoWidth = 24;
constexpr double kLogoHeight = 18;
constexpr double kTitleTop = kContentTop + 20;
constexpr double kColumnHeaderTop = kContentTop + 28;
constexpr double kFooterHeight = 9;
// kContentBottom is 210 - 6.35 = 203.65, so the footer rule sits at 194.65 mm, and detail rows
// must end above it.
constexpr double kFooterTop = kContentBottom - kFooterHeight;

constexpr double kIdWidth = 12;
constexpr double kValueWidth = 24;
constexpr double kPeriodWidth = 24;
constexpr double kFigureWidth = 25;

struct ReportColumn {
    QString field;
    QString header;
    double left = 0;
    double width = 0;
    TextAlignment alignment = TextAlignment::Left;
    bool wraps = false;
    // Each column holds its own font so that fitHeading can shrink one heading without affecting
    // the others.
    ReportFont headerFont = kColumnHeaderFont;
};

// The smallest font down to which a heading shrinks so that no word of it is cut.
constexpr double kSmallestHeaderPointSize = 4;

// The three fixed fields and the extra ones, left to right; the description takes the width
// the others leave.
QList<ReportColumn> reportColumns(const QStringList& extraFields) {
    QList<ReportColumn> columns = {
        {kNameColumn, columnHeading(kNameColumn), 0, 0, TextAlignment::Left, true},
        {kIdColumn, columnHeading(kIdColumn), 0, kIdWidth, TextAlignment::Center, false},
        {kValueColumn, columnHeading(kValueColumn), 0, kValueWidth, TextAlignment::Left, false},
    };
    // mid caps the extra fields again, so a longer list still yields at most three fixed columns
    // plus kExtraReportFields.
    for (const QString& field : extraFields.mid(0, kExtraReportFields)) {
        const QString heading = columnHeading(field);
        if (field == periodicidadeColumn(1))
            columns.append({field, heading, 0, kPeriodWidth, TextAlignment::Center, false});
        else if (field == kOtherValuesColumn)
            columns.append({field, heading, 0, kFigureWidth, TextAlignment::Left, true});
        else
            columns.append({field, heading, 0, kFigureWidth, TextAlignment::Right, false});
    }
    double others = 0;
    for (qsizetype i = 1; i < columns.size(); ++i)
        others += columns[i].width;
    // For example, the content width is 297 - 12.7 = 284.3 mm; Id 12, Código 24, a period column
    // 24 and seven figures at 25 sum to 235, leaving 49.3 mm for the description.
    columns[0].width = kContentWidth - others;
    double left = kContentLeft;
    for (ReportColumn& column : columns) {
        column.left = left;
        left += column.width;
    }
    return columns;
}

// Cuts a word that is wider than a line into pieces that fit (at least one character each).
QStringList breakWord(const QString& word, double maxWidth, const ReportFont& font,
                      const TextMeasure& measure) {
    QStringList pieces;
    QString piece;
    for (const QChar c : word) {
        // The first character always enters a piece, so a character wider than maxWidth still
        // forms a one-character piece and the loop keeps advancing.
        if (!piece.isEmpty() && measure.width(piece + c, font) > maxWidth) {
            pieces.append(piece);
            piece.clear();
        }
        piece += c;
    }
    // The last piece is always appended; wrapText takes it back as the start of its next line.
    pieces.append(piece);
    return pieces;
}

// Words with the break that follows them: a blank is dropped at a line's end, an underscore
// stays with its word.
QStringList splitWords(const QString& text) {
    QStringList words;
    QString word;
    for (const QChar c : text) {
        // The separator stays at the end of its word, so "valor orcado" gives "valor " and
        // "orcado".
        word += c;
        if (c == QLatin1Char(' ') || c == QLatin1Char('_')) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    // A figure column's period stays with its name ("realizado_1").
    const auto isNumber = [](const QString& candidate) {
        return std::all_of(candidate.begin(), candidate.end(), [](QChar c) { return c.isDigit(); });
    };
    // "realizado_1" first splits into "realizado_" and "1"; the digits are joined back so that a
    // period never starts a line on its own.
    if (words.size() > 1 && isNumber(words.last()) && words[words.size() - 2].endsWith(QLatin1Char('_'))) {
        const QString period = words.takeLast();
        words.last() += period;
    }
    return words;
}

class PageBuilder {
public:
    PageBuilder(const ReportContent& content, const TextMeasure& measure)
        : content_(content), measure_(measure), columns_(reportColumns(content.extraFields)) {
        for (ReportColumn& column : columns_) {
            fitHeading(column);
            // The header band is as tall as the heading with the most lines.
            headerLines_ = std::max(
                headerLines_, static_cast<int>(cellLines(column.header, column, column.headerFont).size()));
        }
        // The same header line height is used when drawing, so a heading with a shrunken font
        // keeps the band's line spacing.
        headerHeight_ = headerLines_ * measure_.lineHeight(kColumnHeaderFont) + 2 * kCellPadding;
    }

    ReportPages build() {
        ReportPages report;
        report.pageSize = QSizeF(kPageWidth, kPageHeight);
        const dataset::Dataset* table = content_.table;
        // Without a table the loop is skipped, and one page with only the header and footer is
        // produced.
        const int rowCount = table ? table->rowCount() : 0;
        ReportPage page = startPage();
        double y = detailTop();
        for (int row = 0; row < rowCount; ++row) {
            QList<QStringList> cells;
            int lines = 1;
            for (const ReportColumn& column : columns_) {
                // A field missing from the dataset prints as an empty cell.
                const int field = table->fieldIndex(column.field);
                const QString text =
                    field < 0
                        ? QString()
                        : columnValueText(column.field, dataset::valueAsText(table->rowValues(row)[field]));
                // Only the wrapping columns can span several lines; the others stay on one line,
                // clipped to their box.
                cells.append(column.wraps ? cellLines(text, column, kDetailFont) : QStringList{text});
                lines = std::max(lines, static_cast<int>(cells.last().size()));
            }
            const double lineHeight = measure_.lineHeight(kDetailFont);
            // A row that would not fit on an empty page is cut to the lines that do.
            lines = std::min(
                lines,
                std::max(1, static_cast<int>((kFooterTop - detailTop() - 2 * kCellPadding) / lineHeight)));
            const double height = lines * lineHeight + 2 * kCellPadding;
            // The y > detailTop() test keeps a row that opens a page on that page, so a tall first
            // row never starts another empty page.
            if (y + height > kFooterTop && y > detailTop()) {
                report.pages.append(page);
                page = startPage();
                y = detailTop();
            }
            for (qsizetype c = 0; c < columns_.size(); ++c) {
                const ReportColumn& column = columns_[c];
                // Marks are looked up by dataset row index and field name, so callers must key
                // them the same way.
                if (content_.markedCells.contains({row, column.field}))
                    page.shades.append({QRectF(column.left, y, column.width, height), kMarkedGray});
                // Only as many wrapped lines as the capped row height holds are drawn.
                for (int l = 0; l < std::min(lines, static_cast<int>(cells[c].size())); ++l)
                    page.texts.append({cellBox(column, y + kCellPadding + l * lineHeight, lineHeight),
                                       cells[c][l], kDetailFont, column.alignment});
            }
            y += height;
        }
        report.pages.append(page);
        numberPages(report.pages);
        return report;
    }

private:
    // Half a millimetre below the header band, so the first row clears the band's bottom rule.
    double detailTop() const { return kColumnHeaderTop + headerHeight_ + 0.5; }

    // A heading is broken between words only: its font shrinks until its widest word fits.
    void fitHeading(ReportColumn& column) const {
        // Only whole words are measured, since headings break only between words; shrinking goes
        // in 0.5 pt steps and stops at 4 pt even if a word still overflows.
        const double room = column.width - 2 * kCellPadding;
        for (const QString& word : column.header.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            while (column.headerFont.pointSize > kSmallestHeaderPointSize &&
                   measure_.width(word, column.headerFont) > room)
                column.headerFont.pointSize -= 0.5;
    }

    QStringList cellLines(const QString& text, const ReportColumn& column, const ReportFont& font) const {
        // Padding on both sides comes off the column width, the same as in cellBox, so the wrapped
        // lines fit the drawn boxes.
        return wrapText(text, column.width - 2 * kCellPadding, font, measure_);
    }

    static QRectF cellBox(const ReportColumn& column, double top, double height) {
        return QRectF(column.left + kCellPadding, top, column.width - 2 * kCellPadding, height);
    }

    // Every page repeats the header, column headings and footer, and build appends the detail rows
    // afterwards.
    ReportPage startPage() const {
        ReportPage page;
        addHeader(page);
        addColumnHeaders(page);
        addFooter(page);
        return page;
    }

    void addHeader(ReportPage& page) const {
        if (!content_.client.logo.isEmpty())
            page.images.append(
                {QRectF(kContentLeft, kContentTop, kLogoWidth, kLogoHeight), content_.client.logo});
        const double clientLeft = kContentLeft + kLogoWidth + 3;
        // The client block starts 3 mm right of the logo's width, even without a logo, and stops
        // 45 mm short of the right edge, clear of the page label at kContentRight - 42.
        const double clientWidth = kContentWidth - kLogoWidth - 3 - 45;
        page.texts.append({QRectF(clientLeft, kContentTop, clientWidth, 6.5), content_.client.name,
                           kClientNameFont, TextAlignment::Left});
        page.texts.append({QRectF(clientLeft, kContentTop + 7, clientWidth, 5), content_.client.address,
                           kClientFont, TextAlignment::Left});
        page.texts.append({QRectF(clientLeft, kContentTop + 12, clientWidth, 5), content_.client.taxNumber,
                           kClientFont, TextAlignment::Left});
        page.texts.append({QRectF(kContentRight - 42, kContentTop, 16, 5), QStringLiteral("Página:"),
                           kPageFont, TextAlignment::Right});
        page.texts.append({QRectF(kContentLeft, kTitleTop, kContentWidth, 7), content_.title, kTitleFont,
                           TextAlignment::Center});
        // The legend appears on every page whenever any cell is marked.
        if (!content_.markedCells.isEmpty())
            page.texts.append({QRectF(kContentRight - 42, kContentTop + 7, 42, 5), kMarkedLegend, kLegendFont,
                               TextAlignment::Left});
    }

    void addColumnHeaders(ReportPage& page) const {
        const QRectF box(kContentLeft, kColumnHeaderTop, kContentWidth, headerHeight_);
        page.shades.append({box, 225});
        page.lines.append({box.topLeft(), box.topRight(), 0.4});
        page.lines.append({box.bottomLeft(), box.bottomRight(), 0.4});
        const double lineHeight = measure_.lineHeight(kColumnHeaderFont);
        for (const ReportColumn& column : columns_) {
            const QStringList lines = cellLines(column.header, column, column.headerFont);
            // Headers of fewer lines sit at the bottom of the box, over their column.
            const double top = box.bottom() - kCellPadding - lines.size() * lineHeight;
            for (qsizetype l = 0; l < lines.size(); ++l)
                page.texts.append({cellBox(column, top + l * lineHeight, lineHeight), lines[l],
                                   column.headerFont, column.alignment});
        }
    }

    void addFooter(ReportPage& page) const {
        page.lines.append({QPointF(kContentLeft, kFooterTop), QPointF(kContentRight, kFooterTop), 0.4});
        const double top = kFooterTop + 2;
        page.texts.append({QRectF(kContentLeft, top, kContentWidth, 5), kFooterCaption, kFooterFont,
                           TextAlignment::Center});
        page.texts.append({QRectF(kContentLeft, top, 10, 5), QStringLiteral("Data:"), kFooterLabelFont,
                           TextAlignment::Left});
        page.texts.append({QRectF(kContentLeft + 10, top, 25, 5),
                           content_.printedAt.date().toString(QStringLiteral("dd/MM/yyyy")), kFooterFont,
                           TextAlignment::Left});
        // The time label and value sit at the right edge, opposite the date, with the centred
        // caption between them.
        page.texts.append({QRectF(kContentRight - 25, top, 10, 5), QStringLiteral("Hora:"), kFooterLabelFont,
                           TextAlignment::Left});
        page.texts.append({QRectF(kContentRight - 15, top, 15, 5),
                           content_.printedAt.time().toString(QStringLiteral("hh:mm:ss")), kFooterFont,
                           TextAlignment::Right});
    }

    // "n/N" beside the label, now that the number of pages is known.
    static void numberPages(QList<ReportPage>& pages) {
        // Numbering runs after all pages are built because the total N is unknown while rows are
        // being paged.
        for (qsizetype p = 0; p < pages.size(); ++p)
            pages[p].texts.append({QRectF(kContentRight - 25, kContentTop, 25, 5),
                                   QStringLiteral("%1/%2").arg(p + 1).arg(pages.size()), kPageFont,
                                   TextAlignment::Left});
    }

    const ReportContent& content_;
    const TextMeasure& measure_;
    QList<ReportColumn> columns_;
    int headerLines_ = 1;
    double headerHeight_ = 0;
};

}  // namespace

double EstimatedTextMeasure::width(const QString& text, const ReportFont& font) const {
    // For example, 10 characters in 8 pt regular give 10 × 0.54 × 8 × 0.353 ≈ 15.2 mm.
    const double averageGlyph = font.bold ? 0.58 : 0.54;  // of the em
    return static_cast<double>(text.size()) * averageGlyph * font.pointSize * kMillimetresPerPoint;
}

double EstimatedTextMeasure::lineHeight(const ReportFont& font) const {
    // 8 pt gives about 1.2 × 8 × 0.353 ≈ 3.39 mm.
    return 1.2 * font.pointSize * kMillimetresPerPoint;
}

QString reportTitle(const QString& menuCaption) {
    QString title = menuCaption;
    return title.remove(QLatin1Char('&'));
}

QStringList wrapText(const QString& text, double maxWidth, const ReportFont& font,
                     const TextMeasure& measure) {
    QStringList lines;
    QString line;
    for (const QString& word : splitWords(text)) {
        // Fit is tested with the word's trailing blank trimmed, so a blank at the end of a line
        // does not push the word over, while the untrimmed word keeps it separated from the next
        // word.
        if (measure.width(line + word.trimmed(), font) <= maxWidth) {
            line += word;
            continue;
        }
        if (!line.isEmpty())
            lines.append(line.trimmed());
        line.clear();
        // A word that does not fit starts a fresh line. If it is wider than a whole line,
        // breakWord splits it, the full pieces become lines and the last piece begins the new
        // line.
        QStringList pieces = breakWord(word, maxWidth, font, measure);
        line = pieces.takeLast();
        lines.append(pieces);
    }
    // An empty text still yields one empty line, so every cell has at least one line.
    if (!line.isEmpty() || lines.isEmpty())
        lines.append(line.trimmed());
    return lines;
}

ReportPages layoutReport(const ReportContent& content, const TextMeasure& measure) {
    return PageBuilder(content, measure).build();
}

}  // namespace lrf::viewer
