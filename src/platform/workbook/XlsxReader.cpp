// ".xlsx": a zip of XML parts. The workbook part (found through the package relationships) lists
// the sheets and their relationship ids; its own relationships give each sheet's part, the shared
// strings and the styles. Every part is streamed out of the zip with a cap on its uncompressed
// size, so a part that inflates beyond the limit is refused, whatever its header claims.
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Readers.h"
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>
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
bool ParseRef(QStringView ref, int& row, int& col)
{
    int i = 0;
    long long c = 0;
    while (i < ref.size() && ref[i] >= QLatin1Char('A') && ref[i] <= QLatin1Char('Z')) {
        c = c * 26 + (ref[i].unicode() - 'A' + 1);
        if (c > kMaxCol)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    long long r = 0;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit())
            return false;
        r = r * 10 + ref[i].digitValue();
        if (r > kMaxRow)
            return false;
    }
    if (r < 1)
        return false;
    row = int(r);
    col = int(c);
    return true;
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

// The text of an <si> or <is> element: its <t>, or its runs' <t> joined; phonetic runs left out.
// The reader stands on the start element and ends on its end element.
QString CollectText(QXmlStreamReader& xml)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("t")) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.name() == QLatin1String("rPh")) {
                xml.skipCurrentElement();
            } else {
                ++depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return DecodeEscapes(text);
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
    QStringList SheetNames() const override
    {
        QStringList names;
        for (const SheetRef& s : sheets_)
            names << s.name;
        return names;
    }

protected:
    std::unique_ptr<Sheet> ReadSheetAt(int index, Status& status) override;

private:
    struct SheetRef {
        QString name;
        QString part;
    };
    // Parses a part; false with status when it is missing (and required), too large or damaged.
    template <class Fn>
    bool ParsePart(const QString& part, bool required, Status& status, const QString& sheet, Fn&& fn);
    QHash<QString, Relationship> ReadRelationships(const QString& part, Status& status, bool& ok);
    QString FormatCode(int styleIndex) const;

    zip_t* zip_ = nullptr;
    std::vector<SheetRef> sheets_;
    std::vector<QString> strings_;
    std::vector<int> xfFormats_;
    QHash<int, QString> customFormats_;
    bool date1904_ = false;
};

template <class Fn>
bool XlsxWorkbook::ParsePart(const QString& part, bool required, Status& status, const QString& sheet, Fn&& fn)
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
    QXmlStreamReader xml(&device);
    const bool parsed = fn(xml);
    if (device.Overflow()) {
        status = Fail(StatusCode::TooLarge);
        return false;
    }
    if (!status.ok())
        return false;
    if (!parsed || device.Broken() || xml.hasError()) {
        status = Fail(StatusCode::Damaged, sheet);
        return false;
    }
    return true;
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
    if (!stringsPart.isEmpty() && !ParsePart(stringsPart, true, status, QString(), [&](QXmlStreamReader& xml) {
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
                    if (qint64(strings_.size()) >= limits_.maxCells) {
                        status = Fail(StatusCode::TooLarge);
                        return false;
                    }
                    strings_.push_back(CollectText(xml));
                }
            }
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
                        customFormats_.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
                    } else if (xml.name() == QLatin1String("cellXfs")) {
                        inCellXfs = true;
                    } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                        if (qint64(xfFormats_.size()) >= limits_.maxCells)
                            return false;
                        xfFormats_.push_back(xml.attributes().value(QLatin1String("numFmtId")).toInt());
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

QString XlsxWorkbook::FormatCode(int styleIndex) const
{
    if (styleIndex < 0 || styleIndex >= int(xfFormats_.size()))
        return QString();
    const int id = xfFormats_[size_t(styleIndex)];
    const auto custom = customFormats_.constFind(id);
    return custom != customFormats_.constEnd() ? *custom : BuiltInFormatCode(id);
}

std::unique_ptr<Sheet> XlsxWorkbook::ReadSheetAt(int index, Status& status)
{
    const SheetRef& ref = sheets_[size_t(index)];
    auto sheet = std::make_unique<Sheet>(ref.name);
    qint64 cells = 0;
    const bool ok = ParsePart(ref.part, true, status, ref.name, [&](QXmlStreamReader& xml) {
        int row = 0;
        int col = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("row")) {
                const QStringView r = xml.attributes().value(QLatin1String("r"));
                if (r.isEmpty()) {
                    ++row;
                } else {
                    bool okRow = false;
                    row = r.toInt(&okRow);
                    if (!okRow || row < 1 || row > kMaxRow)
                        return false;
                }
                col = 0;
                continue;
            }
            if (xml.name() != QLatin1String("c"))
                continue;
            if (++cells > limits_.maxCells) {
                status = Fail(StatusCode::TooLarge);
                return false;
            }
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView r = a.value(QLatin1String("r"));
            if (r.isEmpty()) {
                ++col;
                if (row < 1)
                    row = 1;
                if (col > kMaxCol)
                    return false;
            } else if (!ParseRef(r, row, col)) {
                return false;
            }
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.value(QLatin1String("s")).toInt();
            QString value;
            QString inlineText;
            bool hasValue = false;
            bool hasInline = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    inlineText = CollectText(xml);
                    hasInline = true;
                } else {
                    xml.skipCurrentElement();
                }
            }
            QString text;
            if (type == QLatin1String("s")) {
                bool okIndex = false;
                const qint64 i = value.trimmed().toLongLong(&okIndex);
                if (okIndex && i >= 0 && i < qint64(strings_.size()))
                    text = strings_[size_t(i)];
            } else if (type == QLatin1String("inlineStr")) {
                text = hasInline ? inlineText : DecodeEscapes(value);
            } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                text = DecodeEscapes(value);
            } else if (type == QLatin1String("b")) {
                if (hasValue)
                    text = value.trimmed() == QLatin1String("1") || value.trimmed() == QLatin1String("true") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("d")) {
                const QDateTime when = QDateTime::fromString(value.trimmed(), Qt::ISODate);
                if (when.isValid())
                    text = when.time() == QTime(0, 0) ? when.toString(QStringLiteral("MM/dd/yyyy")) : when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
            } else if (hasValue) {
                bool okNumber = false;
                const double number = value.trimmed().toDouble(&okNumber);
                if (okNumber)
                    text = FormatNumber(number, FormatCode(style), date1904_);
            }
            sheet->Put(row, col, text);
        }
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
