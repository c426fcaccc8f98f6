// ".xlsx": a zip of XML parts. The workbook part (found through the package relationships) lists
// the sheets and their relationship ids; its own relationships give each sheet's part, the shared
// strings and the styles. Parts and relationships are known by their local names and the last
// word of their types, so that ".xlsm" files and the strict flavour of the format (whose
// namespaces differ) read alike. Two other kinds of zip are named, not read: a binary ".xlsb"
// workbook (the same package around parts of binary records, its main part "xl/workbook.bin")
// and an OpenDocument spreadsheet (its "mimetype" entry says so). Every part is read out of the zip with a cap on its uncompressed size,
// so a part that inflates beyond the limit is refused, whatever its header claims.
//
// The small parts go through QXmlStreamReader. The sheets and the shared strings, which hold
// nearly all of a workbook's bytes, go through XmlScan over the part's bytes: a cell's address,
// type, style and value are read in place, and a text is made once per cell (once per column
// while a column repeats the same value).
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Readers.h"
#include "platform/workbook/XmlScan.h"
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>
#include <charconv>
#include <zip.h>

namespace wb::detail {

namespace {

constexpr int kMaxRow = 1048576;
constexpr int kMaxCol = 16384;

// One zip part as a sequential device, refusing to give more than a cap of bytes.
class PartDevice : public QIODevice {
public:
    PartDevice(zip_t* zip, const QString& name, qint64 cap) : cap_(cap)
    {
        file_ = zip_fopen(zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (file_)
            open(QIODevice::ReadOnly);
    }
    ~PartDevice() override
    {
        if (file_)
            zip_fclose(file_);
    }
    bool Found() const { return file_ != nullptr; }
    bool Overflow() const { return overflow_; }
    bool Broken() const { return broken_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (!file_ || overflow_ || broken_)
            return -1;
        const zip_int64_t n = zip_fread(file_, data, zip_uint64_t(maxSize));
        if (n < 0) {
            broken_ = true;
            return -1;
        }
        total_ += n;
        if (total_ > cap_) {
            overflow_ = true;
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_ = nullptr;
    qint64 cap_;
    qint64 total_ = 0;
    bool overflow_ = false;
    bool broken_ = false;
};

// Strings of the package carry control characters as _xHHHH_.
QString DecodeEscapes(const QString& s)
{
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('_') && i + 6 < s.size() && s[i + 1] == QLatin1Char('x') && s[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const uint code = s.mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// "AB12" into row 12 and column 28; false for anything else or beyond the spreadsheet's grid.
bool ParseRef(std::string_view ref, int& row, int& col)
{
    size_t i = 0;
    long long c = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
        c = c * 26 + (ref[i] - 'A' + 1);
        if (c > kMaxCol)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    long long r = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < '0' || ref[i] > '9')
            return false;
        r = r * 10 + (ref[i] - '0');
        if (r > kMaxRow)
            return false;
    }
    if (r < 1)
        return false;
    row = int(r);
    col = int(c);
    return true;
}

std::string_view Trimmed(std::string_view v)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!v.empty() && space(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && space(v.back()))
        v.remove_suffix(1);
    return v;
}

// A whole number written in decimal digits (blanks around it allowed).
template <class T>
bool ParseInteger(std::string_view v, T& out)
{
    v = Trimmed(v);
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && end == v.data() + v.size() && !v.empty();
}

bool ParseDouble(std::string_view v, double& out)
{
    v = Trimmed(v);
    if (v.size() > 1 && v.front() == '+' && v[1] != '-')
        v.remove_prefix(1);
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && end == v.data() + v.size() && !v.empty();
}

// Reads the element the scanner stands on (its start) through to its end, or, before the root, the
// whole part. Each child element's start goes to onStart and each text, at any depth, to onText;
// either may read on (a child whole) and refuses the element with false. False too when the part
// breaks off or is not well formed.
template <class OnStart, class OnText>
bool WalkElement(XmlScan& xml, OnStart&& onStart, OnText&& onText)
{
    const int depth = xml.Depth();
    for (;;) {
        switch (xml.Next()) {
        case XmlScan::StartElement:
            if (!onStart())
                return false;
            break;
        case XmlScan::Text:
            if (!onText())
                return false;
            break;
        case XmlScan::EndElement:
            if (xml.Depth() < depth)
                return true;
            break;
        case XmlScan::End:
            return true;  // given only once every element is closed: the whole part read
        case XmlScan::Error:
            return false;
        }
    }
}

constexpr auto kPassOver = [] { return true; };

// The text of the element the scanner stands on, children's text included.
bool ElementText(XmlScan& xml, std::string& out)
{
    return WalkElement(xml, kPassOver, [&] { return xml.AppendText(out); });
}

bool SkipElement(XmlScan& xml)
{
    return WalkElement(xml, kPassOver, kPassOver);
}

// The text of an <si> or <is> element: its <t>, or its runs' <t> joined; phonetic runs left out.
bool RichText(XmlScan& xml, std::string& out)
{
    const auto child = [&] {
        if (xml.Name() == "t")
            return ElementText(xml, out);
        if (xml.Name() == "rPh")
            return SkipElement(xml);
        return true;
    };
    return WalkElement(xml, child, kPassOver);
}

// A text of the package, _xHHHH_ escapes decoded.
QString PackageText(const std::string& utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    return utf8.find("_x") == std::string::npos ? text : DecodeEscapes(text);
}

QString ResolveTarget(const QString& base, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = base.isEmpty() ? QStringList() : base.split(QLatin1Char('/'));
    for (const QString& p : target.split(QLatin1Char('/'))) {
        if (p == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (p != QLatin1String(".") && !p.isEmpty())
            parts << p;
    }
    return parts.join(QLatin1Char('/'));
}

QString FolderOf(const QString& part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

struct Relationship {
    QString type;
    QString target;
};

class XlsxWorkbook : public Workbook {
public:
    XlsxWorkbook(const QString& path, const Limits& limits) : Workbook(path, limits) {}
    ~XlsxWorkbook() override
    {
        if (zip_)
            zip_discard(zip_);
    }

    bool Load(Status& status);
    QStringList SheetNames() const override { return NamesOf(sheets_); }

protected:
    std::unique_ptr<Sheet> ReadSheetAt(int index, Status& status) override;

private:
    struct SheetRef {
        QString name;
        QString part;
    };
    // Reads a part through fn, which is given the part as a device and says whether it read it
    // well; false with status when the part is missing (and required), too large or damaged.
    template <class Fn>
    bool ReadPart(const QString& part, bool required, Status& status, const QString& sheet, Fn&& fn);
    // Parses a part; the same refusals as ReadPart.
    template <class Fn>
    bool ParsePart(const QString& part, bool required, Status& status, const QString& sheet, Fn&& fn);
    // Scans a large part from its bytes, each element start to onStart (which may read on, and
    // refuses the part with false); the same refusals as ReadPart.
    template <class OnStart>
    bool ScanPart(const QString& part, Status& status, const QString& sheet, OnStart&& onStart);
    QHash<QString, Relationship> ReadRelationships(const QString& part, Status& status, bool& ok);
    // Whether the zip's "mimetype" entry names an OpenDocument spreadsheet (or its template).
    bool IsOpenDocumentSpreadsheet() const;

    zip_t* zip_ = nullptr;
    std::vector<SheetRef> sheets_;
    std::vector<QString> strings_;
    CellFormats formats_;
    bool date1904_ = false;
};

template <class Fn>
bool XlsxWorkbook::ReadPart(const QString& part, bool required, Status& status, const QString& sheet, Fn&& fn)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(zip_, part.toUtf8().constData(), ZIP_FL_NOCASE, &st) != 0) {
        if (required)
            status = Fail(StatusCode::Damaged, sheet);
        return !required;
    }
    if ((st.valid & ZIP_STAT_SIZE) && qint64(st.size) > limits_.maxPartBytes) {
        status = Fail(StatusCode::TooLarge);
        return false;
    }
    PartDevice device(zip_, part, limits_.maxPartBytes);
    if (!device.Found()) {
        status = Fail(StatusCode::Damaged, sheet);
        return false;
    }
    const bool parsed = fn(device);
    if (device.Overflow()) {
        status = Fail(StatusCode::TooLarge);
        return false;
    }
    if (!status.ok())
        return false;
    if (!parsed || device.Broken()) {
        status = Fail(StatusCode::Damaged, sheet);
        return false;
    }
    return true;
}

template <class Fn>
bool XlsxWorkbook::ParsePart(const QString& part, bool required, Status& status, const QString& sheet, Fn&& fn)
{
    return ReadPart(part, required, status, sheet, [&](PartDevice& device) {
        QXmlStreamReader xml(&device);
        return fn(xml) && !xml.hasError();
    });
}

template <class OnStart>
bool XlsxWorkbook::ScanPart(const QString& part, Status& status, const QString& sheet, OnStart&& onStart)
{
    return ReadPart(part, true, status, sheet, [&](PartDevice& device) {
        // The buffer grows with the bytes that really come out, never to a size the zip claims.
        std::string bytes;
        for (;;) {
            const size_t have = bytes.size();
            const size_t chunk = std::clamp<size_t>(have, 1 << 16, 1 << 24);
            bytes.resize(have + chunk);
            const qint64 n = device.read(bytes.data() + have, qint64(chunk));
            bytes.resize(have + size_t(std::max<qint64>(n, 0)));
            if (n < 0)
                return false;  // too large or broken: the device says which
            if (n == 0)
                break;
        }
        // The package allows UTF-16 parts: those are read as their UTF-8 equivalent.
        const auto* u = reinterpret_cast<const unsigned char*>(bytes.data());
        if (bytes.size() >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) {
            const bool little = u[0] == 0xFF;
            std::u16string units((bytes.size() - 2) / 2, u'\0');
            for (size_t i = 0; i < units.size(); ++i)
                units[i] = char16_t(little ? u[2 + 2 * i] | (u[3 + 2 * i] << 8) : (u[2 + 2 * i] << 8) | u[3 + 2 * i]);
            bytes = QString::fromUtf16(units.data(), qsizetype(units.size())).toStdString();
        }
        const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        XmlScan xml(bytes.data() + start, bytes.data() + bytes.size());
        return WalkElement(xml, [&] { return onStart(xml); }, kPassOver);
    });
}

QHash<QString, Relationship> XlsxWorkbook::ReadRelationships(const QString& part, Status& status, bool& ok)
{
    QHash<QString, Relationship> rels;
    const QString relsPart = (FolderOf(part).isEmpty() ? QString() : FolderOf(part) + QLatin1Char('/')) + QStringLiteral("_rels/") +
                             part.mid(part.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral(".rels");
    ok = ParsePart(relsPart, false, status, QString(), [&](QXmlStreamReader& xml) {
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
                const auto a = xml.attributes();
                if (rels.size() > limits_.maxEntries)
                    return false;
                rels.insert(a.value(QLatin1String("Id")).toString(),
                            {a.value(QLatin1String("Type")).toString(),
                             ResolveTarget(FolderOf(part), a.value(QLatin1String("Target")).toString())});
            }
        }
        return true;
    });
    return rels;
}

bool XlsxWorkbook::IsOpenDocumentSpreadsheet() const
{
    zip_file_t* file = zip_fopen(zip_, "mimetype", 0);
    if (!file)
        return false;
    static constexpr std::string_view kSpreadsheet = "application/vnd.oasis.opendocument.spreadsheet";
    char type[64] = {};
    const zip_int64_t n = zip_fread(file, type, sizeof type);
    zip_fclose(file);
    return n >= zip_int64_t(kSpreadsheet.size()) && std::string_view(type, size_t(n)).substr(0, kSpreadsheet.size()) == kSpreadsheet;
}

bool XlsxWorkbook::Load(Status& status)
{
    int err = 0;
    zip_ = zip_open(path_.toLocal8Bit().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!zip_) {
        // The file begins as a zip (Open judged it so): one without a readable directory is damaged.
        status = Fail(err == ZIP_ER_NOENT || err == ZIP_ER_OPEN ? StatusCode::NoFile : StatusCode::Damaged);
        return false;
    }
    if (zip_get_num_entries(zip_, 0) > limits_.maxEntries) {
        status = Fail(StatusCode::TooLarge);
        return false;
    }
    if (IsOpenDocumentSpreadsheet()) {
        status = Fail(StatusCode::OpenDocument);
        return false;
    }

    // The package's main part.
    bool ok = true;
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    const QHash<QString, Relationship> packageRels = ReadRelationships(QString(), status, ok);
    if (!ok)
        return false;
    for (const Relationship& r : packageRels)
        if (r.type.endsWith(QLatin1String("/officeDocument")))
            workbookPart = r.target;
    zip_stat_t st;
    if (zip_stat(zip_, workbookPart.toUtf8().constData(), ZIP_FL_NOCASE, &st) != 0) {
        status = Fail(StatusCode::NotWorkbook);
        return false;
    }
    if (workbookPart.endsWith(QLatin1String(".bin"), Qt::CaseInsensitive)) {
        status = Fail(StatusCode::BinaryWorkbook);
        return false;
    }

    // Sheets and the date system.
    std::vector<std::pair<QString, QString>> sheetIds;  // name, relationship id
    if (!ParsePart(workbookPart, true, status, QString(), [&](QXmlStreamReader& xml) {
            while (!xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("workbookPr")) {
                    const QStringView v = xml.attributes().value(QLatin1String("date1904"));
                    date1904_ = v == QLatin1String("1") || v == QLatin1String("true");
                } else if (xml.name() == QLatin1String("sheet")) {
                    QString id;
                    for (const QXmlStreamAttribute& a : xml.attributes())
                        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                            id = a.value().toString();
                    sheetIds.emplace_back(xml.attributes().value(QLatin1String("name")).toString(), id);
                    if (int(sheetIds.size()) > limits_.maxEntries)
                        return false;
                }
            }
            return true;
        }))
        return false;

    const QHash<QString, Relationship> rels = ReadRelationships(workbookPart, status, ok);
    if (!ok)
        return false;
    QString stringsPart;
    QString stylesPart;
    for (const Relationship& r : rels) {
        if (r.type.endsWith(QLatin1String("/sharedStrings")))
            stringsPart = r.target;
        else if (r.type.endsWith(QLatin1String("/styles")))
            stylesPart = r.target;
    }
    for (const auto& [name, id] : sheetIds) {
        const auto r = rels.constFind(id);
        if (r != rels.constEnd() && r->type.endsWith(QLatin1String("/worksheet")))
            sheets_.push_back({name, r->target});
    }

    // Shared strings, each <si> one string.
    std::string text;
    if (!stringsPart.isEmpty() && !ScanPart(stringsPart, status, QString(), [&](XmlScan& xml) {
            if (xml.Name() != "si")
                return true;
            if (qint64(strings_.size()) >= limits_.maxCells) {
                status = Fail(StatusCode::TooLarge);
                return false;
            }
            text.clear();
            if (!RichText(xml, text))
                return false;
            strings_.push_back(PackageText(text));
            return true;
        }))
        return false;

    // Number formats of the cell styles.
    if (!stylesPart.isEmpty() && !ParsePart(stylesPart, true, status, QString(), [&](QXmlStreamReader& xml) {
            bool inCellXfs = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement()) {
                    if (xml.name() == QLatin1String("numFmt")) {
                        const auto a = xml.attributes();
                        formats_.customCodes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
                    } else if (xml.name() == QLatin1String("cellXfs")) {
                        inCellXfs = true;
                    } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                        if (qint64(formats_.formatIds.size()) >= limits_.maxCells)
                            return false;
                        formats_.formatIds.push_back(xml.attributes().value(QLatin1String("numFmtId")).toInt());
                    }
                } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
                    inCellXfs = false;
                }
            }
            return true;
        }))
        return false;
    return true;
}

std::unique_ptr<Sheet> XlsxWorkbook::ReadSheetAt(int index, Status& status)
{
    const SheetRef& ref = sheets_[size_t(index)];
    auto sheet = std::make_unique<Sheet>(ref.name);
    qint64 cells = 0;
    // The last text made in each column, by what made it: a column repeats its values often.
    struct Memo {
        char type = 0;
        int style = -1;
        std::string value;
        QString text;
    };
    std::vector<Memo> memo;
    std::string value;
    int row = 0;
    int col = 0;
    const bool ok = ScanPart(ref.part, status, ref.name, [&](XmlScan& xml) {
        std::string_view attr;
        if (xml.Name() == "row") {
            if (!xml.Attribute("r", attr) || attr.empty()) {
                ++row;
            } else if (!ParseInteger(attr, row) || row < 1 || row > kMaxRow) {
                return false;
            }
            col = 0;
            return true;
        }
        if (xml.Name() != "c")
            return true;
        if (++cells > limits_.maxCells) {
            status = Fail(StatusCode::TooLarge);
            return false;
        }
        if (!xml.Attribute("r", attr) || attr.empty()) {
            ++col;
            if (row < 1)
                row = 1;
            if (col > kMaxCol)
                return false;
        } else if (!ParseRef(attr, row, col)) {
            return false;
        }
        // The type: n (number, the default), s, inlineStr, str, e, b or d.
        char type = 'n';
        if (xml.Attribute("t", attr)) {
            if (attr == "s" || attr == "str" || attr == "e" || attr == "b" || attr == "d" || attr == "n")
                type = attr == "str" ? 'f' : attr[0];
            else if (attr == "inlineStr")
                type = 'i';  // any other type is read as a number, the default
        }
        int style = 0;
        if (xml.Attribute("s", attr) && !ParseInteger(attr, style))
            style = 0;

        value.clear();
        bool hasValue = false;
        bool hasInline = false;
        const auto child = [&] {
            if (xml.Name() == "v" && !hasInline) {
                value.clear();
                hasValue = true;
                return ElementText(xml, value);
            }
            if (xml.Name() == "is") {
                value.clear();
                hasInline = true;
                return RichText(xml, value);
            }
            return SkipElement(xml);
        };
        if (!WalkElement(xml, child, kPassOver))
            return false;
        if (!hasValue && !hasInline)
            return true;  // an empty cell (a style only)
        if (type == 's') {
            long long i = -1;
            if (ParseInteger(value, i) && i >= 0 && i < qint64(strings_.size()))
                sheet->Put(row, col, formats_.Of(style).FormatText(strings_[size_t(i)]));
            return true;
        }
        if (size_t(col) > memo.size())
            memo.resize(size_t(col));
        Memo& m = memo[size_t(col) - 1];
        if (m.type == type && m.style == style && m.value == value) {
            sheet->Put(row, col, m.text);
            return true;
        }
        QString text;
        switch (type) {
        case 'i':
        case 'f':
            text = formats_.Of(style).FormatText(PackageText(value));
            break;
        case 'e':
            // An error cell whose value names no error a spreadsheet knows is still an error,
            // never a value: it reads as the one every spreadsheet has.
            text = PackageText(value);
            if (!IsErrorValue(text))
                text = QStringLiteral("#N/A");
            break;
        case 'b': {
            const std::string_view v = Trimmed(value);
            text = v == "1" || v == "true" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        }
        case 'd': {
            const QDateTime when = QDateTime::fromString(QString::fromUtf8(Trimmed(value)), Qt::ISODate);
            if (when.isValid())
                text = when.time() == QTime(0, 0) ? when.toString(QStringLiteral("MM/dd/yyyy")) : when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
            break;
        }
        case 'n': {
            double number = 0;
            if (ParseDouble(value, number))
                text = formats_.Of(style).Format(number, date1904_);
            break;
        }
        }
        m.type = type;
        m.style = style;
        m.value = value;
        m.text = text;
        sheet->Put(row, col, text);
        return true;
    });
    if (!ok)
        return nullptr;
    return sheet;
}

} // namespace

std::unique_ptr<Workbook> OpenXlsx(const QString& path, const Limits& limits, Status& status)
{
    auto book = std::make_unique<XlsxWorkbook>(path, limits);
    if (!book->Load(status))
        return nullptr;
    return book;
}

} // namespace wb::detail
