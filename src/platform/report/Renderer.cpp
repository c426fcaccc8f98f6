// The banded layout (report and page headers, group headers and footers, detail) and painting.
#include "platform/report/Renderer.h"
#include "platform/report/ReportError.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include <QDate>
#include <QGlyphRun>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QBuffer>
#include <QMutex>
#include <QRawFont>
#include <QSaveFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace report {

// ---------------------------------------------------------------- data

namespace {

bool SafeName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_ $#]+$"));
    return re.match(name).hasMatch();
}

void ReadRows(db::Database& database, const QString& source, const QStringList& orderBy,
              QStringList& columns, std::vector<std::vector<db::Value>>& rows)
{
    if (!SafeName(source))
        throw ReportError(errNoData, QStringLiteral("The report's data \"%1\" is not a query name.").arg(source));
    QString sql = QStringLiteral("SELECT * FROM [%1]").arg(source);
    QStringList order;
    for (QString c : orderBy) {
        const bool desc = c.startsWith(QLatin1Char('-'));
        if (desc)
            c = c.mid(1);
        if (!SafeName(c))
            throw ReportError(errNoData, QStringLiteral("The report's sort column \"%1\" is not a column name.").arg(c));
        order << QStringLiteral("[%1]%2").arg(c, desc ? QStringLiteral(" DESC") : QString());
    }
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    try {
        auto rs = database.OpenRecordset(sql, db::dbOpenForwardOnly);
        const int n = rs->FieldCount();
        columns.clear();
        for (int i = 0; i < n; ++i)
            columns << rs->Fields(i).Name().toUpper();
        for (; !rs->Eof(); rs->MoveNext()) {
            std::vector<db::Value> row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.push_back(rs->Fields(i).value());
            rows.push_back(std::move(row));
        }
    } catch (const db::Error& e) {
        throw ReportError(errNoData, QStringLiteral("The report's data \"%1\" cannot be read: %2").arg(source, e.text()));
    }
}

QString KeyOf(const std::vector<db::Value>& row, const std::vector<int>& cols)
{
    QString key;
    for (int c : cols)
        key += row[c].toString() + QChar(0x1f);
    return key;
}

} // namespace

DataSet ReadData(db::Database& database, const Template& tmpl)
{
    DataSet data;
    if (tmpl.source.isEmpty()) {
        data.rows.emplace_back();          // a template without a query prints once
        return data;
    }
    ReadRows(database, tmpl.source, tmpl.orderBy, data.columns, data.rows);
    if (!tmpl.lookupSource.isEmpty()) {
        ReadRows(database, tmpl.lookupSource, {}, data.lookupColumns, data.lookupRows);
        std::vector<int> mainKeys, lookupKeys;
        for (const QString& k : tmpl.lookupKeys) {
            const int a = data.columns.indexOf(k.toUpper()), b = data.lookupColumns.indexOf(k.toUpper());
            if (a < 0 || b < 0)
                throw ReportError(errBadField, QStringLiteral("The lookup key %1 is not a column of %2 and %3.").arg(k, tmpl.source, tmpl.lookupSource));
            mainKeys.push_back(a);
            lookupKeys.push_back(b);
        }
        QHash<QString, int> index;
        for (int i = static_cast<int>(data.lookupRows.size()) - 1; i >= 0; --i)
            index.insert(KeyOf(data.lookupRows[i], lookupKeys), i);
        for (const auto& row : data.rows)
            data.lookupRow.push_back(index.value(KeyOf(row, mainKeys), -1));
    }
    return data;
}

QString FormatValue(const db::Value& value, const QString& format)
{
    const QString f = format.toLower();
    if (f.isEmpty())
        return value.toString();
    const QString text = value.toString();
    if (f == QLatin1String("upper"))
        return text.toUpper();
    if (f == QLatin1String("trim"))
        return text.trimmed();
    if (f == QLatin1String("money") || f == QLatin1String("int")) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return QString();
        bool ok = false;
        QString plain = t;
        plain.remove(QLatin1Char(',')).remove(QLatin1Char('$'));
        const double d = plain.toDouble(&ok);
        if (!ok)
            return t;
        static const QLocale english(QLocale::English, QLocale::UnitedStates);
        return f == QLatin1String("money") ? english.toString(d, 'f', 2) : english.toString(qRound64(d));
    }
    if (f == QLatin1String("date")) {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid())
            return dt.toString(QStringLiteral("MM/dd/yyyy"));
        return text;
    }
    if (f == QLatin1String("mask")) {
        const QString t = text.trimmed();
        return t.isEmpty() ? QString() : QStringLiteral("***-**-") + t.right(4);
    }
    if (f == QLatin1String("month2")) {
        const QString t = text.trimmed();
        bool ok = false;
        const int m = t.toInt(&ok);
        return ok && m > 0 ? QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) : t;
    }
    throw ReportError(errBadField, QStringLiteral("Unknown format \"%1\".").arg(format));
}

// ---------------------------------------------------------------- fonts and fitting

namespace {

struct FontEntry {
    QString family;
    double size;
    bool bold, italic;
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, qreal> widths;          // captions and values repeat on every page
    QHash<QString, QList<QGlyphRun>> shaped;

    qreal width(const QString& text)
    {
        auto w = widths.constFind(text);
        return w != widths.constEnd() ? *w : *widths.insert(text, metrics.horizontalAdvance(text));
    }
    // The glyphs of one line of text, placed from the start of its baseline, as QPainter::drawText
    // places them. Shaping a text (finding its fonts and glyphs and their advances) costs more
    // than drawing it, and a form's captions and most of its values (marks, codes, amounts, the
    // filer's name) are the same on every page of a run: each is shaped the first time it is
    // drawn. Empty for a text that is drawn as a text (line breaks, tabs, controls).
    const QList<QGlyphRun>& glyphs(const QString& line)
    {
        auto known = shaped.constFind(line);
        if (known != shaped.constEnd())
            return *known;
        if (shaped.size() > 20000)         // the values of many forms, each seen once
            shaped.clear();
        QList<QGlyphRun> runs;
        const bool plain = std::none_of(line.begin(), line.end(), [](QChar c) { return c.category() == QChar::Other_Control
                                                                                       || c.category() == QChar::Separator_Line
                                                                                       || c.category() == QChar::Separator_Paragraph; });
        if (plain && !line.isEmpty()) {
            QTextLayout layout(line, font);
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine l = layout.createLine();
            l.setPosition(QPointF(0, 0));
            layout.endLayout();
            const qreal baseline = l.ascent();
            runs = layout.glyphRuns();
            for (QGlyphRun& run : runs) {
                QList<QPointF> at = run.positions();
                for (QPointF& point : at)
                    point.ry() -= baseline;
                run.setPositions(at);
            }
        }
        return *shaped.insert(line, std::move(runs));
    }
    qreal blockHeight(int lines) const
    {
        return metrics.ascent() + metrics.descent() + qMax(0, lines - 1) * metrics.lineSpacing();
    }
    // How many lines a box of this height holds.
    int linesIn(qreal height) const
    {
        const qreal first = metrics.ascent() + metrics.descent();
        return height + 1 < first ? 0 : 1 + static_cast<int>((height + 1 - first) / metrics.lineSpacing());
    }
};

FontEntry& FontAt(const QString& family, double size, bool bold, bool italic)
{
    // Painting and layout happen on the UI thread only; the fonts of the templates are few.
    static std::unordered_map<QString, std::unique_ptr<FontEntry>> cache;
    const QString key = family + QString::number(size) + (bold ? u'b' : u'-') + (italic ? u'i' : u'-');
    auto f = cache.find(key);
    if (f == cache.end()) {
        QFont font(family);
        font.setPixelSize(qMax(1, qRound(size * 20)));  // 1 point = 20 twips
        font.setBold(bold);
        font.setItalic(italic);
        font.setStyleStrategy(QFont::PreferOutline);
        font.setHintingPreference(QFont::PreferNoHinting);
        f = cache.emplace(key, std::make_unique<FontEntry>(FontEntry{family, size, bold, italic, font, QFontMetricsF(font), {}, {}})).first;
    }
    return *f->second;
}

FontEntry& FontFor(const Item& it, double size)
{
    static const Item* lastItem = nullptr;  // items of one band repeat on every page
    static FontEntry* lastEntry = nullptr;
    static QHash<const Item*, FontEntry*> byItem;
    auto fits = [&](const FontEntry* e) {
        return e && e->size == size && e->bold == it.bold && e->italic == it.italic && e->family == it.family;
    };
    if (&it == lastItem && fits(lastEntry))
        return *lastEntry;
    if (size != it.size)
        return FontAt(it.family, size, it.bold, it.italic);
    if (byItem.size() > 100000)            // items of templates long gone
        byItem.clear();
    FontEntry*& known = byItem[&it];
    if (!fits(known))
        known = &FontAt(it.family, size, it.bold, it.italic);
    lastItem = &it;
    lastEntry = known;
    return *known;
}

struct Span {
    int start, length;
};

// Breaks a text into lines no wider than width: at blanks (which the break drops), at line feeds,
// and inside a word longer than a line. The lines are spans of the text, so none is lost.
std::vector<Span> Wrap(FontEntry& fe, const QString& text, qreal width)
{
    auto fits = [&](int from, int length) { return fe.metrics.horizontalAdvance(text.mid(from, length)) <= width + 0.5; };
    std::vector<Span> lines;
    int lineStart = -1, lineEnd = -1;
    auto flush = [&] {
        if (lineStart >= 0)
            lines.push_back({lineStart, lineEnd - lineStart});
        lineStart = -1;
    };
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n;) {
        if (text.at(i) == QLatin1Char('\n')) {
            flush();
            ++i;
            continue;
        }
        if (text.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && text.at(j) != QLatin1Char(' ') && text.at(j) != QLatin1Char('\n'))
            ++j;
        if (lineStart >= 0 && fits(lineStart, j - lineStart)) {
            lineEnd = i = j;
            continue;
        }
        flush();
        while (j - i > 1 && !fits(i, j - i)) {
            int lo = 1, hi = j - i - 1;    // the longest part of the word that fits, at least one character
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                if (fits(i, mid))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            lines.push_back({i, lo});
            i += lo;
        }
        lineStart = i;
        lineEnd = i = j;
    }
    flush();
    return lines;
}

QStringList LinesOf(const QString& text, const std::vector<Span>& spans)
{
    QStringList out;
    for (const Span& s : spans)
        out << text.mid(s.start, s.length);
    return out;
}

struct Fitted {
    double size = 0;
    QStringList lines;                     // empty: the text on one line
    bool fits = true;
    int height = 0;                        // a growing item: the height its lines take
};

int Tenths(double points) { return static_cast<int>(std::floor(points * 10 + 1e-6)); }

// How a text is drawn to stay inside a box of the given size (twips). A growing item keeps its
// size and takes the lines it needs. Any other text, when it does not fit on one line at its own
// size, is drawn smaller down to the minimum, else on the lines the box holds (two for an item
// of one line, as many as fit for a wrapping one) at the largest size that fits. When nothing
// fits, it is drawn at the minimum on the lines the box holds, the last one carrying the rest.
Fitted FitText(const Item& it, const QString& text, const QSize& box, bool grow)
{
    const qreal w = box.width(), h = box.height();
    FontEntry& own = FontFor(it, it.size);
    const bool oneLine = !it.wrap && !grow && !text.contains(QLatin1Char('\n'));
    if (oneLine && own.width(text) <= w + 0.5)
        return {it.size, {}, true, 0};
    if (grow) {
        const std::vector<Span> spans = Wrap(own, text, w);
        return {it.size, LinesOf(text, spans), true, qCeil(own.blockHeight(static_cast<int>(spans.size())))};
    }
    // A form drawn smaller as a whole (a portrait page of a landscape form) has its minimum
    // drawn smaller with it, as its own captions are.
    const double minimum = qMin(it.size, kMinimumPointSize * it.scale);
    const int most = it.wrap ? std::numeric_limits<int>::max() : 2;
    if (oneLine) {
        // Width grows with the size: start from the size that should just fit.
        for (int t = qMin(Tenths(it.size), Tenths(it.size * w / own.width(text))); t >= Tenths(minimum); --t)
            if (FontFor(it, t / 10.0).width(text) <= w + 0.5)
                return {t / 10.0, {}, true, 0};
    }
    // Two lines of a one-line item only fit a box tall enough for them: start at that size.
    const int largest = oneLine ? qMin(Tenths(it.size), Tenths(it.size * (h + 1) / own.blockHeight(2))) : Tenths(it.size);
    for (int t = largest; t >= Tenths(minimum); --t) {
        FontEntry& fe = FontFor(it, t / 10.0);
        const int room = qMin(fe.linesIn(h), most);
        if (room < (oneLine ? 2 : 1))
            continue;
        const std::vector<Span> spans = Wrap(fe, text, w);
        if (static_cast<int>(spans.size()) <= room)
            return {t / 10.0, LinesOf(text, spans), true, 0};
    }
    FontEntry& fe = FontFor(it, minimum);
    const int room = qMax(1, qMin(fe.linesIn(h), most));
    std::vector<Span> spans = Wrap(fe, text, w);
    if (room == 1 && !it.wrap)
        return {minimum, {}, false, 0};
    if (static_cast<int>(spans.size()) > room) {
        const int from = spans[room - 1].start;
        const Span last = spans.back();
        spans.resize(room);
        spans.back() = {from, last.start + last.length - from};
    }
    return {minimum, LinesOf(text, spans), false, 0};
}

} // namespace

// ---------------------------------------------------------------- layout

namespace {

bool Marked(const db::Value& v)
{
    const QString t = v.toString().trimmed();
    return !t.isEmpty() && t != QLatin1String("0") && t.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0
        && t.compare(QLatin1String("F"), Qt::CaseInsensitive) != 0;
}

enum class TokenKind { Literal, Column, LookupColumn, PageNumber, PageCount, GroupCount, RecordCount, PrintDate };

struct Token {
    TokenKind kind = TokenKind::Literal;
    QString text;                          // literal, or format
    int column = -1;
};

struct CompiledItem {
    const Item* item = nullptr;
    std::vector<Token> tokens;             // text items
    Token check;                           // check items: the column
    bool showsData = false;                // a text with columns of the row (not the form's own)
};

struct CompiledSection {
    const Section* section = nullptr;
    int height = 0;
    std::vector<CompiledItem> items;
    bool grows = false;                    // has items that grow (never the page header or footer)
    int index = 0;
};

// A band as one row fills it: how far each item moves down and how much taller it grows.
struct BandShape {
    int height = 0;
    std::vector<int> shift, extra;         // per item; empty when nothing grows
};

// What a fitted text depends on: the text, the item's font and wrapping, and its box.
struct FitKey {
    QString text, family;
    double size, scale;
    QSize box;
    quint8 flags;                          // bold, italic, wrap, grow

    bool operator==(const FitKey& o) const
    {
        return text == o.text && family == o.family && size == o.size && scale == o.scale && box == o.box && flags == o.flags;
    }
};

size_t qHash(const FitKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.family, k.size, k.scale, k.box.width(), k.box.height(), k.flags);
}

} // namespace

struct Layout::Impl {
    std::shared_ptr<const DataSet> data;
    RenderOptions options;
    int marginLeft = 0;
    QHash<QString, CompiledSection> sections;  // by upper-case name
    int groupCount = 0;
    QString printDate = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    // Layouts run several times (page count, output, each preview page): the bands that grow are
    // kept.
    mutable std::unordered_map<quint64, BandShape> shapes;

    Token column(const QString& name, const QString& format, const Template& t) const
    {
        Token tok;
        tok.text = format;
        const QString up = name.toUpper();
        if (up == QLatin1String("#PAGE")) { tok.kind = TokenKind::PageNumber; return tok; }
        if (up == QLatin1String("#PAGES")) { tok.kind = TokenKind::PageCount; return tok; }
        if (up == QLatin1String("#COUNT")) { tok.kind = TokenKind::GroupCount; return tok; }
        if (up == QLatin1String("#RECORDS")) { tok.kind = TokenKind::RecordCount; return tok; }
        if (up == QLatin1String("#DATE")) { tok.kind = TokenKind::PrintDate; return tok; }
        int c = data->columns.indexOf(up);
        if (c >= 0) {
            tok.kind = TokenKind::Column;
            tok.column = c;
        } else if ((c = data->lookupColumns.indexOf(up)) >= 0) {
            tok.kind = TokenKind::LookupColumn;
            tok.column = c;
        } else {
            throw ReportError(errBadField, QStringLiteral("The report template %1 names the column %2, which %3 does not have.")
                                               .arg(t.path, name, t.source.isEmpty() ? QStringLiteral("its data") : t.source));
        }
        FormatValue(db::Value(), format); // rejects an unknown format now
        return tok;
    }

    std::vector<Token> compileText(const QString& text, const Template& t) const
    {
        std::vector<Token> out;
        QString literal;
        for (int i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            if (ch == QLatin1Char('{')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) { literal += ch; ++i; continue; }
                const int end = text.indexOf(QLatin1Char('}'), i);
                if (end < 0)
                    throw ReportError(errBadTemplate, QStringLiteral("Unclosed placeholder in \"%1\" of %2.").arg(text, t.path));
                if (!literal.isEmpty()) { out.push_back({TokenKind::Literal, literal, -1}); literal.clear(); }
                const QString inner = text.mid(i + 1, end - i - 1);
                const int colon = inner.indexOf(QLatin1Char(':'));
                out.push_back(column(colon < 0 ? inner : inner.left(colon), colon < 0 ? QString() : inner.mid(colon + 1), t));
                i = end;
            } else if (ch == QLatin1Char('}') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                literal += ch; ++i;
            } else {
                literal += ch;
            }
        }
        if (!literal.isEmpty())
            out.push_back({TokenKind::Literal, literal, -1});
        return out;
    }

    const db::Value& valueOf(const Token& tok, int row) const
    {
        static const db::Value null;
        if (row < 0 || row >= static_cast<int>(data->rows.size()))
            return null;
        if (tok.kind == TokenKind::Column) {
            const auto& r = data->rows[row];
            return tok.column < static_cast<int>(r.size()) ? r[tok.column] : null;
        }
        const int lr = row < static_cast<int>(data->lookupRow.size()) ? data->lookupRow[row] : -1;
        return lr < 0 ? null : data->lookupRows[lr][tok.column];
    }

    struct State {
        int page = 0, pages = 0, groupRows = 0;
    };

    QString resolve(const std::vector<Token>& tokens, int row, const State& st) const
    {
        QString out;
        // A column that shows nothing between two blanks ("{FIRST} {MIDDLE} {LAST}" without a middle
        // name) leaves one blank, not two.
        bool emptyAfterBlank = false;
        for (const Token& tok : tokens) {
            const bool collapse = emptyAfterBlank;
            emptyAfterBlank = false;
            switch (tok.kind) {
            case TokenKind::Literal:
                out += collapse && tok.text.startsWith(QLatin1Char(' ')) ? tok.text.mid(1) : tok.text;
                break;
            case TokenKind::Column:
            case TokenKind::LookupColumn: {
                const QString shown = FormatValue(valueOf(tok, row), tok.text);
                emptyAfterBlank = shown.isEmpty() && out.endsWith(QLatin1Char(' '));
                out += shown;
                break;
            }
            case TokenKind::PageNumber: out += QString::number(st.page); break;
            case TokenKind::PageCount: out += QString::number(st.pages); break;
            case TokenKind::GroupCount: out += QString::number(st.groupRows); break;
            case TokenKind::RecordCount: out += QString::number(data->columns.isEmpty() ? 0 : data->rows.size()); break;
            case TokenKind::PrintDate: out += printDate; break;
            }
        }
        return out;
    }

    Fitted fit(const Item& it, const QString& text, const QSize& box, bool grow) const
    {
        const bool oneLine = !it.wrap && !grow;
        if (oneLine && FontFor(it, it.size).width(text) <= box.width() + 0.5)
            return {it.size, {}, true, 0};
        // A text that does not fit at once is measured once for the program's run: the layouts of
        // a print run (each form a job of its own) fit the same captions and values again.
        // Painting and layout happen on the UI thread only.
        static QHash<FitKey, Fitted> fitted;
        const FitKey key{text, it.family, it.size, it.scale, box, quint8(it.bold | it.italic << 1 | it.wrap << 2 | grow << 3)};
        auto known = fitted.constFind(key);
        if (known != fitted.constEnd())
            return *known;
        if (fitted.size() > 50000)
            fitted.clear();
        return *fitted.insert(key, FitText(it, text, box, grow));
    }

    // The shape of a band for a row; its height is the section's unless an item grows.
    const BandShape* shape(const CompiledSection& s, int row) const
    {
        if (!s.grows)
            return nullptr;
        const quint64 key = (quint64(quint32(s.index)) << 32) | quint32(row + 1);
        auto known = shapes.find(key);
        if (known != shapes.end())
            return &known->second;
        BandShape b;
        b.height = s.height;
        const int n = static_cast<int>(s.items.size());
        std::vector<int> extra(n, 0);
        bool any = false;
        State st;
        for (int i = 0; i < n; ++i) {
            const Item& it = *s.items[i].item;
            if (!it.grow || it.kind != ItemKind::Text)
                continue;
            const QString text = resolve(s.items[i].tokens, row, st);
            if (text.isEmpty())
                continue;
            extra[i] = qMax(0, fit(it, text, QSize(it.w, it.h), true).height - it.h);
            any = any || extra[i] > 0;
        }
        if (any) {
            // An item moves down by what grew above it, whatever its column, so that the rows of a
            // list stay level; items are taken top first.
            std::vector<int> order(n), shift(n, 0);
            for (int i = 0; i < n; ++i)
                order[i] = i;
            auto rectOf = [&](int i) {
                const Item& it = *s.items[i].item;
                return QRect(it.x, it.y, it.w, it.h).normalized();
            };
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return rectOf(a).top() < rectOf(b).top(); });
            int lowest = 0, grown = 0;
            for (int a = 0; a < n; ++a) {
                const int i = order[a];
                const QRect r = rectOf(i);
                for (int c = 0; c < a; ++c) {
                    const int g = order[c];
                    const QRect above = rectOf(g);
                    if (above.top() + above.height() <= r.top() + 5)
                        shift[i] = qMax(shift[i], shift[g] + extra[g]);
                }
                lowest = qMax(lowest, r.top() + r.height());
                grown = qMax(grown, r.top() + r.height() + shift[i] + extra[i]);
            }
            b.height = qMax(s.height, grown + qMax(0, s.height - lowest));
            b.shift = std::move(shift);
            b.extra = std::move(extra);
        }
        return &shapes.emplace(key, std::move(b)).first->second;
    }

    int bandHeight(const CompiledSection& s, int row) const
    {
        const BandShape* b = shape(s, row);
        return b ? b->height : s.height;
    }
};

Layout::Layout(std::shared_ptr<const Template> tmpl, std::shared_ptr<const DataSet> data, RenderOptions options)
    : d(std::make_unique<Impl>()), tmpl_(std::move(tmpl))
{
    d->data = std::move(data);
    d->options = std::move(options);
    d->marginLeft = d->options.leftMargin.value_or(tmpl_->marginLeft);
    d->groupCount = static_cast<int>(tmpl_->groups.size());
    for (auto it = d->options.sectionHeights.begin(); it != d->options.sectionHeights.end(); ++it)
        if (!tmpl_->findSection(it.key()))
            throw ReportError(errSubscriptOutOfRange, QStringLiteral("The report template %1 has no section %2.").arg(tmpl_->path, it.key()));
    for (const Section& s : tmpl_->sections) {
        CompiledSection cs;
        cs.section = &s;
        cs.index = static_cast<int>(d->sections.size());
        cs.height = qMax(0, d->options.sectionHeights.value(s.name.toUpper(), s.height));
        // The page's bands keep their height: the body's room is measured by them.
        const bool pageBand = s.name.compare(QLatin1String("pageHeader"), Qt::CaseInsensitive) == 0
                              || s.name.compare(QLatin1String("pageFooter"), Qt::CaseInsensitive) == 0;
        for (const Item& item : s.items) {
            cs.grows = cs.grows || (item.grow && item.kind == ItemKind::Text && !pageBand);
            CompiledItem ci;
            ci.item = &item;
            if (item.kind == ItemKind::Text) {
                ci.tokens = d->compileText(item.text, *tmpl_);
                for (const Token& tok : ci.tokens)
                    ci.showsData = ci.showsData || tok.kind == TokenKind::Column || tok.kind == TokenKind::LookupColumn;
            }
            else if (item.kind == ItemKind::Check)
                ci.check = d->column(item.text, QString(), *tmpl_);
            cs.items.push_back(std::move(ci));
        }
        d->sections.insert(s.name.toUpper(), std::move(cs));
    }
    for (const Group& g : tmpl_->groups)
        for (const QString& f : g.field.split(QLatin1Char(',')))
            if (f.trimmed() != QLatin1String("#ROW"))
                d->column(f.trimmed(), QString(), *tmpl_);
}

Layout::~Layout() = default;

QSize Layout::pageSize() const { return QSize(tmpl_->pageWidth, tmpl_->pageHeight); }

namespace {

// Walks the bands over the rows; `place` receives each band with its row and page position.
template <typename Height, typename Place, typename PageStart, typename PageEnd>
void WalkBands(const Template& t, const QHash<QString, CompiledSection>& sections, const DataSet& data, int groupCount,
               Height heightOf, Place place, PageStart pageStart, PageEnd pageEnd)
{
    const auto ph = sections.constFind(QStringLiteral("PAGEHEADER"));
    const auto pf = sections.constFind(QStringLiteral("PAGEFOOTER"));
    const CompiledSection* pageHeader = ph != sections.constEnd() ? &*ph : nullptr;
    const CompiledSection* pageFooter = pf != sections.constEnd() ? &*pf : nullptr;
    const int footerHeight = pageFooter ? pageFooter->height : 0;
    const int bodyBottom = t.pageHeight - t.marginBottom - footerHeight;
    int y = 0, bodyTop = 0;
    bool open = false, breakPending = false;
    int lastRow = -1;

    auto closePage = [&] {
        if (pageFooter)
            place(*pageFooter, lastRow, t.pageHeight - t.marginBottom - footerHeight, 0);
        pageEnd();
        open = false;
    };
    auto openPage = [&](int row) {
        pageStart();
        open = true;
        y = t.marginTop;
        if (pageHeader) {
            place(*pageHeader, row, y, 0);
            y += pageHeader->height;
        }
        bodyTop = y;
    };
    auto emit = [&](const QString& name, int row, int groupRows) {
        auto it = sections.constFind(name);
        if (it == sections.constEnd())
            return;
        const CompiledSection& s = *it;
        const int height = heightOf(s, row);
        if (!open) {
            openPage(row);
        } else if (breakPending || (s.section->newPageBefore && y > bodyTop) || (y + height > bodyBottom && y > bodyTop)) {
            closePage();
            openPage(row);
        }
        breakPending = false;
        place(s, row, y, groupRows);
        y += height;
        lastRow = row;
        if (s.section->newPageAfter)
            breakPending = true;
    };

    const int rows = static_cast<int>(data.rows.size());
    std::vector<QString> current(groupCount);
    std::vector<int> groupRows(groupCount, 0);
    // A group may break on several columns, "PERSID,ID_CLIENT".
    std::vector<std::vector<int>> groupCols;
    for (const Group& g : t.groups) {
        std::vector<int> cols;
        for (const QString& f : g.field.split(QLatin1Char(',')))
            cols.push_back(f.trimmed() == QLatin1String("#ROW") ? -2 : data.columns.indexOf(f.trimmed().toUpper()));
        groupCols.push_back(cols);
    }
    // "#ROW" makes every row a group of its own (one form per row).
    auto groupValue = [&](int g, int r) {
        QString v;
        for (int c : groupCols[g])
            v += (c >= 0 ? data.rows[r][c].toString() : c == -2 ? QString::number(r) : QString()) + QChar(0x1f);
        return v;
    };
    emit(QStringLiteral("REPORTHEADER"), rows ? 0 : -1, 0);
    for (int r = 0; r < rows; ++r) {
        int changed = groupCount; // first group level whose value changes
        for (int g = 0; g < groupCount; ++g) {
            if (r == 0 || groupValue(g, r) != current[g]) { changed = g; break; }
        }
        if (r > 0)
            for (int g = groupCount - 1; g >= changed; --g)
                emit(QStringLiteral("GF%1").arg(g + 1), r - 1, groupRows[g]);
        for (int g = changed; g < groupCount; ++g) {
            current[g] = groupValue(g, r);
            groupRows[g] = 0;
            emit(QStringLiteral("GH%1").arg(g + 1), r, 0);
        }
        for (int g = 0; g < groupCount; ++g)
            ++groupRows[g];
        emit(QStringLiteral("DETAIL"), r, groupCount ? groupRows[groupCount - 1] : r + 1);
    }
    if (rows > 0)
        for (int g = groupCount - 1; g >= 0; --g)
            emit(QStringLiteral("GF%1").arg(g + 1), rows - 1, groupRows[g]);
    breakPending = false;
    emit(QStringLiteral("REPORTFOOTER"), rows ? rows - 1 : -1, rows);
    if (!open)
        openPage(-1);
    closePage();
}

} // namespace

int Layout::PageCount() const
{
    int pages = 0;
    WalkBands(*tmpl_, d->sections, *d->data, d->groupCount,
              [&](const CompiledSection& s, int row) { return d->bandHeight(s, row); },
              [](const CompiledSection&, int, int, int) {}, [&] { ++pages; }, [] {});
    return pages;
}

void Layout::Run(const std::function<void(int, const Page&)>& sink) const
{
    Impl::State st;
    st.pages = PageCount();
    Page page;
    const int left = d->marginLeft;
    WalkBands(
        *tmpl_, d->sections, *d->data, d->groupCount,
        [&](const CompiledSection& s, int row) { return d->bandHeight(s, row); },
        [&](const CompiledSection& s, int row, int top, int groupRows) {
            st.groupRows = groupRows;
            const BandShape* shape = d->shape(s, row);
            const bool grown = shape && !shape->shift.empty();
            for (size_t i = 0; i < s.items.size(); ++i) {
                const CompiledItem& ci = s.items[i];
                const Item& it = *ci.item;
                PlacedItem p;
                p.item = &it;
                p.rect = QRect(left + it.x, top + it.y, it.w, it.h);
                if (grown)
                    p.rect.adjust(0, shape->shift[i], 0, shape->shift[i] + shape->extra[i]);
                p.section = s.section->name;
                if (it.kind == ItemKind::Text) {
                    p.text = d->resolve(ci.tokens, row, st);
                    if (p.text.isEmpty())
                        continue;
                } else if (it.kind == ItemKind::Check) {
                    if (!Marked(d->valueOf(ci.check, row)))
                        continue;
                    p.text = it.mark;
                }
                if (it.kind == ItemKind::Text || it.kind == ItemKind::Check) {
                    Fitted f = d->fit(it, p.text, p.rect.size(), it.grow && s.grows);
                    p.size = f.size;
                    p.lines = std::move(f.lines);
                    // The template's own texts are its maker's to fit; what the user typed is
                    // what the user is told about.
                    p.overflow = !f.fits && ci.showsData;
                }
                page.items.push_back(std::move(p));
            }
        },
        [&] { ++st.page; page.items.clear(); },
        [&] { sink(st.page - 1, page); });
}

std::vector<Page> Layout::AllPages() const
{
    std::vector<Page> pages;
    Run([&](int, const Page& p) { pages.push_back(p); });
    return pages;
}

std::vector<Overflow> Layout::Overflows() const
{
    std::vector<Overflow> out;
    QSet<QPair<const Item*, QString>> seen;
    Run([&](int index, const Page& page) {
        for (const PlacedItem& p : page.items)
            if (p.overflow && !seen.contains({p.item, p.text})) {
                seen.insert({p.item, p.text});
                out.push_back({index, p.item->label, p.text});
            }
    });
    return out;
}

Page Layout::PageAt(int index) const
{
    Page out;
    Run([&](int i, const Page& p) { if (i == index) out = p; });
    return out;
}

// ---------------------------------------------------------------- painting

namespace {

// Gives a text its colour. A text takes only the colour of its pen: the pen of the line or box
// drawn before it serves when its colour is the text's, which spares a PDF a new graphics state
// for each text.
void UseTextColor(QPainter& painter, const QColor& color)
{
    const QPen& pen = painter.pen();
    if (pen.style() == Qt::NoPen || pen.brush().style() != Qt::SolidPattern || pen.color() != color)
        painter.setPen(color);
}

// Where each line of a text item starts its baseline: each line is placed by its own measure,
// which is much cheaper than a text layout per item.
template <typename DrawLine>
void ForEachLine(const PlacedItem& p, FontEntry& fe, DrawLine drawLine)
{
    const Item& it = *p.item;
    const QRectF r(p.rect);
    const int count = p.lines.isEmpty() ? 1 : static_cast<int>(p.lines.size());
    const qreal block = fe.blockHeight(count);
    qreal y = r.top() + fe.metrics.ascent();
    if (it.align & Qt::AlignVCenter)
        y = r.top() + (r.height() - block) / 2 + fe.metrics.ascent();
    else if (it.align & Qt::AlignBottom)
        y = r.bottom() - block + fe.metrics.ascent();
    for (int i = 0; i < count; ++i) {
        const QString& line = p.lines.isEmpty() ? p.text : p.lines.at(i);
        const qreal width = fe.width(line);
        qreal x = r.left();
        if (it.align & Qt::AlignHCenter)
            x = r.left() + (r.width() - width) / 2;
        else if (it.align & Qt::AlignRight)
            x = r.right() - width;
        // A text wider than its box (the user was told) starts at the box and runs past its end.
        if (!drawLine(QPointF(qMax(x, r.left()), y), line))
            return;
        y += fe.metrics.lineSpacing();
    }
}

FontEntry& FontOf(const PlacedItem& p)
{
    return FontFor(*p.item, p.size > 0 ? p.size : p.item->size);
}

void DrawText(QPainter& painter, const PlacedItem& p)
{
    FontEntry& fe = FontOf(p);
    UseTextColor(painter, p.item->color);
    ForEachLine(p, fe, [&](const QPointF& at, const QString& line) {
        const QList<QGlyphRun>& runs = fe.glyphs(line);
        if (!runs.isEmpty()) {
            for (const QGlyphRun& run : runs)
                painter.drawGlyphRun(at, run);
        } else {
            painter.setFont(fe.font);
            painter.drawText(at, line);
        }
        return true;
    });
}

} // namespace

void PaintPage(QPainter& painter, const Page& page)
{
    for (const PlacedItem& p : page.items) {
        const Item& it = *p.item;
        switch (it.kind) {
        case ItemKind::Line: {
            QPen pen(it.color);
            pen.setWidth(it.lineWidth);
            pen.setCosmetic(it.lineWidth == 0);
            painter.setPen(pen);
            painter.drawLine(p.rect.topLeft(), p.rect.topLeft() + QPoint(p.rect.width(), p.rect.height()));
            break;
        }
        case ItemKind::Box: {
            if (it.fill.isValid())
                painter.fillRect(p.rect, it.fill);
            if (it.lineWidth > 0) {
                QPen pen(it.color);
                pen.setWidth(it.lineWidth);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(p.rect);
            }
            break;
        }
        case ItemKind::Text:
        case ItemKind::Check:
            DrawText(painter, p);
            break;
        }
    }
}

void PaintAll(const Layout& layout, QPagedPaintDevice& device, double dpi)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(errOutputFailed, QStringLiteral("The report cannot be written to its destination."));
    const double scale = dpi / kTwipsPerInch;
    bool first = true;
    bool failed = false;
    layout.Run([&](int, const Page& page) {
        if (failed)
            return;
        if (!first && !device.newPage()) {
            failed = true;
            return;
        }
        first = false;
        painter.save();
        painter.scale(scale, scale);
        PaintPage(painter, page);
        painter.restore();
    });
    if (!painter.end() || failed)
        throw ReportError(errOutputFailed, QStringLiteral("The report could not be completed on its destination."));
}

// ---------------------------------------------------------------- PDF documents

// A print run sends every form as PDF documents of its own, and a PDF writer builds the fonts of
// each document anew: it reads every glyph back from the font and searches the whole character
// table to name it, which costs more than drawing the form. The documents here are written
// directly instead: the pages as the painter would draw them, and each font once per process as
// a program of the glyphs the documents have used so far (their outlines as the font file holds
// them), ready to be copied into every document that uses it. A page that holds what this cannot
// write (a text without its glyphs, a colour that is not opaque, a font that may not be embedded
// or is drawn bold or slanted by the font engine) is written by Qt's PDF writer.

namespace {

quint16 U16(const QByteArray& t, qsizetype at)
{
    return at >= 0 && at + 2 <= t.size() ? quint16((uchar(t[at]) << 8) | uchar(t[at + 1])) : 0;
}
qint16 S16(const QByteArray& t, qsizetype at) { return static_cast<qint16>(U16(t, at)); }
quint32 U32(const QByteArray& t, qsizetype at) { return (quint32(U16(t, at)) << 16) | U16(t, at + 2); }
void Put16(QByteArray& t, qsizetype at, quint16 v)
{
    t[at] = char(v >> 8);
    t[at + 1] = char(v & 0xff);
}
void Append16(QByteArray& t, quint16 v)
{
    t += char(v >> 8);
    t += char(v & 0xff);
}
void Append32(QByteArray& t, quint32 v)
{
    Append16(t, quint16(v >> 16));
    Append16(t, quint16(v & 0xffff));
}

// A number as a PDF writes it, to a thousandth.
void Num(QByteArray& out, double v)
{
    qint64 m = std::llround(v * 1000);
    if (m < 0) {
        out += '-';
        m = -m;
    }
    char digits[24];
    int n = 0;
    qint64 whole = m / 1000;
    do {
        digits[n++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (n > 0)
        out += digits[--n];
    int frac = static_cast<int>(m % 1000);
    if (frac) {
        out += '.';
        for (int div = 100; div > 0 && frac; div /= 10) {
            out += char('0' + frac / div);
            frac %= div;
        }
    }
}

void Hex4(QByteArray& out, uint v)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hex[(v >> shift) & 0xf];
}

// zlib's fastest level suits a page, which is written once; a font program is kept for every
// document, and packed as small as zlib can.
QByteArray Deflated(const QByteArray& data, int level)
{
    return qCompress(data, level).mid(4);  // qCompress puts the length before the zlib stream
}

// One TrueType face as the documents embed it.
struct PdfFace {
    int id = 0;
    QByteArray name;                       // PostScript-style, "DejaVuSans-Bold"
    QByteArray head, hhea, maxp, hmtx, loca, glyf, cvt, fpgm, prep;
    int unitsPerEm = 1000, glyphCount = 0, hMetrics = 0;
    bool longLoca = false;
    double italicAngle = 0;
    int ascent = 0, descent = 0, capHeight = 0, bbox[4] = {0, 0, 0, 0};
    std::vector<bool> used;                // glyphs in the font program
    QHash<quint32, uint> unicode;          // glyph -> character
    bool stale = true;                     // glyphs were added since the program was built
    QByteArray program, toUnicode, widths, subsetName;
    int programLength = 0;

    quint32 offset(quint32 g) const { return longLoca ? U32(loca, 4 * g) : 2u * U16(loca, 2 * g); }
    int advance(quint32 g) const { return U16(hmtx, 4 * qsizetype(g < quint32(hMetrics) ? g : hMetrics - 1)); }
    int bearing(quint32 g) const
    {
        return g < quint32(hMetrics) ? S16(hmtx, 4 * qsizetype(g) + 2) : S16(hmtx, 4 * qsizetype(hMetrics) + 2 * qsizetype(g - hMetrics));
    }
    double scaled(int units) const { return units * 1000.0 / unitsPerEm; }
    // A glyph's width in thousandths of the text size, as the document gives it.
    double width(quint32 g) const { return static_cast<double>(std::llround(scaled(advance(g)) * 1000)) / 1000; }

    bool use(quint32 g)
    {
        if (g >= quint32(glyphCount))
            return false;
        if (used[g])
            return true;
        used[g] = true;
        stale = true;
        const quint32 start = offset(g), end = offset(g + 1);
        if (end > start + 10 && end <= quint32(glyf.size()) && S16(glyf, start) < 0) {
            // A composite glyph is drawn from others, which the program must hold too.
            qsizetype at = start + 10;
            for (;;) {
                const quint16 flags = U16(glyf, at);
                use(U16(glyf, at + 2));
                at += 4 + ((flags & 0x1) ? 4 : 2) + ((flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
                if (!(flags & 0x20) || at >= end)
                    break;
            }
        }
        return true;
    }

    // The font program: the font's own tables, its glyphs other than those used left empty.
    void build()
    {
        if (!stale)
            return;
        stale = false;
        QByteArray newGlyf, newLoca, newHmtx;
        for (int g = 0; g < glyphCount; ++g) {
            Append32(newLoca, quint32(newGlyf.size()));
            if (used[g]) {
                const quint32 start = offset(g), end = offset(g + 1);
                if (end > start && end <= quint32(glyf.size()))
                    newGlyf += glyf.mid(start, end - start);
                while (newGlyf.size() % 4)
                    newGlyf += '\0';
            }
            Append16(newHmtx, used[g] ? quint16(advance(g)) : 0);
            Append16(newHmtx, used[g] ? quint16(bearing(g)) : 0);
        }
        Append32(newLoca, quint32(newGlyf.size()));
        QByteArray newHead = head, newHhea = hhea;
        Put16(newHead, 8, 0);              // checkSumAdjustment: not kept for a subset
        Put16(newHead, 10, 0);
        Put16(newHead, 50, 1);             // long offsets
        Put16(newHhea, 34, quint16(glyphCount));
        const std::pair<const char*, const QByteArray*> all[] = {{"cvt ", &cvt}, {"fpgm", &fpgm}, {"glyf", &newGlyf}, {"head", &newHead},
                                                                 {"hhea", &newHhea}, {"hmtx", &newHmtx}, {"loca", &newLoca}, {"maxp", &maxp},
                                                                 {"prep", &prep}};
        std::vector<std::pair<const char*, const QByteArray*>> tables;
        for (const auto& t : all)
            if (!t.second->isEmpty())
                tables.push_back(t);
        const quint16 count = quint16(tables.size());
        quint16 power = 1, log = 0;
        while (power * 2 <= count) {
            power *= 2;
            ++log;
        }
        QByteArray file;
        Append32(file, 0x00010000);
        Append16(file, count);
        Append16(file, quint16(power * 16));
        Append16(file, log);
        Append16(file, quint16(count * 16 - power * 16));
        quint32 at = 12 + 16u * count;
        QByteArray body;
        for (const auto& t : tables) {
            QByteArray data = *t.second;
            const quint32 length = quint32(data.size());
            while (data.size() % 4)
                data += '\0';
            quint32 sum = 0;
            for (qsizetype i = 0; i < data.size(); i += 4)
                sum += U32(data, i);
            file += QByteArray(t.first, 4);
            Append32(file, sum);
            Append32(file, at + quint32(body.size()));
            Append32(file, length);
            body += data;
        }
        file += body;
        programLength = static_cast<int>(file.size());
        program = Deflated(file, 9);

        // The subset's name changes with its glyphs, so that no reader takes one for another.
        const size_t h = qHashBits(newLoca.constData(), size_t(newLoca.size()), size_t(id));
        subsetName.clear();
        for (int i = 0; i < 6; ++i)
            subsetName += char('A' + (h >> (5 * i)) % 26);
        subsetName += '+' + name;

        widths = "[";
        int last = -2;
        for (int g = 0; g < glyphCount; ++g) {
            if (!used[g])
                continue;
            if (g != last + 1) {
                if (last >= 0)
                    widths += "] ";
                widths += QByteArray::number(g) + " [";
            } else {
                widths += ' ';
            }
            Num(widths, width(quint32(g)));
            last = g;
        }
        widths += last >= 0 ? "]]" : "]";

        QByteArray map;
        int inBlock = 0;
        QByteArray block;
        auto flush = [&] {
            if (inBlock)
                map += QByteArray::number(inBlock) + " beginbfchar\n" + block + "endbfchar\n";
            inBlock = 0;
            block.clear();
        };
        for (int g = 0; g < glyphCount; ++g) {
            const uint c = used[g] ? unicode.value(quint32(g)) : 0;
            if (!c)
                continue;
            block += '<';
            Hex4(block, uint(g));
            block += "> <";
            if (QChar::requiresSurrogates(c)) {
                Hex4(block, QChar::highSurrogate(c));
                Hex4(block, QChar::lowSurrogate(c));
            } else {
                Hex4(block, c);
            }
            block += ">\n";
            if (++inBlock == 100)
                flush();
        }
        flush();
        const QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                                "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                                "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                                "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
                                + map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        toUnicode = Deflated(cmap, 9);
    }

    // Each glyph read back as the first character the font draws with it (a ligature as its
    // presentation form), for a reader that copies the text.
    void nameGlyphs(const QRawFont& font)
    {
        std::vector<QChar> chars;
        chars.reserve(0x10000);
        for (uint c = 1; c < 0x10000; ++c)
            if (!QChar::isSurrogate(c))
                chars.push_back(QChar(char16_t(c)));
        std::vector<quint32> glyphs(chars.size());
        int count = static_cast<int>(glyphs.size());
        if (!font.glyphIndexesForChars(chars.data(), static_cast<int>(chars.size()), glyphs.data(), &count))
            return;
        for (int i = 0; i < count; ++i)
            if (glyphs[size_t(i)] != 0 && !unicode.contains(glyphs[size_t(i)]))
                unicode.insert(glyphs[size_t(i)], chars[size_t(i)].unicode());
    }
};

QByteArray PdfName(const QString& text)
{
    QByteArray out;
    for (QChar c : text)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            out += char(c.unicode());
    return out;
}

// The faces the documents have used, by the font engine a glyph run names. The documents may be
// written on any thread.
class PdfFaces {
public:
    QMutex mutex;

    // Null for a face that is not embedded as it is.
    PdfFace* of(const QRawFont& font)
    {
        auto known = byFont_.constFind(font);
        if (known != byFont_.constEnd())
            return *known;
        PdfFace* face = load(font);
        byFont_.insert(font, face);
        return face;
    }

private:
    QHash<QRawFont, PdfFace*> byFont_;
    QHash<QByteArray, PdfFace*> byIdentity_;
    std::vector<std::unique_ptr<PdfFace>> faces_;

    PdfFace* load(const QRawFont& font)
    {
        const QByteArray head = font.fontTable("head"), os2 = font.fontTable("OS/2"), post = font.fontTable("post");
        if (head.size() < 54 || U32(head, 12) != 0x5F0F3CF5)
            return nullptr;
        // Embedding that the font's maker does not allow, or only as bitmaps.
        const quint16 fsType = U16(os2, 8);
        if ((fsType & 0xf) == 0x2 || (fsType & 0x200))
            return nullptr;
        // A bold or slanted face the engine makes from a plain one is not in the font program.
        const int weightClass = os2.size() >= 6 ? U16(os2, 4) : 400;
        const double italicAngle = post.size() >= 8 ? static_cast<qint32>(U32(post, 4)) / 65536.0 : 0;
        if (font.weight() >= QFont::DemiBold && weightClass < QFont::DemiBold)
            return nullptr;
        if (font.style() != QFont::StyleNormal && italicAngle == 0 && !(U16(head, 44) & 0x2))
            return nullptr;
        // A variable font draws its instances from more than its outlines.
        if (!font.fontTable("fvar").isEmpty())
            return nullptr;
        const QByteArray identity = font.familyName().toUtf8() + '\x1f' + font.styleName().toUtf8() + '\x1f'
                                    + QByteArray::number(weightClass) + '\x1f' + head.mid(28, 16);
        auto known = byIdentity_.constFind(identity);
        if (known != byIdentity_.constEnd())
            return *known;

        auto face = std::make_unique<PdfFace>();
        face->head = head;
        face->hhea = font.fontTable("hhea");
        face->maxp = font.fontTable("maxp");
        face->hmtx = font.fontTable("hmtx");
        face->loca = font.fontTable("loca");
        face->glyf = font.fontTable("glyf");
        face->cvt = font.fontTable("cvt ");
        face->fpgm = font.fontTable("fpgm");
        face->prep = font.fontTable("prep");
        face->unitsPerEm = U16(head, 18);
        face->longLoca = S16(head, 50) == 1;
        face->glyphCount = U16(face->maxp, 4);
        face->hMetrics = U16(face->hhea, 34);
        if (face->hhea.size() < 36 || face->maxp.size() < 6 || face->glyf.isEmpty() || face->unitsPerEm < 16 || face->glyphCount < 1
            || face->hMetrics < 1 || face->hmtx.size() < 4 * face->hMetrics + 2 * (face->glyphCount - face->hMetrics)
            || face->loca.size() < (face->glyphCount + 1) * (face->longLoca ? 4 : 2))
            return nullptr;
        face->id = static_cast<int>(faces_.size()) + 1;
        face->italicAngle = italicAngle;
        face->ascent = S16(face->hhea, 4);
        face->descent = S16(face->hhea, 6);
        face->capHeight = os2.size() >= 90 && U16(os2, 0) >= 2 ? S16(os2, 88) : face->ascent;
        for (int i = 0; i < 4; ++i)
            face->bbox[i] = S16(head, 36 + 2 * i);
        const QString style = font.styleName();
        face->name = PdfName(font.familyName());
        if (!style.isEmpty() && !QStringList{"Regular", "Book", "Normal", "Roman"}.contains(style, Qt::CaseInsensitive))
            face->name += '-' + PdfName(style);
        if (face->name.isEmpty())
            face->name = "Font" + QByteArray::number(face->id);
        face->used.assign(size_t(face->glyphCount), false);
        face->use(0);
        face->nameGlyphs(font);
        PdfFace* out = face.get();
        faces_.push_back(std::move(face));
        byIdentity_.insert(identity, out);
        return out;
    }
};

PdfFaces& Faces()
{
    static PdfFaces faces;
    return faces;
}

// The drawing of one page as PDF operators, in twips from the top left corner.
class PdfPage {
public:
    QByteArray ops;
    QList<PdfFace*> faces;                 // of the whole document, in order of first use

    explicit PdfPage(QList<PdfFace*>& documentFaces) : docFaces_(documentFaces) { ops.reserve(1 << 16); }

    // False when the page holds what is not written here.
    bool paint(const Page& page)
    {
        for (const PlacedItem& p : page.items) {
            const Item& it = *p.item;
            switch (it.kind) {
            case ItemKind::Line:
                endText();
                if (!stroke(it.color, it.lineWidth))
                    return false;
                point(p.rect.topLeft());
                ops += "m ";
                point(p.rect.topLeft() + QPoint(p.rect.width(), p.rect.height()));
                ops += "l S\n";
                break;
            case ItemKind::Box:
                endText();
                if (it.fill.isValid()) {
                    if (!fill(it.fill))
                        return false;
                    rect(p.rect);
                    ops += "f\n";
                }
                if (it.lineWidth > 0) {
                    if (!stroke(it.color, it.lineWidth))
                        return false;
                    rect(p.rect);
                    ops += "S\n";
                }
                break;
            case ItemKind::Text:
            case ItemKind::Check:
                if (!text(p))
                    return false;
                break;
            }
        }
        endText();
        return true;
    }

private:
    QList<PdfFace*>& docFaces_;
    QRgb stroke_ = 0, fill_ = 0;
    bool strokeSet_ = false, fillSet_ = false;
    int width_ = -1;
    bool inText_ = false;                  // inside a text object (no lines or boxes there)
    qreal lineX_ = 0, lineY_ = 0;          // where its last line of glyphs starts
    int fontId_ = 0;
    double fontSize_ = 0;

    void endText()
    {
        if (inText_)
            ops += "ET\n";
        inText_ = false;
    }

    void numbers(std::initializer_list<double> values)
    {
        for (double v : values) {
            Num(ops, v);
            ops += ' ';
        }
    }
    void point(const QPoint& at) { numbers({double(at.x()), double(at.y())}); }
    void rect(const QRect& r)
    {
        numbers({double(r.x()), double(r.y()), double(r.width()), double(r.height())});
        ops += "re ";
    }
    void color(const QColor& c)
    {
        Num(ops, c.redF());
        ops += ' ';
        Num(ops, c.greenF());
        ops += ' ';
        Num(ops, c.blueF());
    }
    bool fill(const QColor& c)
    {
        if (c.alpha() != 255)
            return false;
        if (!fillSet_ || fill_ != c.rgb()) {
            color(c);
            ops += " rg\n";
            fill_ = c.rgb();
            fillSet_ = true;
        }
        return true;
    }
    // The pens of the items: square ends, bevelled corners; width 0 is a hairline.
    bool stroke(const QColor& c, int width)
    {
        if (c.alpha() != 255)
            return false;
        if (!strokeSet_ || stroke_ != c.rgb()) {
            color(c);
            ops += " RG\n";
            stroke_ = c.rgb();
            strokeSet_ = true;
        }
        if (width != width_) {
            ops += QByteArray::number(width) + " w\n";
            width_ = width;
        }
        return true;
    }

    bool text(const PlacedItem& p)
    {
        if (!fill(p.item->color))
            return false;
        FontEntry& fe = FontOf(p);
        bool written = true;
        ForEachLine(p, fe, [&](const QPointF& at, const QString& line) {
            const QList<QGlyphRun>& runs = fe.glyphs(line);
            written = !runs.isEmpty();
            for (const QGlyphRun& run : runs)
                written = written && glyphs(at, run);
            return written;
        });
        return written;
    }

    // The glyphs each put at its place, as the painter places them.
    bool glyphs(const QPointF& at, const QGlyphRun& run)
    {
        if (run.overline() || run.underline() || run.strikeOut())
            return false;
        const QRawFont font = run.rawFont();
        PdfFace* face = Faces().of(font);
        if (!face)
            return false;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (quint32 g : glyphs)
            if (!face->use(g))
                return false;
        if (!docFaces_.contains(face))
            docFaces_.append(face);
        // A line of glyphs is one array: each glyph moves the next on by its width, and a number
        // between two glyphs corrects that to where the painter puts the second. Texts that follow
        // one another share a text object, and a font while they can.
        const double size = font.pixelSize();
        if (!inText_) {
            ops += "BT 1 0 0 -1 0 0 Tm\n";
            inText_ = true;
            lineX_ = lineY_ = 0;
            fontId_ = 0;
        }
        if (fontId_ != face->id || fontSize_ != size) {
            ops += "/F";
            Num(ops, face->id);
            ops += ' ';
            Num(ops, size);
            ops += " Tf\n";
            fontId_ = face->id;
            fontSize_ = size;
        }
        qreal next = 0;
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const qreal x = at.x() + positions[i].x(), y = -(at.y() + positions[i].y());
            if (i == 0 || y != lineY_) {
                if (i > 0)
                    ops += "] TJ\n";
                numbers({x - lineX_, y - lineY_});
                ops += "Td [";
                lineX_ = x;
                lineY_ = y;
                next = x;
            } else if (const double shift = (next - x) * 1000 / size; std::abs(shift) >= 0.0005) {
                Num(ops, shift);
                next = x;
            }
            ops += '<';
            Hex4(ops, glyphs[i]);
            ops += '>';
            next += face->width(glyphs[i]) * size / 1000;
        }
        ops += "] TJ\n";
        return true;
    }
};

QByteArray PdfText(const QString& text)
{
    QByteArray out = "<FEFF";
    for (QChar c : text)
        Hex4(out, c.unicode());
    return out + '>';
}

// The objects of one PDF file, numbered as they are made and written in any order.
class PdfFile {
public:
    QByteArray out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";

    int reserve()
    {
        at_.push_back(-1);
        return static_cast<int>(at_.size());
    }
    void object(int n, const QByteArray& body)
    {
        at_[size_t(n - 1)] = out.size();
        out += QByteArray::number(n) + " 0 obj\n" + body + "\nendobj\n";
    }
    void stream(int n, QByteArray dict, const QByteArray& data)
    {
        at_[size_t(n - 1)] = out.size();
        out += QByteArray::number(n) + " 0 obj\n<< /Length " + QByteArray::number(data.size()) + ' ' + dict + " >>\nstream\n" + data
               + "\nendstream\nendobj\n";
    }
    QByteArray finish(int root, int info)
    {
        const qsizetype xref = out.size();
        out += "xref\n0 " + QByteArray::number(at_.size() + 1) + "\n0000000000 65535 f \n";
        for (qsizetype at : at_)
            out += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(at_.size() + 1) + " /Root " + QByteArray::number(root) + " 0 R /Info "
               + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return out;
    }
    static QByteArray ref(int n) { return QByteArray::number(n) + " 0 R"; }

private:
    std::vector<qsizetype> at_;
};

// The whole document, or nothing when a page holds what only Qt's writer writes.
std::optional<QByteArray> DirectPdf(const Layout& layout)
{
    QMutexLocker lock(&Faces().mutex);
    PdfFile file;
    const int info = file.reserve(), catalog = file.reserve(), pages = file.reserve(), state = file.reserve(),
              resources = file.reserve();
    const QSize size = layout.pageSize();
    QByteArray height;
    Num(height, size.height() / 20.0);
    QByteArray mediaBox = "[0 0 ";
    Num(mediaBox, size.width() / 20.0);
    mediaBox += ' ' + height + ']';
    // Twips, from the top left corner; hairlines and thin lines kept on the device's pixels.
    const QByteArray start = "/GS gs 2 J 2 j\n0.05 0 0 -0.05 0 " + height + " cm\n";
    QList<PdfFace*> faces;
    QByteArray kids;
    int count = 0;
    bool ok = true;
    layout.Run([&](int, const Page& page) {
        if (!ok)
            return;
        PdfPage content(faces);
        content.ops = start;
        if (!content.paint(page)) {
            ok = false;
            return;
        }
        const int pageObject = file.reserve(), contents = file.reserve();
        file.stream(contents, "/Filter /FlateDecode", Deflated(content.ops, 1));
        file.object(pageObject, "<< /Type /Page /Parent " + PdfFile::ref(pages) + " /MediaBox " + mediaBox + " /Resources "
                                    + PdfFile::ref(resources) + " /Contents " + PdfFile::ref(contents) + " >>");
        kids += PdfFile::ref(pageObject) + ' ';
        ++count;
    });
    if (!ok)
        return std::nullopt;
    QByteArray fonts;
    for (PdfFace* face : faces) {
        face->build();
        const int type0 = file.reserve(), cid = file.reserve(), descriptor = file.reserve(), program = file.reserve(),
                  toUnicode = file.reserve();
        const QByteArray base = '/' + face->subsetName;
        file.object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont " + base + " /Encoding /Identity-H /DescendantFonts ["
                               + PdfFile::ref(cid) + "] /ToUnicode " + PdfFile::ref(toUnicode) + " >>");
        file.object(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + base
                             + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
                             + PdfFile::ref(descriptor) + " /CIDToGIDMap /Identity /W " + face->widths + " >>");
        QByteArray d = "<< /Type /FontDescriptor /FontName " + base + " /Flags " + QByteArray::number(face->italicAngle != 0 ? 4 + 64 : 4)
                       + " /FontBBox [";
        for (int i = 0; i < 4; ++i) {
            Num(d, face->scaled(face->bbox[i]));
            d += i < 3 ? " " : "] /ItalicAngle ";
        }
        Num(d, face->italicAngle);
        d += " /Ascent ";
        Num(d, face->scaled(face->ascent));
        d += " /Descent ";
        Num(d, face->scaled(face->descent));
        d += " /CapHeight ";
        Num(d, face->scaled(face->capHeight));
        d += " /StemV 80 /FontFile2 " + PdfFile::ref(program) + " >>";
        file.object(descriptor, d);
        file.stream(program, "/Length1 " + QByteArray::number(face->programLength) + " /Filter /FlateDecode", face->program);
        file.stream(toUnicode, "/Filter /FlateDecode", face->toUnicode);
        fonts += "/F" + QByteArray::number(face->id) + ' ' + PdfFile::ref(type0) + ' ';
    }
    file.object(resources, "<< /ProcSet [/PDF /Text] /ExtGState << /GS " + PdfFile::ref(state) + " >> /Font << " + fonts + ">> >>");
    file.object(state, "<< /Type /ExtGState /SA true /SM 0.02 >>");
    file.object(pages, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) + " >>");
    file.object(catalog, "<< /Type /Catalog /Pages " + PdfFile::ref(pages) + " >>");
    file.object(info, "<< /Title " + PdfText(layout.tmpl().description) + " /Creator " + PdfText(QStringLiteral("Filarion"))
                          + " /CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
                          + "Z) >>");
    return file.finish(catalog, info);
}

// Letter pages in the template's orientation, without margins: the template places everything.
void SetUpPdf(const Layout& layout, QPdfWriter& writer)
{
    writer.setResolution(kTwipsPerInch);
    const QSize size = layout.pageSize();
    const bool landscape = layout.tmpl().landscape;
    const QSizeF portrait = landscape ? QSizeF(size.height(), size.width()) : QSizeF(size);
    writer.setPageSize(QPageSize(QSizeF(portrait.width() / 20.0, portrait.height() / 20.0), QPageSize::Point));
    writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QStringLiteral("Filarion"));
    writer.setTitle(layout.tmpl().description);
}

QByteArray QtPdf(const Layout& layout)
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        SetUpPdf(layout, writer);
        PaintAll(layout, writer, kTwipsPerInch);
    }
    return pdf;
}

} // namespace

void WritePdf(const Layout& layout, const QString& path)
{
    const QByteArray pdf = PdfDocument(layout);
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        throw ReportError(errOutputFailed, QStringLiteral("The report cannot be written to its destination."));
}

QByteArray PdfDocument(const Layout& layout)
{
    if (std::optional<QByteArray> pdf = DirectPdf(layout))
        return *pdf;
    return QtPdf(layout);
}

QImage RenderPageImage(const Layout& layout, const Page& page, double dpi)
{
    const QSize size = layout.pageSize();
    QImage image(qRound(size.width() * dpi / kTwipsPerInch), qRound(size.height() * dpi / kTwipsPerInch), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(dpi / kTwipsPerInch, dpi / kTwipsPerInch);
    PaintPage(painter, page);
    return image;
}

QImage RenderPageImage(const Layout& layout, int pageIndex, double dpi)
{
    return RenderPageImage(layout, layout.PageAt(pageIndex), dpi);
}

} // namespace report
