// Reading report templates: JSON, with shared parts ("include"), base templates ("extends"),
// repeated items ("repeat") and "${var}" substitution, all resolved here into flat bands.
#include "platform/report/Template.h"
#include "platform/report/ReportError.h"
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace report {

// Turns the JSON text of a report template into a Template whose sections hold flat lists of
// placed, labelled items. LoadTemplate finds the file and its folder of shared parts and keeps
// built templates for reuse, while ParseTemplate takes the text directly and keeps nothing. Both
// hand the text to a Loader, which merges the "extends" chain first, then reads page, data and
// groups, and last expands the items of each section. Expansion is recursive: a Context copied at
// each nested level carries variables, offset, scale and defaults down, and the finished items are
// appended to one list in template order. Faults found in a template throw ReportError, so a
// half-built one is not returned.
Section* Template::findSection(const QString& name)
{
    for (Section& s : sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const Section* Template::findSection(const QString& name) const
{
    // The other overload only searches, so casting const away to share it changes nothing; the
    // result is const again for the caller.
    return const_cast<Template*>(this)->findSection(name);
}

// Returns the absolute path of the file, or an empty string when there is none. Only the file name
// and the folder directly around it may differ in case; the folders further up must exist as
// written.
QString FindFileIgnoringCase(const QString& rawPath)
{
    QString path = rawPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(path);
    // An exact hit needs no folder listing, and keeps the spelling the caller gave.
    if (info.isFile())
        return info.absoluteFilePath();
    // The folder itself may differ in case in its last part ("forms1" for "Forms1").
    QDir folder = info.absoluteDir();
    if (!folder.exists()) {
        // Seen as a file path, the folder splits into its last part (fileName) and its parent,
        // which can then be listed.
        const QFileInfo folderInfo(folder.absolutePath());
        const QDir parent = folderInfo.absoluteDir();
        if (!parent.exists())
            return QString();
        const QString wanted = folderInfo.fileName();
        bool found = false;
        for (const QString& d : parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (d.compare(wanted, Qt::CaseInsensitive) == 0) {
                folder = QDir(parent.filePath(d));
                found = true;
                break;
            }
        }
        if (!found)
            return QString();
    }
    const QString name = info.fileName();
    // Where two names differ only in case, the first one listed is taken.
    for (const QString& f : folder.entryList(QDir::Files))
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(f);
    return QString();
}

namespace {

using Vars = QHash<QString, QString>;

// What an item inherits from the levels around it. Each repeat round, include and style works on
// its own copy, so what it sets reaches its children but not its siblings.
struct Context {
    Vars vars;
    // The offset is already scaled, and the scale is the product of the enclosing includes'
    // scales: a coordinate x lands at dx + x * scale.
    double dx = 0, dy = 0, scale = 1;
    QJsonObject defaults;                  // font and style defaults of the enclosing part
    QStringList layers;                    // layers kept; empty keeps all
};

// A brace marks a data column. The Loader refuses items whose text still holds "${", so by the
// time labels are given a brace no longer means a template variable.
bool HasPlaceholder(const QString& text)
{
    return text.contains(QLatin1Char('{'));
}

// Names each text item that shows data by the box it sits in, for the messages about a value that
// does not fit: the caption printed nearest above it over its middle ("1 Name of employee"), led by
// the number of its line when a grid row starts with one ("17 (a) Name of covered individual(s)").
// An item with no caption is named by its columns.
void LabelBoxes(std::vector<Item>& items)
{
    auto caption = [](const Item& c) { return c.kind == ItemKind::Text && !HasPlaceholder(c.text) && !c.text.trimmed().isEmpty(); };
    for (Item& item : items) {
        // A label given in the template is kept, and text without a column needs none.
        if (item.kind != ItemKind::Text || !item.label.isEmpty() || !HasPlaceholder(item.text))
            continue;
        const int middleX = item.x + item.w / 2, middleY = item.y + item.h / 2;
        const Item* above = nullptr;
        const Item* row = nullptr;
        for (const Item& c : items) {
            if (!caption(c))
                continue;
            const int bottom = c.y + c.h;
            // The caption must span the item's middle and end no more than 30 units below its top.
            // For an item at y 500, captions ending at 300 and 480 both qualify (limit 530) and
            // the lower one, 480, wins. On a tie the first in the list stays.
            if (c.x <= middleX && middleX <= c.x + c.w && bottom <= item.y + 30 && (!above || bottom > above->y + above->h))
                above = &c;
            // A line number is a text of at most three characters level with the item's middle and
            // ending no more than 30 units past its left edge. The rightmost one wins, being the
            // nearest.
            if (c.y <= middleY && middleY <= c.y + c.h && c.x + c.w <= item.x + 30 && c.text.trimmed().size() <= 3
                && (!row || c.x > row->x))
                row = &c;
        }
        if (above) {
            // simplified() turns line breaks and runs of blanks inside a caption into single
            // blanks, so that the label fits in a message.
            item.label = above->text.simplified();
            if (row)
                item.label = row->text.trimmed() + QLatin1Char(' ') + item.label;
        } else {
            // Captures the column name up to the colon or the closing brace: "{last} {pay:0.00}"
            // gives the label "last, pay".
            static const QRegularExpression placeholder(QStringLiteral("\\{([^}:]+)[^}]*\\}"));
            QStringList columns;
            for (auto it = placeholder.globalMatch(item.text); it.hasNext();)
                columns << it.next().captured(1);
            item.label = columns.join(QStringLiteral(", "));
        }
    }
}

// Reads and builds one template. where_ names that template in the error messages, also when the
// fault lies in a shared part. The methods are const except for the record of the parts read.
class Loader {
public:
    Loader(QString partsFolder, QString where) : partsFolder_(std::move(partsFolder)), where_(std::move(where)) {}

    // Being noreturn, it lets callers go on without a fallback: after a failed check the value
    // below it is known to be good or set.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportError(errBadTemplate, QStringLiteral("Unable to load report %1: %2").arg(where_, what));
    }

    // The root must be an object: valid JSON with an array at its root is refused too.
    QJsonObject readJson(const QByteArray& bytes, const QString& name) const
    {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
        if (err.error != QJsonParseError::NoError || !doc.isObject())
            fail(QStringLiteral("%1 is not valid JSON (%2 at offset %3)").arg(name, err.errorString(), QString::number(err.offset)));
        return doc.object();
    }

    // Serves both "include" and "extends", so base templates are looked up in the same folder as
    // shared parts.
    QJsonObject readPart(const QString& name) const
    {
        QString file = FindFileIgnoringCase(partsFolder_ + QLatin1Char('/') + name + QStringLiteral(".json"));
        if (file.isEmpty())
            fail(QStringLiteral("the shared part \"%1\" is missing from %2").arg(name, partsFolder_));
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            fail(QStringLiteral("the shared part \"%1\" cannot be read").arg(name));
        const QByteArray bytes = f.readAll();
        // Recorded before parsing, with the exact bytes: LoadTemplate compares them later to learn
        // whether a template built from them still holds. A part included twice is recorded twice.
        partsRead.emplace_back(file, bytes);
        return readJson(bytes, name);
    }

    // Mutable because the const reading methods add to it. LoadTemplate moves it out once the
    // build is done.
    mutable std::vector<std::pair<QString, QByteArray>> partsRead;  // the files of the shared parts, as read

    // Variables are kept as text, so numbers are written out, with six significant digits at most.
    // A value that is neither text nor number becomes "0", and a missing object gives no
    // variables.
    static Vars varsOf(const QJsonValue& v)
    {
        Vars out;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            out.insert(it.key(), it.value().isString() ? it.value().toString() : QString::number(it.value().toDouble()));
        return out;
    }

    // One pass from left to right: a value put in is not searched for variables again. With k = 3,
    // "line${k}" becomes "line3".
    static QString substitute(QString text, const Vars& vars)
    {
        if (!text.contains(QLatin1String("${")))
            return text;
        static const QRegularExpression re(QStringLiteral("\\$\\{([A-Za-z_][A-Za-z0-9_]*)\\}"));
        QString out;
        qsizetype last = 0;
        auto it = re.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            out += text.mid(last, m.capturedStart() - last);
            const auto found = vars.constFind(m.captured(1));
            // An unknown name stays as written, so that expandOne can still find it in an item's
            // text and report it.
            out += found != vars.constEnd() ? *found : m.captured(0);
            last = m.capturedEnd();
        }
        out += text.mid(last);
        return out;
    }

    // A property of the item, with ${} replaced, falling back on the defaults of its part.
    QJsonValue prop(const QJsonObject& o, const QString& key, const Context& ctx) const
    {
        // A key that is present wins even when it is null: this hides the part's default, and
        // number() and string() then use their own fallback.
        QJsonValue v = o.contains(key) ? o.value(key) : ctx.defaults.value(key);
        if (v.isString())
            return QJsonValue(substitute(v.toString(), ctx.vars));
        return v;
    }

    // Accepts text that reads as a number, because a value given as "${k}" arrives here as text
    // after substitution. Text that does not is an error, not the fallback.
    double number(const QJsonObject& o, const QString& key, const Context& ctx, double fallback = 0) const
    {
        const QJsonValue v = prop(o, key, ctx);
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (v.isDouble())
            return v.toDouble();
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("\"%1\" of an item is not a number: %2").arg(key, v.toString()));
        return d;
    }

    // Numbers are turned into text. An empty text counts as given and is returned as it is; the
    // fallback is for a missing value or one of another kind.
    QString string(const QJsonObject& o, const QString& key, const Context& ctx, const QString& fallback = QString()) const
    {
        const QJsonValue v = prop(o, key, ctx);
        return v.isString() ? v.toString() : (v.isDouble() ? QString::number(v.toDouble()) : fallback);
    }

    // Empty text gives an invalid QColor, which is how an item without a fill is told from one
    // with a fill.
    static QColor color(const QString& text, const QString& where, const Loader& l)
    {
        if (text.isEmpty())
            return QColor();
        QColor c(text);
        if (!c.isValid())
            l.fail(QStringLiteral("unknown colour \"%1\" in %2").arg(text, where));
        return c;
    }

    // depth counts repeats, includes and styles alike. The section's own list is level 0 and level
    // 17 fails, which stops a part that includes itself before the stack runs out.
    void expand(const QJsonArray& items, const Context& ctx, std::vector<Item>& out, int depth = 0) const
    {
        if (depth > 16)
            fail(QStringLiteral("parts include each other without end"));
        for (const QJsonValue& v : items) {
            if (!v.isObject())
                fail(QStringLiteral("an item is not an object"));
            expandOne(v.toObject(), ctx, out, depth);
        }
    }

    // A repeat, include or style adds no item of its own: it changes a copy of the context and
    // expands its children into the same list. The other types add exactly one item.
    void expandOne(const QJsonObject& o, const Context& ctx, std::vector<Item>& out, int depth) const
    {
        const QString type = string(o, QStringLiteral("type"), ctx);
        if (type == QLatin1String("repeat")) {
            const QJsonObject lists = o.value(QStringLiteral("vars")).toObject();
            // -1 stands for a count that was not given; a negative count in the template is
            // treated the same way.
            int count = static_cast<int>(number(o, QStringLiteral("count"), ctx, -1));
            if (count < 0) {
                if (lists.isEmpty())
                    fail(QStringLiteral("a repeat without count or vars"));
                // The first list by key sets the count. With lists of 3 and 4 values in that order
                // there are 3 rounds and the fourth value goes unused; the other way round, the
                // shorter list fails in round 4.
                count = static_cast<int>(lists.begin().value().toArray().size());
            }
            const QString var = string(o, QStringLiteral("var"), ctx);
            // The named variable counts from here, while "k" always counts from 0: with from 5 and
            // count 3 the variable is 5, 6, 7 and k is 0, 1, 2.
            const int from = static_cast<int>(number(o, QStringLiteral("from"), ctx, 1));
            const double stepX = number(o, QStringLiteral("dx"), ctx);
            const double stepY = number(o, QStringLiteral("dy"), ctx);
            for (int k = 0; k < count; ++k) {
                Context inner = ctx;
                if (!var.isEmpty())
                    inner.vars.insert(var, QString::number(from + k));
                // Set after the named variable and before the lists, so a list called "k" replaces
                // it. In nested repeats the inner k hides the outer one.
                inner.vars.insert(QStringLiteral("k"), QString::number(k));
                for (auto it = lists.begin(); it != lists.end(); ++it) {
                    const QJsonArray a = it.value().toArray();
                    if (k >= a.size())
                        fail(QStringLiteral("the list \"%1\" of a repeat is shorter than its count").arg(it.key()));
                    const QJsonValue e = a.at(k);
                    inner.vars.insert(it.key(), e.isString() ? e.toString() : QString::number(e.toDouble()));
                }
                // Worked out from k each time, not added up round by round. From offset 100 with
                // step 720 and scale 0.5, round k = 2 starts at 100 + 720 * 2 * 0.5 = 820.
                inner.dx = ctx.dx + stepX * k * ctx.scale;
                inner.dy = ctx.dy + stepY * k * ctx.scale;
                expand(o.value(QStringLiteral("items")).toArray(), inner, out, depth + 1);
            }
            return;
        }
        if (type == QLatin1String("include")) {
            const QJsonObject part = readPart(string(o, QStringLiteral("part"), ctx));
            Context inner = ctx;
            // The include's position is measured in the surrounding scale; its own scale acts only
            // inside the part. Placed at x 1000 with scale 0.5 on an unscaled page, the part's x
            // 200 lands at 1000 + 200 * 0.5 = 1100.
            inner.dx = ctx.dx + number(o, QStringLiteral("x"), ctx) * ctx.scale;
            inner.dy = ctx.dy + number(o, QStringLiteral("y"), ctx) * ctx.scale;
            inner.scale = ctx.scale * number(o, QStringLiteral("scale"), ctx, 1);
            // The part's own defaults, then what the include says.
            Vars vars = varsOf(part.value(QStringLiteral("vars")));
            // Later inserts win: the part's own values give way to the surrounding variables, and
            // these to the ones the include names.
            const Vars given = varsOf(o.value(QStringLiteral("vars")));
            for (auto it = ctx.vars.begin(); it != ctx.vars.end(); ++it)
                vars.insert(it.key(), it.value());
            // Replaced from the surrounding variables, not the part's, so that an include inside a
            // repeat can pass on "${k}".
            for (auto it = given.begin(); it != given.end(); ++it)
                vars.insert(it.key(), substitute(it.value(), ctx.vars));
            inner.vars = vars;
            const QJsonObject defs = part.value(QStringLiteral("defaults")).toObject();
            // Merged key by key: the part's defaults replace the surrounding ones of the same
            // name, and the rest still reach its items.
            for (auto it = defs.begin(); it != defs.end(); ++it)
                inner.defaults.insert(it.key(), it.value());
            expand(part.value(QStringLiteral("items")).toArray(), inner, out, depth + 1);
            return;
        }
        if (type == QLatin1String("style")) {
            // Items sharing defaults: { "type": "style", "size": 6, "items": [...] }
            Context inner = ctx;
            // "type" must stay out: prop() falls back on the defaults, so a child without a type
            // would otherwise be taken for a style.
            for (auto it = o.begin(); it != o.end(); ++it)
                if (it.key() != QLatin1String("type") && it.key() != QLatin1String("items"))
                    inner.defaults.insert(it.key(), it.value());
            expand(o.value(QStringLiteral("items")).toArray(), inner, out, depth + 1);
            return;
        }

        // Every layer is read here: the captions of a layer that is not printed still name the
        // boxes of the printed one (see LabelBoxes); build() drops them afterwards.
        Item item;
        item.layer = string(o, QStringLiteral("layer"), ctx, QStringLiteral("data"));
        const double s = ctx.scale;
        // Turns template coordinates into final ones. Position and size are rounded separately.
        auto place = [&](double x, double y, double w, double h) {
            item.x = qRound(ctx.dx + x * s);
            item.y = qRound(ctx.dy + y * s);
            item.w = qRound(w * s);
            item.h = qRound(h * s);
        };
        if (type == QLatin1String("line")) {
            item.kind = ItemKind::Line;
            const double x1 = number(o, QStringLiteral("x1"), ctx), y1 = number(o, QStringLiteral("y1"), ctx);
            const double x2 = number(o, QStringLiteral("x2"), ctx, x1), y2 = number(o, QStringLiteral("y2"), ctx, y1);
            // Width and height are the distance to the end point and may be zero or negative, so
            // lines skip the size check below. An end coordinate not given equals the start's: a
            // horizontal line needs no y2.
            place(x1, y1, x2 - x1, y2 - y1);
        } else {
            place(number(o, QStringLiteral("x"), ctx), number(o, QStringLiteral("y"), ctx),
                  number(o, QStringLiteral("w"), ctx), number(o, QStringLiteral("h"), ctx));
            // Checked after scaling and rounding: a width of 1 at scale 0.4 becomes 0 and is
            // refused.
            if (item.w <= 0 || item.h <= 0)
                fail(QStringLiteral("an item of type \"%1\" at %2,%3 has no size").arg(type, QString::number(item.x), QString::number(item.y)));
        }
        // A box has no outline unless it gives a width. The width scales with the part: 15 at
        // scale 0.5 is 7.5, rounded to 8.
        item.lineWidth = qRound(number(o, QStringLiteral("lineWidth"), ctx, type == QLatin1String("box") ? 0 : 15) * s);
        item.color = color(string(o, QStringLiteral("color"), ctx, QStringLiteral("black")), type, *this);
        item.fill = color(string(o, QStringLiteral("fill"), ctx), type, *this);
        item.family = string(o, QStringLiteral("font"), ctx, item.family);
        item.size = number(o, QStringLiteral("size"), ctx, item.size) * s;
        item.scale = s;
        // For these four only a JSON true counts; the text "true", as a variable would give it,
        // reads as false.
        item.bold = prop(o, QStringLiteral("bold"), ctx).toBool();
        item.italic = prop(o, QStringLiteral("italic"), ctx).toBool();
        item.wrap = prop(o, QStringLiteral("wrap"), ctx).toBool();
        item.grow = prop(o, QStringLiteral("grow"), ctx).toBool();
        item.label = string(o, QStringLiteral("label"), ctx);
        const QString align = string(o, QStringLiteral("align"), ctx, QStringLiteral("left"));
        const QString valign = string(o, QStringLiteral("valign"), ctx, QStringLiteral("middle"));
        Qt::Alignment a;
        if (align == QLatin1String("left")) a = Qt::AlignLeft;
        else if (align == QLatin1String("center")) a = Qt::AlignHCenter;
        else if (align == QLatin1String("right")) a = Qt::AlignRight;
        else fail(QStringLiteral("unknown alignment \"%1\"").arg(align));
        if (valign == QLatin1String("top")) a |= Qt::AlignTop;
        else if (valign == QLatin1String("middle")) a |= Qt::AlignVCenter;
        else if (valign == QLatin1String("bottom")) a |= Qt::AlignBottom;
        else fail(QStringLiteral("unknown vertical alignment \"%1\"").arg(valign));
        item.align = a;

        if (type == QLatin1String("text")) {
            item.kind = ItemKind::Text;
            item.text = string(o, QStringLiteral("text"), ctx);
        } else if (type == QLatin1String("field")) {
            item.kind = ItemKind::Text;
            const QString field = string(o, QStringLiteral("field"), ctx);
            const QString format = string(o, QStringLiteral("format"), ctx);
            if (field.isEmpty())
                fail(QStringLiteral("a field item names no column"));
            // A field becomes a text item with a single placeholder, so both kinds are handled
            // alike from here on: field "pay" with format "0.00" gives "{pay:0.00}", without a
            // format "{pay}".
            item.text = QLatin1Char('{') + field + (format.isEmpty() ? QString() : QLatin1Char(':') + format) + QLatin1Char('}');
        } else if (type == QLatin1String("check")) {
            item.kind = ItemKind::Check;
            // The bare column name, without braces, unlike the text of a field item.
            item.text = string(o, QStringLiteral("field"), ctx);
            item.mark = string(o, QStringLiteral("mark"), ctx, QStringLiteral("X"));
            // Replaces the alignment read above: a check mark is centred whatever the item says.
            item.align = Qt::AlignCenter;
            if (item.text.isEmpty())
                fail(QStringLiteral("a check item names no column"));
        } else if (type == QLatin1String("box")) {
            item.kind = ItemKind::Box;
        } else if (type != QLatin1String("line")) {
            fail(QStringLiteral("unknown item type \"%1\"").arg(type));
        }
        // What is left here is a variable nobody set, or a name substitute() does not accept, such
        // as "${1a}". Without this check it would reach the report as text.
        if (item.text.contains(QLatin1String("${")))
            fail(QStringLiteral("unresolved variable in \"%1\"").arg(item.text));
        out.push_back(std::move(item));
    }

    // Merges from the deepest base outwards. A key of the extending template replaces the base's
    // whole value, so its "sections" replace all the base's sections; only "vars" are merged name
    // by name. The depth limit ends a circle of templates.
    QJsonObject resolveExtends(QJsonObject root, int depth = 0) const
    {
        const QString base = root.value(QStringLiteral("extends")).toString();
        if (base.isEmpty())
            return root;
        if (depth > 8)
            fail(QStringLiteral("templates extend each other without end"));
        QJsonObject merged = resolveExtends(readPart(base), depth + 1);
        // Taken before the loop below, which overwrites the base's "vars" with the extending
        // template's.
        Vars vars = varsOf(merged.value(QStringLiteral("vars")));
        const Vars own = varsOf(root.value(QStringLiteral("vars")));
        for (auto it = own.begin(); it != own.end(); ++it)
            vars.insert(it.key(), it.value());
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != QLatin1String("extends"))
                merged.insert(it.key(), it.value());
        QJsonObject v;
        for (auto it = vars.begin(); it != vars.end(); ++it)
            v.insert(it.key(), it.value());
        merged.insert(QStringLiteral("vars"), v);
        merged.remove(QStringLiteral("extends"));
        return merged;
    }

    // Order matters here: the bases are merged first, then the caller's variables go over the
    // template's, and only then is anything substituted. Groups are read before sections because
    // section names are checked against their number.
    Template build(const QJsonObject& raw, const Vars& given) const
    {
        QJsonObject root = resolveExtends(raw);
        if (!given.isEmpty()) {
            QJsonObject v = root.value(QStringLiteral("vars")).toObject();
            for (auto it = given.begin(); it != given.end(); ++it)
                v.insert(it.key(), it.value());
            root.insert(QStringLiteral("vars"), v);
        }
        // Checked after merging, so a template may inherit its format from its base. A missing
        // format reads as 0 and fails.
        if (root.value(QStringLiteral("format")).toInt() != 1)
            fail(QStringLiteral("unknown template format %1").arg(root.value(QStringLiteral("format")).toInt()));
        Template t;
        Context ctx;
        ctx.vars = varsOf(root.value(QStringLiteral("vars")));
        for (const QJsonValue& l : root.value(QStringLiteral("layers")).toArray())
            ctx.layers << l.toString();
        ctx.defaults = root.value(QStringLiteral("defaults")).toObject();
        t.description = substitute(root.value(QStringLiteral("description")).toString(), ctx.vars);

        const QJsonObject page = root.value(QStringLiteral("page")).toObject();
        const QString size = page.value(QStringLiteral("size")).toString(QStringLiteral("Letter"));
        // Sizes are in 1440ths of an inch: Letter is 8.5 * 1440 = 12240 by 11 * 1440 = 15840, and
        // Legal is 14 * 1440 = 20160 high.
        if (size.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0) { t.pageWidth = 12240; t.pageHeight = 15840; }
        else if (size.compare(QLatin1String("Legal"), Qt::CaseInsensitive) == 0) { t.pageWidth = 12240; t.pageHeight = 20160; }
        else fail(QStringLiteral("unknown page size \"%1\"").arg(size));
        const QString orientation = page.value(QStringLiteral("orientation")).toString(QStringLiteral("portrait"));
        if (orientation == QLatin1String("landscape")) {
            t.landscape = true;
            // Width and height describe the page as turned: landscape Letter is 15840 wide and
            // 12240 high.
            std::swap(t.pageWidth, t.pageHeight);
        } else if (orientation != QLatin1String("portrait")) {
            fail(QStringLiteral("unknown orientation \"%1\"").arg(orientation));
        }
        const QJsonArray margins = page.value(QStringLiteral("margins")).toArray();
        if (!margins.isEmpty()) {
            // All four margins or none: without the list, the values a new Template starts with
            // stay.
            if (margins.size() != 4)
                fail(QStringLiteral("margins are four numbers: left, top, right, bottom"));
            t.marginLeft = margins[0].toInt(); t.marginTop = margins[1].toInt();
            t.marginRight = margins[2].toInt(); t.marginBottom = margins[3].toInt();
        }

        const QJsonObject data = root.value(QStringLiteral("data")).toObject();
        t.source = substitute(data.value(QStringLiteral("source")).toString(), ctx.vars);
        for (const QJsonValue& c : data.value(QStringLiteral("orderBy")).toArray())
            t.orderBy << substitute(c.toString(), ctx.vars);
        const QJsonObject lookup = data.value(QStringLiteral("lookup")).toObject();
        t.lookupSource = substitute(lookup.value(QStringLiteral("source")).toString(), ctx.vars);
        for (const QJsonValue& c : lookup.value(QStringLiteral("on")).toArray())
            t.lookupKeys << c.toString();
        // A lookup is optional, but one with a source needs columns to match on.
        if (!t.lookupSource.isEmpty() && t.lookupKeys.isEmpty())
            fail(QStringLiteral("a lookup names no key columns"));

        for (const QJsonValue& g : root.value(QStringLiteral("groups")).toArray()) {
            const QString field = substitute(g.toObject().value(QStringLiteral("field")).toString(), ctx.vars);
            if (field.isEmpty())
                fail(QStringLiteral("a group names no column"));
            t.groups.push_back({field});
        }

        static const QRegularExpression sectionName(QStringLiteral("^(reportHeader|pageHeader|detail|pageFooter|reportFooter|G[HF][1-9])$"));
        for (const QJsonValue& sv : root.value(QStringLiteral("sections")).toArray()) {
            const QJsonObject so = sv.toObject();
            Section s;
            s.name = so.value(QStringLiteral("name")).toString();
            if (!sectionName.match(s.name).hasMatch())
                fail(QStringLiteral("unknown section \"%1\"").arg(s.name));
            // The digit after GH or GF is the group's number, counted from 1: with two groups,
            // "GH3" is refused.
            if (s.name.startsWith(QLatin1Char('G')) && s.name.mid(2).toInt() > static_cast<int>(t.groups.size()))
                fail(QStringLiteral("section %1 has no group").arg(s.name));
            if (t.findSection(s.name))
                fail(QStringLiteral("section %1 is given twice").arg(s.name));
            s.height = so.value(QStringLiteral("height")).toInt();
            s.newPageBefore = so.value(QStringLiteral("newPageBefore")).toBool();
            s.newPageAfter = so.value(QStringLiteral("newPageAfter")).toBool();
            expand(so.value(QStringLiteral("items")).toArray(), ctx, s.items);
            LabelBoxes(s.items);
            if (!ctx.layers.isEmpty())
                std::erase_if(s.items, [&](const Item& item) { return !ctx.layers.contains(item.layer); });
            t.sections.push_back(std::move(s));
        }
        // The only section a template must have.
        if (!t.findSection(QStringLiteral("detail")))
            fail(QStringLiteral("there is no detail section"));
        return t;
    }

private:
    QString partsFolder_;
    QString where_;
};

// The template of a file's text, through a loader that keeps the shared parts it reads.
Template Build(Loader& loader, const QByteArray& json, const QString& path, const TemplateVars& vars)
{
    Template t = loader.build(loader.readJson(json, path), vars);
    t.path = path;
    return t;
}

} // namespace

// For text already in memory: parts are read from the folder given, each call builds afresh, and
// pathForMessages also becomes the template's path.
Template ParseTemplate(const QByteArray& json, const QString& partsFolder, const QString& pathForMessages, const TemplateVars& vars)
{
    Loader loader(partsFolder, pathForMessages);
    return Build(loader, json, pathForMessages, vars);
}

// The file is read on each call, and its text decides whether an earlier build can be returned. A
// missing file and an unreadable one throw different error numbers.
Template LoadTemplate(const QString& path, const TemplateVars& vars)
{
    const QString file = FindFileIgnoringCase(path);
    if (file.isEmpty())
        throw ReportError(errSubscriptOutOfRange, QStringLiteral("The report template %1 was not found.").arg(QDir::toNativeSeparators(path)));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(errBadTemplate, QStringLiteral("The report template %1 cannot be read.").arg(file));
    const QFileInfo info(file);
    // Shared parts and base templates: the folder "Reports" beside the template's folder.
    QDir above(info.absoluteDir().absolutePath() + QStringLiteral("/.."));
    // For "/app/Forms/a.json" this is "/app/Reports", or that folder as spelled on disk. Where it
    // does not exist the path is kept, and only a template that needs a part fails.
    QString partsFolder = above.absoluteFilePath(QStringLiteral("Reports"));
    for (const QString& d : above.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (d.compare(QLatin1String("Reports"), Qt::CaseInsensitive) == 0)
            partsFolder = above.absoluteFilePath(d);
    const QByteArray json = f.readAll();

    // A print run loads its templates again for every form: a template is built once and used
    // again while its file and every part it is built from read as they did.
    struct Built {
        // File, parts folder, text and variables must all match, since each of them can change the
        // result; the same file with other variables has its own entry.
        QString file, partsFolder;
        QByteArray json;
        TemplateVars vars;
        std::vector<std::pair<QString, QByteArray>> parts;
        Template tmpl;
    };
    // Guards the list below. It is held through the build too, so a second thread asking for the
    // same template waits and then finds it built.
    static QMutex mutex;
    static std::vector<Built> built;
    // A part that can no longer be opened counts as changed, which leads to a new build and its
    // error message.
    auto readsAsBefore = [](const std::pair<QString, QByteArray>& part) {
        QFile p(part.first);
        return p.open(QIODevice::ReadOnly) && p.readAll() == part.second;
    };
    QMutexLocker lock(&mutex);
    // The parts are compared last, so their files are opened only when everything held in memory
    // already matches. The caller gets a copy.
    for (const Built& b : built)
        if (b.file == file && b.partsFolder == partsFolder && b.vars == vars && b.json == json
            && std::all_of(b.parts.begin(), b.parts.end(), readsAsBefore))
            return b.tmpl;
    Loader loader(partsFolder, file);
    Template t = Build(loader, json, file, vars);
    // Reached only after a successful build: if that throws, the list stays as it was. The entry
    // with the old text goes, so an edited file does not pile up entries.
    std::erase_if(built, [&](const Built& b) { return b.file == file && b.vars == vars; });
    // New entries go to the end, so the first is the one built longest ago, however recently it
    // was used.
    if (built.size() >= 64)
        built.erase(built.begin());
    // The loader is finished, so its record of parts can be moved. The template is copied, which
    // keeps the stored one apart from what the caller does with its own.
    built.push_back({file, partsFolder, json, vars, std::move(loader.partsRead), t});
    return t;
}

} // namespace report
