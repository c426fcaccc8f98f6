// The banded layout (report and page headers, group headers and footers, detail) and painting.
#include "platform/report/Renderer.h"
#include "platform/report/ReportError.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include <QDate>
#include <QLocale>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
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
};

struct CompiledSection {
    const Section* section = nullptr;
    int height = 0;
    std::vector<CompiledItem> items;
};

} // namespace

struct Layout::Impl {
    std::shared_ptr<const DataSet> data;
    RenderOptions options;
    int marginLeft = 0;
    QHash<QString, CompiledSection> sections;  // by upper-case name
    int groupCount = 0;
    QString printDate = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));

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
        for (const Token& tok : tokens) {
            switch (tok.kind) {
            case TokenKind::Literal: out += tok.text; break;
            case TokenKind::Column:
            case TokenKind::LookupColumn: out += FormatValue(valueOf(tok, row), tok.text); break;
            case TokenKind::PageNumber: out += QString::number(st.page); break;
            case TokenKind::PageCount: out += QString::number(st.pages); break;
            case TokenKind::GroupCount: out += QString::number(st.groupRows); break;
            case TokenKind::RecordCount: out += QString::number(data->columns.isEmpty() ? 0 : data->rows.size()); break;
            case TokenKind::PrintDate: out += printDate; break;
            }
        }
        return out;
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
        cs.height = qMax(0, d->options.sectionHeights.value(s.name.toUpper(), s.height));
        for (const Item& item : s.items) {
            CompiledItem ci;
            ci.item = &item;
            if (item.kind == ItemKind::Text)
                ci.tokens = d->compileText(item.text, *tmpl_);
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
template <typename Place, typename PageStart, typename PageEnd>
void WalkBands(const Template& t, const QHash<QString, CompiledSection>& sections, const DataSet& data, int groupCount,
               Place place, PageStart pageStart, PageEnd pageEnd)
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
        if (!open) {
            openPage(row);
        } else if (breakPending || (s.section->newPageBefore && y > bodyTop) || (y + s.height > bodyBottom && y > bodyTop)) {
            closePage();
            openPage(row);
        }
        breakPending = false;
        place(s, row, y, groupRows);
        y += s.height;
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
    WalkBands(*tmpl_, d->sections, *d->data, d->groupCount, [](const CompiledSection&, int, int, int) {},
              [&] { ++pages; }, [] {});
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
        [&](const CompiledSection& s, int row, int top, int groupRows) {
            st.groupRows = groupRows;
            for (const CompiledItem& ci : s.items) {
                const Item& it = *ci.item;
                PlacedItem p;
                p.item = &it;
                p.rect = QRect(left + it.x, top + it.y, it.w, it.h);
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

Page Layout::PageAt(int index) const
{
    Page out;
    Run([&](int i, const Page& p) { if (i == index) out = p; });
    return out;
}

// ---------------------------------------------------------------- painting

namespace {

QFont FontOf(const Item& item)
{
    QFont f(item.family);
    f.setPixelSize(qMax(1, qRound(item.size * 20)));  // 1 point = 20 twips
    f.setBold(item.bold);
    f.setItalic(item.italic);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace

namespace {

struct FontEntry {
    QString family;
    double size;
    bool bold, italic;
    QFont font;
    QFontMetricsF metrics;
    QHash<QString, qreal> widths;          // captions repeat on every page
};

FontEntry& FontFor(const Item& it)
{
    // Painting happens on the UI thread only; the fonts of the templates are few.
    static std::unordered_map<QString, std::unique_ptr<FontEntry>> cache;
    static const Item* lastItem = nullptr;  // items of one band repeat on every page
    static FontEntry* lastEntry = nullptr;
    static QHash<const Item*, FontEntry*> byItem;
    auto fits = [&](const FontEntry* e) {
        return e && e->size == it.size && e->bold == it.bold && e->italic == it.italic && e->family == it.family;
    };
    if (&it == lastItem && fits(lastEntry))
        return *lastEntry;
    if (byItem.size() > 100000)            // items of templates long gone
        byItem.clear();
    FontEntry*& known = byItem[&it];
    if (!fits(known)) {
        const QString key = it.family + QString::number(it.size) + (it.bold ? u'b' : u'-') + (it.italic ? u'i' : u'-');
        auto f = cache.find(key);
        if (f == cache.end()) {
            const QFont font = FontOf(it);
            f = cache.emplace(key, std::make_unique<FontEntry>(FontEntry{it.family, it.size, it.bold, it.italic, font, QFontMetricsF(font), {}})).first;
        }
        known = f->second.get();
    }
    lastItem = &it;
    lastEntry = known;
    return *known;
}

void DrawText(QPainter& painter, const PlacedItem& p)
{
    const Item& it = *p.item;
    FontEntry& fe = FontFor(it);
    painter.setFont(fe.font);
    painter.setPen(it.color);
    if (it.wrap) {
        painter.drawText(p.rect, static_cast<int>(it.align) | Qt::TextWordWrap, p.text);
        return;
    }
    // One line: placed by its own measure, which is much cheaper than a text layout per item.
    auto w = fe.widths.constFind(p.text);
    const qreal width = w != fe.widths.constEnd() ? *w : *fe.widths.insert(p.text, fe.metrics.horizontalAdvance(p.text));
    const QRectF r(p.rect);
    qreal x = r.left();
    if (it.align & Qt::AlignHCenter)
        x = r.left() + (r.width() - width) / 2;
    else if (it.align & Qt::AlignRight)
        x = r.right() - width;
    const qreal textHeight = fe.metrics.ascent() + fe.metrics.descent();
    qreal y = r.top() + fe.metrics.ascent();
    if (it.align & Qt::AlignVCenter)
        y = r.top() + (r.height() - textHeight) / 2 + fe.metrics.ascent();
    else if (it.align & Qt::AlignBottom)
        y = r.bottom() - fe.metrics.descent();
    const bool clip = width > r.width() + 0.5;
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
        x = qMax(x, r.left());
    }
    painter.drawText(QPointF(x, y), p.text);
    if (clip)
        painter.restore();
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

void WritePdf(const Layout& layout, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(kTwipsPerInch);
    const QSize size = layout.pageSize();
    const bool landscape = layout.tmpl().landscape;
    const QSizeF portrait = landscape ? QSizeF(size.height(), size.width()) : QSizeF(size);
    writer.setPageSize(QPageSize(QSizeF(portrait.width() / 20.0, portrait.height() / 20.0), QPageSize::Point));
    writer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QStringLiteral("Filarion"));
    writer.setTitle(layout.tmpl().description);
    PaintAll(layout, writer, kTwipsPerInch);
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
