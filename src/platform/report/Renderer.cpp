// The banded layout (report and page headers, group headers and footers, detail) and painting.
#include "platform/report/Renderer.h"
#include "platform/report/ReportError.h"
#include "platform/report/PdfFont.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include <QDate>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QBuffer>
#include <QMutex>
#include <QRawFont>
#include <QSaveFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>
#include <QVarLengthArray>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>
#include <string>
#include <zlib.h>
#include <fontconfig/fontconfig.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ctime>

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

// Which letters each glyph of a shaped line reads back as, the glyphs of its runs taken in order:
// each a part of `text`. Most lines are drawn a glyph a letter, and a shaped line is kept for the
// run's later pages: such a line keeps no parts, its k-th glyph reading as the k-th letter.
struct GlyphTexts {
    QString text;                          // the line drawn, then what a glyph reads as that does not stand in it
    std::vector<std::pair<int, int>> parts;  // per glyph: where in `text` it starts, and how long

    QStringView of(size_t glyph) const
    {
        if (parts.empty())
            return glyph < size_t(text.size()) ? QStringView(text).mid(qsizetype(glyph), 1) : QStringView();
        return glyph < parts.size() ? QStringView(text).mid(parts[glyph].first, parts[glyph].second) : QStringView();
    }
};

// Which letters of a line each glyph of its runs was drawn for, so that a document reads back as
// the text that was drawn: a glyph the font's character map gives for a letter reads as that
// letter; a glyph that stands for several (a ligature, a letter composed with its accent) reads
// as all of them; a further glyph drawn for one letter reads as nothing of its own. The runs as
// the layout gives them, before they are moved onto the baseline.
GlyphTexts GlyphLetters(const QString& line, const QTextLayout& layout, const QList<QGlyphRun>& runs)
{
    struct Letter {
        int start, length;
    };
    std::vector<Letter> letters;
    for (int i = 0; i < line.size();) {
        const int n = line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate() ? 2 : 1;
        letters.push_back({i, n});
        i += n;
    }
    auto text = [&](size_t k) { return line.mid(letters[k].start, letters[k].length); };
    // Each letter's glyph by the character map of each font the runs draw with.
    std::vector<std::pair<QRawFont, std::vector<quint32>>> maps;
    auto mapOf = [&](const QRawFont& font) -> const std::vector<quint32>& {
        for (const auto& m : maps)
            if (m.first == font)
                return m.second;
        std::vector<quint32> glyphs(size_t(line.size()) + 1, 0);
        int n = static_cast<int>(glyphs.size());
        if (!font.glyphIndexesForChars(line.constData(), static_cast<int>(line.size()), glyphs.data(), &n) || n != int(letters.size()))
            std::fill(glyphs.begin(), glyphs.end(), 0);
        glyphs.resize(letters.size());
        maps.emplace_back(font, std::move(glyphs));
        return maps.back().second;
    };
    GlyphTexts out{line, {}};
    // Most lines are drawn a glyph a letter, each the one the character map gives.
    size_t k = 0;
    bool oneByOne = true;
    for (qsizetype r = 0; r < runs.size() && oneByOne; ++r) {
        const std::vector<quint32>& map = mapOf(runs[r].rawFont());
        for (quint32 g : runs[r].glyphIndexes()) {
            if (k >= letters.size() || map[k] != g) {
                oneByOne = false;
                break;
            }
            ++k;
        }
    }
    if (oneByOne && k == letters.size()) {
        if (letters.size() != size_t(line.size()))   // letters beyond the basic plane: two units each
            for (const Letter& l : letters)
                out.parts.emplace_back(l.start, l.length);
        return out;
    }

    // Otherwise the layout tells which glyphs each letter was drawn with; letters that share a
    // glyph are one cluster, and a letter drawn with no glyph goes with the letter before it.
    struct Glyph {
        qsizetype run, index;
    };
    std::vector<Glyph> glyphs;
    std::vector<QString> reads;            // per glyph, in the order of the runs
    // A glyph by its number and its place, to the 64th of a pixel the engine places it by.
    std::map<std::tuple<quint32, qint64, qint64>, size_t> glyphAt;
    auto place = [](quint32 id, const QPointF& at) { return std::make_tuple(id, qRound64(at.x() * 64), qRound64(at.y() * 64)); };
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QList<quint32> ids = runs[r].glyphIndexes();
        const QList<QPointF> at = runs[r].positions();
        // A glyph without a place reads as nothing.
        for (qsizetype i = 0; i < ids.size(); ++i) {
            if (i < at.size())
                glyphAt.emplace(place(ids[i], at[i]), glyphs.size());
            glyphs.push_back({r, i});
        }
    }
    reads.resize(glyphs.size());
    std::vector<size_t> parent(letters.size());
    for (size_t i = 0; i < parent.size(); ++i)
        parent[i] = i;
    auto root = [&](size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<qsizetype> firstLetter(glyphs.size(), -1);
    for (size_t l = 0; l < letters.size(); ++l) {
        bool any = false;
        for (const QGlyphRun& part : layout.glyphRuns(letters[l].start, letters[l].length)) {
            const QList<quint32> ids = part.glyphIndexes();
            const QList<QPointF> at = part.positions();
            for (qsizetype i = 0; i < ids.size() && i < at.size(); ++i) {
                const auto found = glyphAt.find(place(ids[i], at[i]));
                if (found == glyphAt.end())
                    continue;
                any = true;
                if (firstLetter[found->second] < 0)
                    firstLetter[found->second] = qsizetype(l);
                else
                    parent[root(l)] = root(size_t(firstLetter[found->second]));
            }
        }
        if (!any && l > 0)
            parent[root(l)] = root(l - 1);
    }
    std::map<size_t, std::pair<std::vector<size_t>, std::vector<size_t>>> clusters;  // letters, glyphs
    for (size_t l = 0; l < letters.size(); ++l)
        clusters[root(l)].first.push_back(l);
    for (size_t g = 0; g < glyphs.size(); ++g)
        if (firstLetter[g] >= 0)
            clusters[root(size_t(firstLetter[g]))].second.push_back(g);
    for (auto& entry : clusters) {
        auto& [members, drawnWith] = entry.second;
        std::vector<bool> told(members.size(), false);
        std::vector<size_t> others;
        for (size_t g : drawnWith) {
            const Glyph& at = glyphs[g];
            const std::vector<quint32>& map = mapOf(runs[at.run].rawFont());
            const quint32 id = runs[at.run].glyphIndexes()[at.index];
            bool own = false;
            for (size_t m = 0; m < members.size() && !own; ++m)
                if (!told[m] && map[members[m]] == id) {
                    reads[g] = text(members[m]);
                    told[m] = own = true;
                }
            if (!own)
                others.push_back(g);
        }
        QString rest;
        for (size_t m = 0; m < members.size(); ++m)
            if (!told[m])
                rest += text(members[m]);
        if (!others.empty() && !rest.isEmpty())
            reads[others.front()] = rest;
        else if (!rest.isEmpty() && !drawnWith.empty())
            reads[drawnWith.front()] += rest;
    }
    // Each glyph's letters as a part of the line where they stand in it, else added after it.
    out.parts.reserve(reads.size());
    for (const QString& r : reads) {
        qsizetype at = r.isEmpty() ? 0 : out.text.indexOf(r);
        if (at < 0) {
            at = out.text.size();
            out.text += r;
        }
        out.parts.emplace_back(int(at), int(r.size()));
    }
    return out;
}

// A line of text as the font engine draws it: its glyph runs, and for each glyph the letters it
// was drawn for (GlyphLetters).
struct Shaped {
    QList<QGlyphRun> runs;
    GlyphTexts letters;
};

struct FontEntry {
    QString family;
    double size;
    bool bold, italic;
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, qreal> widths;          // captions and values repeat on every page
    QHash<QString, Shaped> shaped;
    // The metrics every text item asks for, read once (each question to the metrics finds the
    // font's engine anew).
    qreal ascent = 0, descent = 0, lineSpacing = 0;

    void measure()
    {
        metrics = QFontMetricsF(font);
        ascent = metrics.ascent();
        descent = metrics.descent();
        lineSpacing = metrics.lineSpacing();
    }

    qreal width(const QString& text)
    {
        auto w = widths.constFind(text);
        return w != widths.constEnd() ? *w : *widths.insert(text, metrics.horizontalAdvance(text));
    }
    // The glyphs of one line of text, placed from the start of its baseline, as QPainter::drawText
    // places them. Shaping a text (finding its fonts and glyphs and their advances) costs more
    // than drawing it, and a form's captions and most of its values (marks, codes, amounts, the
    // filer's name) are the same on every page of a run: each is shaped the first time it is
    // drawn. No runs for a text that is drawn as a text (line breaks, tabs, controls).
    const Shaped& glyphs(const QString& line)
    {
        auto known = shaped.constFind(line);
        if (known != shaped.constEnd())
            return *known;
        if (shaped.size() > 20000)         // the values of many forms, each seen once
            shaped.clear();
        Shaped out;
        const bool plain = std::none_of(line.begin(), line.end(), [](QChar c) { return c.category() == QChar::Other_Control
                                                                                       || c.category() == QChar::Separator_Line
                                                                                       || c.category() == QChar::Separator_Paragraph; });
        // A soft hyphen shows only where a line breaks at it, which these lines never do: a line is
        // drawn without it and reads back without it (the layout places the glyphs of a part of the
        // line past a soft hyphen as if it were drawn).
        const QString drawn = line.contains(QChar(0x00AD)) ? QString(line).remove(QChar(0x00AD)) : line;
        if (plain && !drawn.isEmpty()) {
            QTextLayout layout(drawn, font);
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine l = layout.createLine();
            l.setPosition(QPointF(0, 0));
            layout.endLayout();
            const qreal baseline = l.ascent();
            out.runs = layout.glyphRuns();
            out.letters = GlyphLetters(drawn, layout, out.runs);
            for (QGlyphRun& run : out.runs) {
                QList<QPointF> at = run.positions();
                for (QPointF& point : at)
                    point.ry() -= baseline;
                run.setPositions(at);
            }
        }
        return *shaped.insert(line, std::move(out));
    }
    qreal blockHeight(int lines) const
    {
        return ascent + descent + qMax(0, lines - 1) * lineSpacing;
    }
    // How many lines a box of this height holds.
    int linesIn(qreal height) const
    {
        const qreal first = ascent + descent;
        return height + 1 < first ? 0 : 1 + static_cast<int>((height + 1 - first) / lineSpacing);
    }
};

// How many times the font lists were read again while the program runs (SeeNewFonts).
int gFontsRead = 0;

int PixelsOf(double size);

QFont FontOfItems(const QString& family, double size, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(PixelsOf(size));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A font of the items: family, size in pixels of the page (twips), bold, italic. Sizes that come
// to the same pixels are the same font.
struct FontKey {
    QString family;
    int pixels;
    bool bold, italic;
    bool operator==(const FontKey& o) const { return pixels == o.pixels && bold == o.bold && italic == o.italic && family == o.family; }
};

struct FontKeyHash {
    size_t operator()(const FontKey& k) const { return qHashMulti(0, k.family, k.pixels, k.bold, k.italic); }
};

int PixelsOf(double size) { return qMax(1, qRound(size * 20)); }  // 1 point = 20 twips

// Painting and layout happen on the UI thread only; the fonts of the templates are few (with the
// sizes a text is fitted at).
std::unordered_map<FontKey, std::unique_ptr<FontEntry>, FontKeyHash>& FontCache()
{
    static std::unordered_map<FontKey, std::unique_ptr<FontEntry>, FontKeyHash> cache;
    return cache;
}

FontEntry& FontAt(const QString& family, double size, bool bold, bool italic)
{
    // The fonts asked for last, found by the family's own text (a template's items share it):
    // fitting a text asks for a font at each size it tries.
    struct Recent {
        QString family;
        double size = 0;
        bool bold = false, italic = false;
        FontEntry* entry = nullptr;
    };
    static Recent recent[16];
    static size_t next = 0;
    for (const Recent& r : recent)
        if (r.entry && r.size == size && r.bold == bold && r.italic == italic && r.family.constData() == family.constData()
            && r.family.size() == family.size())
            return *r.entry;
    auto& cache = FontCache();
    FontKey key{family, PixelsOf(size), bold, italic};
    auto f = cache.find(key);
    if (f == cache.end()) {
        const QFont font = FontOfItems(family, size, bold, italic);
        f = cache.emplace(std::move(key), std::make_unique<FontEntry>(FontEntry{family, size, bold, italic, font, QFontMetricsF(font), {}, {}, 0, 0, 0}))
                .first;
        f->second->measure();
    }
    recent[next++ % std::size(recent)] = Recent{family, size, bold, italic, f->second.get()};
    return *f->second;
}

// The fonts were read again: each entry measures and shapes anew (the entries stay where they
// are: the text being laid out holds on to them).
void ForgetMeasures()
{
    for (auto& [key, entry] : FontCache()) {
        entry->font = FontOfItems(entry->family, entry->size, entry->bold, entry->italic);
        entry->measure();
        entry->widths.clear();
        entry->shaped.clear();
    }
}

FontEntry& FontFor(const Item& it, double size)
{
    static const Item* lastItem = nullptr;  // items of one band repeat on every page
    static FontEntry* lastEntry = nullptr;
    static double lastSize = 0;
    if (&it == lastItem && lastSize == size && lastEntry->bold == it.bold && lastEntry->italic == it.italic && lastEntry->family == it.family)
        return *lastEntry;
    lastSize = size;
    lastItem = &it;
    lastEntry = &FontAt(it.family, size, it.bold, it.italic);
    return *lastEntry;
}

// Whether the font engine draws a letter with a font or one it falls back on: it shapes it with
// no glyph missing (a mark on a letter of its own, as it would stand in a text), and with a face
// (a script no installed face can shape comes as the engine's boxes, IsFace).
bool Draws(FontEntry& fe, char32_t letter)
{
    static QHash<QPair<const FontEntry*, char32_t>, bool> known;  // painting and layout are the UI thread's
    static int knownAt = gFontsRead;
    if (knownAt != gFontsRead) {
        known.clear();
        knownAt = gFontsRead;
    }
    const auto key = qMakePair(static_cast<const FontEntry*>(&fe), letter);
    auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    const int category = QChar::category(letter);
    QString text = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing
                       ? QStringLiteral("o")
                       : QString();
    text += QString::fromUcs4(&letter, 1);
    QTextLayout layout(text, fe.font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool draws = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        draws = IsFace(run.rawFont()) && !glyphs.isEmpty() && std::find(glyphs.begin(), glyphs.end(), 0u) == glyphs.end();
        if (!draws)
            break;
    }
    known.insert(key, draws);
    return draws;
}

// The "{COLUMN}" and "{COLUMN:format}" placeholders of a text, in order ("{{" is a brace).
QStringList PlaceholderColumns(const QString& text)
{
    QStringList out;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('{'))
            continue;
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
            ++i;
            continue;
        }
        const int end = text.indexOf(QLatin1Char('}'), i);
        if (end < 0)
            break;
        const QString inner = text.mid(i + 1, end - i - 1);
        const QString column = inner.left(inner.indexOf(QLatin1Char(':'))).trimmed().toUpper();
        if (!column.isEmpty() && !column.startsWith(QLatin1Char('#')))
            out << column;
        i = end;
    }
    return out;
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

QString LettersNotDrawn(const Template& tmpl, const QString& text)
{
    // The fonts of the texts that show values: the size does not change what a font draws.
    std::vector<FontEntry*> fonts;
    for (const Section& s : tmpl.sections)
        for (const Item& it : s.items)
            if (it.kind == ItemKind::Text && it.text.contains(QLatin1Char('{'))) {
                FontEntry* fe = &FontAt(it.family, 10, it.bold, it.italic);
                if (std::find(fonts.begin(), fonts.end(), fe) == fonts.end())
                    fonts.push_back(fe);
            }
    if (fonts.empty())
        fonts.push_back(&FontAt(Item().family, 10, false, false));
    QString out;
    const QList<uint> letters = text.toUcs4();
    for (uint letter : letters) {
        const int category = QChar::category(char32_t(letter));
        if (QChar::isSpace(char32_t(letter)) || category == QChar::Other_Control || category == QChar::Other_Format)
            continue;
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t*>(&letter), 1);
        if (out.contains(one))
            continue;
        for (FontEntry* fe : fonts)
            if (!Draws(*fe, char32_t(letter))) {
                out += one;
                break;
            }
    }
    return out;
}

std::vector<std::pair<QString, QString>> PrintedColumns(const Template& tmpl)
{
    std::vector<std::pair<QString, QString>> out;
    for (const Section& s : tmpl.sections)
        for (const Item& it : s.items) {
            if (it.kind != ItemKind::Text)
                continue;
            for (const QString& column : PlaceholderColumns(it.text))
                if (std::none_of(out.begin(), out.end(), [&](const auto& known) { return known.first == column; }))
                    out.emplace_back(column, it.label);
        }
    return out;
}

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

    // The data's columns by name (the first of a name), made when the template's texts are
    // compiled: a form's template names hundreds of the data's hundreds of columns.
    mutable QHash<QString, int> columnAt;

    Token column(const QString& name, const QString& format, const Template& t) const
    {
        if (columnAt.isEmpty())
            for (int i = int(data->columns.size()) - 1; i >= 0; --i)
                columnAt.insert(data->columns.at(i), i);
        Token tok;
        tok.text = format;
        const QString up = name.toUpper();
        if (up == QLatin1String("#PAGE")) { tok.kind = TokenKind::PageNumber; return tok; }
        if (up == QLatin1String("#PAGES")) { tok.kind = TokenKind::PageCount; return tok; }
        if (up == QLatin1String("#COUNT")) { tok.kind = TokenKind::GroupCount; return tok; }
        if (up == QLatin1String("#RECORDS")) { tok.kind = TokenKind::RecordCount; return tok; }
        if (up == QLatin1String("#DATE")) { tok.kind = TokenKind::PrintDate; return tok; }
        int c = columnAt.value(up, -1);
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
        static int fittedAt = gFontsRead;
        if (fittedAt != gFontsRead) {
            fitted.clear();
            fittedAt = gFontsRead;
        }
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
    qreal y = r.top() + fe.ascent;
    if (it.align & Qt::AlignVCenter)
        y = r.top() + (r.height() - block) / 2 + fe.ascent;
    else if (it.align & Qt::AlignBottom)
        y = r.bottom() - block + fe.ascent;
    for (int i = 0; i < count; ++i) {
        const QString& line = p.lines.isEmpty() ? p.text : p.lines.at(i);
        qreal x = r.left();
        if (it.align & Qt::AlignHCenter)
            x = r.left() + (r.width() - fe.width(line)) / 2;
        else if (it.align & Qt::AlignRight)
            x = r.right() - fe.width(line);
        // A text wider than its box (the user was told) starts at the box and runs past its end.
        if (!drawLine(QPointF(qMax(x, r.left()), y), line))
            return;
        y += fe.lineSpacing;
    }
}

FontEntry& FontOf(const PlacedItem& p)
{
    return FontFor(*p.item, p.size > 0 ? p.size : p.item->size);
}

// Whether a face's glyphs go onto paper and into files as outlines (its maker allows no
// embedding of it as the documents embed faces); defined with the PDF documents.
bool DrawnAsOutlines(const QRawFont& font);

// A text; on paper (a printer, a PDF file) the glyphs of a face that may not be embedded are
// drawn as outlines, so that no writer embeds the face.
void DrawText(QPainter& painter, const PlacedItem& p, bool paper)
{
    FontEntry& fe = FontOf(p);
    UseTextColor(painter, p.item->color);
    ForEachLine(p, fe, [&](const QPointF& at, const QString& line) {
        const QList<QGlyphRun>& runs = fe.glyphs(line).runs;
        if (runs.isEmpty()) {
            painter.setFont(fe.font);
            painter.drawText(at, line);
            return true;
        }
        for (const QGlyphRun& run : runs) {
            // Letters no face draws go on paper as the empty boxes the screen shows, and a writer
            // reads nothing back from them.
            if (paper && (!IsFace(run.rawFont()) || DrawnAsOutlines(run.rawFont()))) {
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                QPainterPath outlines;
                for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
                    outlines.addPath(font.pathForGlyph(glyphs[i]).translated(at + positions[i]));
                painter.fillPath(outlines, p.item->color);
            } else {
                painter.drawGlyphRun(at, run);
            }
        }
        return true;
    });
}

} // namespace

void PaintPage(QPainter& painter, const Page& page)
{
    const bool paper = dynamic_cast<QPagedPaintDevice*>(painter.device()) != nullptr;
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
            DrawText(painter, p, paper);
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
// directly instead: the pages as the painter would draw them, each face's tables read once for
// the program's run, and each document given a font program cut for it that holds the glyphs its
// own pages draw and nothing more (PdfFont.h), with each glyph read back as the letters it was
// drawn for. A face whose maker allows no such embedding is drawn as outlines. A page that holds
// what this cannot write (a text without its glyphs, a colour that is not opaque, a face drawn
// bold or slanted by the font engine) is written by Qt's PDF writer.

namespace {

// The bytes of a page's drawing as they are written: a few characters at a time, hundreds of
// thousands of times a run, so each append is the plain copy of std::string.
class PdfBytes {
public:
    void reserve(size_t n) { s_.reserve(n); }
    void clear() { s_.clear(); }
    PdfBytes& operator+=(char c)
    {
        s_.push_back(c);
        return *this;
    }
    template <size_t N>
    PdfBytes& operator+=(const char (&text)[N])
    {
        s_.append(text, N - 1);
        return *this;
    }
    PdfBytes& operator+=(const QByteArray& bytes)
    {
        s_.append(bytes.constData(), size_t(bytes.size()));
        return *this;
    }
    void append(const char* data, size_t n) { s_.append(data, n); }
    const char* data() const { return s_.data(); }
    size_t size() const { return s_.size(); }

private:
    std::string s_;
};

// A number as a PDF writes it, to a thousandth: its characters into `to` (24 are enough), their count.
int NumText(char* to, double v)
{
    // Rounded half away from zero, as llround does (the part cut off is exact in a double).
    const double scaled = v * 1000;
    qint64 m = static_cast<qint64>(scaled);
    const double rest = scaled - static_cast<double>(m);
    if (rest >= 0.5)
        ++m;
    else if (rest <= -0.5)
        --m;
    char* at = to;
    if (m < 0)
        *at++ = '-';
    const quint64 magnitude = m < 0 ? 0 - quint64(m) : quint64(m);
    quint64 whole = magnitude / 1000;
    unsigned frac = unsigned(magnitude % 1000);
    char digits[20];
    int d = 0;
    do {
        digits[d++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    while (d > 0)
        *at++ = digits[--d];
    if (frac) {
        *at++ = '.';
        *at++ = char('0' + frac / 100);
        frac %= 100;
        if (frac) {
            *at++ = char('0' + frac / 10);
            frac %= 10;
            if (frac)
                *at++ = char('0' + frac);
        }
    }
    return int(at - to);
}

void Num(QByteArray& out, double v)
{
    char text[24];
    out.append(text, NumText(text, v));
}

void Num(PdfBytes& out, double v)
{
    char text[24];
    out.append(text, size_t(NumText(text, v)));
}

template <typename Bytes>
void Hex4(Bytes& out, uint v)
{
    static const char hex[] = "0123456789ABCDEF";
    const char text[4] = {hex[(v >> 12) & 0xf], hex[(v >> 8) & 0xf], hex[(v >> 4) & 0xf], hex[v & 0xf]};
    out.append(text, 4);
}

// zlib's fastest level suits a page, which is written once; a font program, cut anew for every
// document, is packed at a middle level, which costs little more than the fastest and leaves the
// document about as small as the highest.
constexpr int kPageLevel = 1;
constexpr int kFontLevel = 6;

// A zlib stream of the given bytes, as zlib's compress2 makes it. Each level keeps its state for
// the program's run: made anew for every stream, its quarter of a megabyte was taken from the
// heap among the small blocks a page frees, which cost more than the packing of a small stream.
QByteArray Deflated(const char* data, size_t size, int level)
{
    struct Stream {
        QMutex mutex;
        z_stream z{};
        bool ready = false;
    };
    static Stream streams[2];
    if (size == 0)
        return QByteArray();
    Stream& stream = streams[level == kPageLevel ? 0 : 1];
    QMutexLocker lock(&stream.mutex);
    if (!stream.ready) {
        if (deflateInit(&stream.z, level) != Z_OK)
            return qCompress(reinterpret_cast<const uchar*>(data), qsizetype(size), level).mid(4);
        stream.ready = true;
    } else {
        deflateReset(&stream.z);
    }
    QByteArray out(qsizetype(deflateBound(&stream.z, uLong(size))), Qt::Uninitialized);
    stream.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.z.avail_in = uInt(size);
    stream.z.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.z.avail_out = uInt(out.size());
    if (deflate(&stream.z, Z_FINISH) != Z_STREAM_END)
        return qCompress(reinterpret_cast<const uchar*>(data), qsizetype(size), level).mid(4);
    out.truncate(qsizetype(stream.z.total_out));
    return out;
}

QByteArray Deflated(const QByteArray& data, int level) { return Deflated(data.constData(), size_t(data.size()), level); }

// The faces the documents have drawn with, by the font engine a glyph run names, each read once
// for the program's run. The documents may be written on any thread: the caller holds the mutex.
class PdfFaces {
public:
    QMutex mutex;

    const PdfFace& of(const QRawFont& font)
    {
        auto known = byFont_.constFind(font);
        if (known != byFont_.constEnd())
            return **known;
        // The engine has a copy of a face for each size: the face is read once.
        const QByteArray identity = PdfFace::IdentityOf(font);
        auto same = byIdentity_.constFind(identity);
        if (same == byIdentity_.constEnd()) {
            faces_.push_back(PdfFace::Read(font));
            same = byIdentity_.insert(identity, faces_.back().get());
        }
        byFont_.insert(font, *same);
        return **same;
    }

    // The fonts were read again: the engines' copies of the faces are new (the faces read stay).
    void forgetEngines() { byFont_.clear(); }

private:
    QHash<QRawFont, const PdfFace*> byFont_;
    QHash<QByteArray, const PdfFace*> byIdentity_;
    std::vector<std::unique_ptr<PdfFace>> faces_;
};

PdfFaces& Faces()
{
    static PdfFaces faces;
    return faces;
}

// A face as one document draws with it: the glyphs its pages draw, and the letters each reads
// back as. The page text names a glyph by a number of the document's font, which the reader maps
// to the letters it was drawn for: a glyph's own number for the first letters it is drawn for, and
// a number of its own past the face's glyphs for each other letters the same glyph is drawn for
// (a blank drawn for a blank and for an invisible mark), so that each reads back as its own. The
// missing glyph's box reads as nothing.
struct DocumentFace {
    const PdfFace* face = nullptr;
    int number = 0;                        // the document's /F<number>
    std::vector<bool> drawn;               // by glyph
    std::vector<quint32> glyphs;           // in the order first drawn
    std::map<quint32, QString> letters;    // by number; none where it reads as nothing
    std::vector<std::pair<quint32, quint32>> others;  // the numbers past the face's glyphs, each with its glyph
    QHash<QPair<quint32, QString>, quint32> otherOf;
    // The letters of glyphs drawn before, found without a search for most glyphs of a page (a
    // page draws each of its glyphs many times): by the glyph's last bits, null for none.
    struct Recent {
        quint32 glyph = 0;
        const QString* reads = nullptr;
    };
    std::array<Recent, 256> recent{};

    // The number the page text names a glyph by, drawn for the given letters.
    quint32 draw(quint32 glyph, QStringView text)
    {
        static const QString nothing;
        const QStringView reads = glyph == 0 ? QStringView() : text;
        Recent& slot = recent[glyph % recent.size()];
        if (!drawn[glyph]) {
            drawn[glyph] = true;
            glyphs.push_back(glyph);
            slot = {glyph, reads.isEmpty() ? &nothing : &letters.emplace(glyph, reads.toString()).first->second};
            return glyph;
        }
        if (!slot.reads || slot.glyph != glyph) {
            const auto own = letters.find(glyph);
            slot = {glyph, own == letters.end() ? &nothing : &own->second};
        }
        if (*slot.reads == reads)
            return glyph;
        const auto known = otherOf.constFind(qMakePair(glyph, reads.toString()));
        if (known != otherOf.constEnd())
            return *known;
        const quint32 next = quint32(face->glyphCount()) + quint32(others.size());
        if (next > 0xFFFF)                 // a two-byte code holds no more: read as its first letters
            return glyph;
        others.emplace_back(next, glyph);
        otherOf.insert(qMakePair(glyph, reads.toString()), next);
        if (!reads.isEmpty())
            letters.emplace(next, reads.toString());
        return next;
    }
    // The width of the glyph a number of the page text draws.
    double width(quint32 number) const
    {
        if (number < quint32(face->glyphCount()))
            return face->width(number);
        return face->width(others[number - quint32(face->glyphCount())].second);
    }
};

// The drawing of one page as PDF operators, in twips from the top left corner.
class PdfPage {
public:
    PdfBytes ops;

    explicit PdfPage(std::vector<std::unique_ptr<DocumentFace>>& documentFaces) : docFaces_(documentFaces) { ops.reserve(1 << 16); }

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
    std::vector<std::unique_ptr<DocumentFace>>& docFaces_;
    QRgb stroke_ = 0, fill_ = 0;
    bool strokeSet_ = false, fillSet_ = false;
    int width_ = -1;
    bool inText_ = false;                  // inside a text object (no lines or boxes there)
    qreal lineX_ = 0, lineY_ = 0;          // where its last line of glyphs starts
    int fontNumber_ = 0;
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
            Num(ops, width);
            ops += " w\n";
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
            const Shaped& shaped = fe.glyphs(line);
            written = !shaped.runs.isEmpty();
            size_t first = 0;              // the run's first glyph among the line's
            for (qsizetype r = 0; r < shaped.runs.size() && written; ++r) {
                written = glyphs(at, shaped.runs[r], shaped.letters, first);
                first += size_t(shaped.runs[r].glyphIndexes().size());
            }
            return written;
        });
        return written;
    }

    DocumentFace& documentFace(const PdfFace& face)
    {
        for (const auto& known : docFaces_)
            if (known->face == &face)
                return *known;
        auto added = std::make_unique<DocumentFace>();
        added->face = &face;
        added->number = static_cast<int>(docFaces_.size()) + 1;
        added->drawn.assign(size_t(face.glyphCount()), false);
        docFaces_.push_back(std::move(added));
        return *docFaces_.back();
    }

    // The glyphs each put at its place, as the painter places them.
    bool glyphs(const QPointF& at, const QGlyphRun& run, const GlyphTexts& letters, size_t first)
    {
        if (run.overline() || run.underline() || run.strikeOut())
            return false;
        const QRawFont font = run.rawFont();
        // Letters no face draws: the empty boxes the screen shows, which read as nothing.
        if (!IsFace(font))
            return outlines(at, run);
        const PdfFace& face = Faces().of(font);
        if (face.use() == FaceUse::Outlined)
            return outlines(at, run);
        if (face.use() != FaceUse::Embedded)
            return false;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (quint32 g : glyphs)
            if (g >= quint32(face.glyphCount()))
                return false;
        DocumentFace& used = documentFace(face);
        QVarLengthArray<quint32, 64> codes(glyphs.size());
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            codes[i] = used.draw(glyphs[i], letters.of(first + size_t(i)));
        // A line of glyphs is one array: each glyph moves the next on by its width, and a number
        // between two glyphs corrects that to where the painter puts the second. Texts that follow
        // one another share a text object, and a font while they can.
        const double size = font.pixelSize();
        if (!inText_) {
            ops += "BT 1 0 0 -1 0 0 Tm\n";
            inText_ = true;
            lineX_ = lineY_ = 0;
            fontNumber_ = 0;
        }
        if (fontNumber_ != used.number || fontSize_ != size) {
            ops += "/F";
            Num(ops, used.number);
            ops += ' ';
            Num(ops, size);
            ops += " Tf\n";
            fontNumber_ = used.number;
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
            Hex4(ops, codes[i]);
            ops += '>';
            next += used.width(codes[i]) * size / 1000;
        }
        ops += "] TJ\n";
        return true;
    }

    // The glyphs of a face that may not be embedded, filled as the outlines the font engine
    // gives, in the text's colour.
    bool outlines(const QPointF& at, const QGlyphRun& run)
    {
        endText();
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        bool any = false;
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QPainterPath path = font.pathForGlyph(glyphs[i]);
            const QPointF o = at + positions[i];
            for (int e = 0; e < path.elementCount(); ++e) {
                const QPainterPath::Element el = path.elementAt(e);
                if (el.isCurveTo() && e + 2 < path.elementCount()) {
                    const QPainterPath::Element c2 = path.elementAt(e + 1), end = path.elementAt(e + 2);
                    numbers({o.x() + el.x, o.y() + el.y, o.x() + c2.x, o.y() + c2.y, o.x() + end.x, o.y() + end.y});
                    ops += "c\n";
                    e += 2;
                } else {
                    numbers({o.x() + el.x, o.y() + el.y});
                    ops += el.isMoveTo() ? 'm' : 'l';
                    ops += '\n';
                }
                any = true;
            }
        }
        if (any)
            ops += "f\n";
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

// What one face of a document writes: the program of the document's glyphs packed, their widths,
// the letters each reads back as, and the subset's name.
struct BuiltFace {
    QByteArray key;                        // the glyphs drawn and their letters
    QByteArray program, toUnicode, widths, base;
    QByteArray glyphMap;                   // deflated; empty where the program keeps the numbers
    qsizetype programLength = 0;
};

// A run's documents mostly draw the glyphs their forms share: a face cut for one glyph set (with
// the same letters) is kept for the next documents that draw exactly that set, and cut anew for
// any other. Held with the faces' mutex.
const BuiltFace& Built(const DocumentFace& used)
{
    static QHash<const PdfFace*, std::vector<BuiltFace>> kept;
    const PdfFace& face = *used.face;
    std::vector<quint32> drawn = used.glyphs;
    std::sort(drawn.begin(), drawn.end());
    // The key: the glyphs, each number's letters, the numbers past the face's glyphs; each part
    // counted, so that no two differ only in where one part ends.
    QByteArray key;
    key.reserve(qsizetype(12 + 4 * drawn.size() + 16 * used.letters.size() + 8 * used.others.size()));
    auto put = [&key](quint32 v) { key.append(reinterpret_cast<const char*>(&v), sizeof(v)); };
    put(quint32(drawn.size()));
    key.append(reinterpret_cast<const char*>(drawn.data()), qsizetype(drawn.size() * sizeof(quint32)));
    put(quint32(used.letters.size()));
    for (const auto& [number, text] : used.letters) {
        put(number);
        put(quint32(text.size()));
        key.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
    }
    put(quint32(used.others.size()));
    for (const auto& [number, glyph] : used.others) {
        put(number);
        put(glyph);
    }
    std::vector<BuiltFace>& known = kept[&face];
    for (size_t i = 0; i < known.size(); ++i)
        if (known[i].key == key) {
            std::rotate(known.begin(), known.begin() + qsizetype(i), known.begin() + qsizetype(i) + 1);
            return known.front();
        }

    BuiltFace built;
    built.key = key;
    const std::vector<quint32> held = face.WithComponents(drawn);
    const QByteArray program = face.Program(held);
    built.programLength = program.size();
    built.program = Deflated(program, kFontLevel);
    built.toUnicode = Deflated(ToUnicodeMap(used.letters), kFontLevel);
    // The numbers the page text names, each with the glyph it draws: the glyphs by their own
    // numbers, then those past the face's glyphs.
    std::vector<std::pair<quint32, quint32>> named;
    named.reserve(drawn.size() + used.others.size());
    for (quint32 g : drawn)
        named.emplace_back(g, g);
    named.insert(named.end(), used.others.begin(), used.others.end());
    if (PdfFace::Renumbered(held) || !used.others.empty())
        built.glyphMap = Deflated(PdfFace::GlyphMap(held, named), kFontLevel);
    // The subset's name changes with its glyphs, so that no reader takes one for another.
    const size_t h = qHashBits(held.data(), held.size() * sizeof(quint32), qHash(face.name()));
    built.base = "/";
    for (int i = 0; i < 6; ++i)
        built.base += char('A' + (h >> (5 * i)) % 26);
    built.base += '+' + face.name();
    built.widths = "[";
    quint32 last = 0;
    bool open = false;
    for (const auto& [number, glyph] : named) {
        if (!open || number != last + 1) {
            built.widths += open ? "] " : "";
            built.widths += QByteArray::number(number) + " [";
            open = true;
        } else {
            built.widths += ' ';
        }
        Num(built.widths, face.width(glyph));
        last = number;
    }
    built.widths += open ? "]]" : "]";
    constexpr size_t kKept = 4;
    if (known.size() >= kKept)
        known.pop_back();
    known.insert(known.begin(), std::move(built));
    return known.front();
}

// The font objects of one face of a document.
QByteArray WriteFace(PdfFile& file, const DocumentFace& used)
{
    const PdfFace& face = *used.face;
    const BuiltFace& built = Built(used);
    const QByteArray& base = built.base;
    const QByteArray& widths = built.widths;
    const int type0 = file.reserve(), cid = file.reserve(), descriptor = file.reserve(), programObject = file.reserve(),
              toUnicode = file.reserve(), glyphMap = built.glyphMap.isEmpty() ? 0 : file.reserve();
    file.object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont " + base + " /Encoding /Identity-H /DescendantFonts ["
                           + PdfFile::ref(cid) + "] /ToUnicode " + PdfFile::ref(toUnicode) + " >>");
    file.object(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + base
                         + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
                         + PdfFile::ref(descriptor) + " /CIDToGIDMap "
                         + (glyphMap ? PdfFile::ref(glyphMap) : QByteArray("/Identity")) + " /W " + widths + " >>");
    QByteArray d = "<< /Type /FontDescriptor /FontName " + base + " /Flags " + QByteArray::number(face.italicAngle() != 0 ? 4 + 64 : 4)
                   + " /FontBBox [";
    for (int i = 0; i < 4; ++i) {
        Num(d, face.scaled(face.bbox()[i]));
        d += i < 3 ? " " : "] /ItalicAngle ";
    }
    Num(d, face.italicAngle());
    d += " /Ascent ";
    Num(d, face.scaled(face.ascent()));
    d += " /Descent ";
    Num(d, face.scaled(face.descent()));
    d += " /CapHeight ";
    Num(d, face.scaled(face.capHeight()));
    d += " /StemV 80 /FontFile2 " + PdfFile::ref(programObject) + " >>";
    file.object(descriptor, d);
    file.stream(programObject, "/Length1 " + QByteArray::number(built.programLength) + " /Filter /FlateDecode", built.program);
    file.stream(toUnicode, "/Filter /FlateDecode", built.toUnicode);
    if (glyphMap)
        file.stream(glyphMap, "/Filter /FlateDecode", built.glyphMap);
    return "/F" + QByteArray::number(used.number) + ' ' + PdfFile::ref(type0) + ' ';
}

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
    std::vector<std::unique_ptr<DocumentFace>> faces;
    QByteArray kids;
    int count = 0;
    bool ok = true;
    layout.Run([&](int, const Page& page) {
        if (!ok)
            return;
        PdfPage content(faces);
        content.ops.clear();
        content.ops += start;
        if (!content.paint(page)) {
            ok = false;
            return;
        }
        const int pageObject = file.reserve(), contents = file.reserve();
        file.stream(contents, "/Filter /FlateDecode", Deflated(content.ops.data(), content.ops.size(), kPageLevel));
        file.object(pageObject, "<< /Type /Page /Parent " + PdfFile::ref(pages) + " /MediaBox " + mediaBox + " /Resources "
                                    + PdfFile::ref(resources) + " /Contents " + PdfFile::ref(contents) + " >>");
        kids += PdfFile::ref(pageObject) + ' ';
        ++count;
    });
    if (!ok)
        return std::nullopt;
    QByteArray fonts;
    for (const auto& used : faces)
        fonts += WriteFace(file, *used);
    file.object(resources, "<< /ProcSet [/PDF /Text] /ExtGState << /GS " + PdfFile::ref(state) + " >> /Font << " + fonts + ">> >>");
    file.object(state, "<< /Type /ExtGState /SA true /SM 0.02 >>");
    file.object(pages, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) + " >>");
    file.object(catalog, "<< /Type /Catalog /Pages " + PdfFile::ref(pages) + " >>");
    file.object(info, "<< /Title " + PdfText(layout.tmpl().description) + " /Creator " + PdfText(QStringLiteral("Filarion"))
                          + " /CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
                          + "Z) >>");
    return file.finish(catalog, info);
}

bool DrawnAsOutlines(const QRawFont& font)
{
    QMutexLocker lock(&Faces().mutex);
    return Faces().of(font).use() == FaceUse::Outlined;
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

// ---------------------------------------------------------------- fonts installed while the program runs

namespace {

// The font configuration's files and folders and the font folders it reads, each with what tells
// a change of it: a file or folder made, removed or written (a font copied into a folder changes
// the folder's time). The folders a configuration names and that do not exist yet are looked at
// too, as a user's own font folder is made when the first font goes into it.
// When the program started, to the nanosecond, as the files' times are told.
const timespec kStarted = [] {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t;
}();

bool Later(const timespec& a, const timespec& b) { return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec; }

// `newest`, where given, is the latest change of any of them.
QByteArray FontFilesStamp(timespec* newest = nullptr)
{
    QByteArray stamp;
    FcConfig* config = FcConfigGetCurrent();
    for (FcStrList* list : {FcConfigGetConfigFiles(config), FcConfigGetConfigDirs(config), FcConfigGetFontDirs(config)}) {
        if (!list)
            continue;
        while (const FcChar8* path = FcStrListNext(list)) {
            stamp += reinterpret_cast<const char*>(path);
            struct stat st {};
            if (::stat(reinterpret_cast<const char*>(path), &st) == 0) {
                const qint64 parts[] = {qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec),
                                        qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)};
                stamp.append(reinterpret_cast<const char*>(parts), sizeof(parts));
                for (const timespec& t : {st.st_mtim, st.st_ctim})
                    if (newest && Later(t, *newest))
                        *newest = t;
            }
            stamp += '\0';
        }
        FcStrListDone(list);
    }
    return stamp;
}

// Has the font database read the fonts again. Qt reads its font lists once and reads them again
// only when the program adds or removes a font of its own: one installed font is added and taken
// off again, which leaves the lists as the system has them.
bool ReadFontListsAgain()
{
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    bool done = false;
    for (int i = 0; fonts && i < fonts->nfont && i < 5 && !done; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
            continue;
        const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(reinterpret_cast<const char*>(file)));
        done = id >= 0 && QFontDatabase::removeApplicationFont(id);
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    return done;
}

// Tells, at the cost of one read of the system's notices, whether anything happened in the
// folders of the font configuration and of the fonts since the last look; a folder that does not
// exist yet is watched through the nearest one above it. Without notices every look says yes.
class FontFolderWatch {
public:
    ~FontFolderWatch() { close(); }

    void watch()
    {
        close();
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0)
            return;
        QSet<QByteArray> folders;
        FcConfig* config = FcConfigGetCurrent();
        auto add = [&](FcStrList* list, bool files) {
            if (!list)
                return;
            while (const FcChar8* path = FcStrListNext(list)) {
                QByteArray folder = reinterpret_cast<const char*>(path);
                if (files)
                    folder.truncate(qMax(qsizetype(1), folder.lastIndexOf('/')));
                struct stat st {};
                while (::stat(folder.constData(), &st) != 0 && folder.lastIndexOf('/') > 0)
                    folder.truncate(folder.lastIndexOf('/'));
                folders.insert(folder);
            }
            FcStrListDone(list);
        };
        add(FcConfigGetConfigFiles(config), true);
        add(FcConfigGetConfigDirs(config), false);
        add(FcConfigGetFontDirs(config), false);
        constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF
                                      | IN_MOVE_SELF;
        for (const QByteArray& folder : folders)
            inotify_add_watch(fd_, folder.constData(), kChanges);
    }

    bool anything()
    {
        if (fd_ < 0)
            return true;
        alignas(inotify_event) char notices[4096];
        bool any = false;
        while (::read(fd_, notices, sizeof(notices)) > 0)
            any = true;
        return any;
    }

private:
    int fd_ = -1;

    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
};

} // namespace

bool SeeNewFonts()
{
    static FontFolderWatch watch;
    static bool first = true;
    static QByteArray known;
    if (first) {
        // The first look: the fonts were read as the program started, and what changed since counts.
        first = false;
        watch.watch();
        timespec newest{};
        known = FontFilesStamp(&newest);
        if (!Later(newest, kStarted))
            return false;
    } else if (!watch.anything() || FontFilesStamp() == known) {
        return false;
    }
    // The configuration is read again and the folders that changed are looked through.
    if (!FcInitReinitialize())
        return false;
    watch.watch();
    known = FontFilesStamp();
    if (!ReadFontListsAgain())
        return false;
    ++gFontsRead;
    ForgetMeasures();
    QMutexLocker lock(&Faces().mutex);
    Faces().forgetEngines();
    return true;
}

int FontsReadCount() { return gFontsRead; }

} // namespace report
