// Laying a template out over the rows of its query, page by page, and painting the pages on a
// QPainter (PDF, printer, image, preview window). All positions are twips of the page.
#pragma once
#include "platform/report/Template.h"
#include "platform/db/Value.h"
#include <QHash>
#include <QImage>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace db {
class Database;
}

namespace report {

// The rows a template reads: its query's columns, and those of the lookup query matched to each row.
struct DataSet {
    QStringList columns;                   // upper case
    std::vector<std::vector<db::Value>> rows;
    QStringList lookupColumns;
    std::vector<int> lookupRow;            // per row: index into lookupRows, -1 when none matches
    std::vector<std::vector<db::Value>> lookupRows;
};

// Reads the rows of a template's query (and lookup) through the database; throws ReportError
// 20599 when the query or view cannot be read.
DataSet ReadData(db::Database& database, const Template& tmpl);

// What the runner may change in a template for one run.
struct RenderOptions {
    QHash<QString, int> sectionHeights;    // section name (upper case) -> height in twips
    std::optional<int> leftMargin;         // twips
    TemplateVars vars;                     // "${var}" values of this run (ReportJob reads the template with them)
};

// The smallest size a text is drawn at to fit its box (a template's own smaller sizes stay; a form
// included at a scale has it scaled too).
constexpr double kMinimumPointSize = 6;

// One item as placed on a page: the template's item at its page position with its text resolved,
// and how that text is drawn to stay inside the box.
struct PlacedItem {
    const Item* item = nullptr;            // style; owned by the layout's template
    QRect rect;                            // twips, page coordinates (a line: from topLeft, size w/h)
    QString text;                          // resolved text (a check: the mark, or empty)
    QString section;
    double size = 0;                       // points the text is drawn at (the item's, or smaller)
    QStringList lines;                     // the lines it is drawn on; empty: the text on one line
    bool overflow = false;                 // a value that does not fit even at the minimum: drawn
                                           // past the box
};

// A text that does not fit its box even at the minimum size.
struct Overflow {
    int page = 0;                          // 0-based
    QString box;                           // the item's label
    QString text;
};

struct Page {
    std::vector<PlacedItem> items;
};

// Lays out a template over its data. Pages are handed to a sink one at a time, so that a long
// report never holds all its pages.
class Layout {
public:
    // Throws ReportError 20509 when an item names a column the data does not have, and 9 when the
    // options name a section the template does not have.
    Layout(std::shared_ptr<const Template> tmpl, std::shared_ptr<const DataSet> data, RenderOptions options = {});
    ~Layout();

    int PageCount() const;
    void Run(const std::function<void(int pageIndex, const Page&)>& sink) const;
    std::vector<Page> AllPages() const;
    Page PageAt(int index) const;          // an empty page when out of range
    // The texts that do not fit their boxes, in page order, each value of a box once.
    std::vector<Overflow> Overflows() const;

    const Template& tmpl() const { return *tmpl_; }
    QSize pageSize() const;                // twips

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    std::shared_ptr<const Template> tmpl_;
};

// Paints one page. The painter's units must be twips (see the helpers below).
void PaintPage(QPainter& painter, const Page& page);

// Renders every page into a PDF file; throws ReportError 20530 when the file cannot be written.
void WritePdf(const Layout& layout, const QString& path);
// Every page as a PDF document in memory, as WritePdf writes it.
QByteArray PdfDocument(const Layout& layout);
// Renders every page on a paged device whose painter starts in device pixels of `dpi`.
void PaintAll(const Layout& layout, QPagedPaintDevice& device, double dpi);
// One page as an image at the given resolution (white background).
QImage RenderPageImage(const Layout& layout, int pageIndex, double dpi);
QImage RenderPageImage(const Layout& layout, const Page& page, double dpi);

// The letters of a text that the fonts a template draws its values with cannot draw, with the
// fonts the font engine falls back on: each once, in the order of the text. A page would show
// them as empty boxes. Blanks and invisible marks are not counted.
QString LettersNotDrawn(const Template& tmpl, const QString& text);
// Fonts installed or removed while the program runs: where the font configuration or a font
// folder changed since the fonts were last read (a cheap look at their files' times), the font
// lists are read again and what was measured and shaped with the old ones is forgotten, so that
// the next layout draws with the fonts installed now. True when they were read again. Called on
// the screen's thread before a print, preview or report lays its template out, never while a page
// is painted; when nothing changed a look costs one read of the system's notices.
bool SeeNewFonts();
// How many times the fonts have been read again (SeeNewFonts): what is kept from a font check
// holds while it stays the same.
int FontsReadCount();
// The columns a template's texts print (upper case, each once, in the template's order), each
// with the label of the first box that prints it (empty when it has none).
std::vector<std::pair<QString, QString>> PrintedColumns(const Template& tmpl);

// Formats one value for a "{COLUMN:format}" placeholder; unknown formats throw ReportError 20509.
QString FormatValue(const db::Value& value, const QString& format);

} // namespace report
