// ".xls": a BIFF8 (or BIFF5) workbook stream inside a compound file, read here directly so that
// each number cell is shown through its number format (the workbook's FORMAT and XF records, or
// a built-in format), exactly as the ".xlsx" reader shows it.
//
// The reader runs in the program's own process. It is written for damaged and hostile files:
// every length, offset and sector number a file gives is checked against what is really there
// before it is used, every chain of sectors is walked at most once (a loop is damage), and no
// allocation is made from a count the file merely claims. A file that breaks these rules is
// refused as damaged.
#include "platform/workbook/NumberFormat.h"
#include "platform/workbook/Readers.h"
#include <QByteArrayView>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace wb::detail {

namespace {

constexpr int kMaxCol = 16384;

quint16 Le16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
quint32 Le32(const uchar* p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }
double LeDouble(const uchar* p)
{
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// ---------------------------------------------------------------------------------------------
// The compound file: a small file system of fixed-size sectors, chained through an allocation
// table, with a directory of named streams.

class CompoundFile {
public:
    // Ok, Protected (the encrypted package of a workbook saved with a password), NotWorkbook (a
    // compound file without a workbook stream) or Damaged.
    StatusCode ReadWorkbookStream(const QByteArray& file, QByteArray& stream)
    {
        if (file.size() < 512)
            return StatusCode::Damaged;
        const auto* h = reinterpret_cast<const uchar*>(file.constData());
        const quint16 shift = Le16(h + 30);
        const quint16 miniShift = Le16(h + 32);
        if (Le16(h + 28) != 0xFFFE || (shift != 9 && shift != 12) || miniShift != 6)
            return StatusCode::Damaged;
        sectorSize_ = 1 << shift;
        // A last sector cut short is read as if padded with zeros.
        data_ = file;
        if (data_.size() % sectorSize_)
            data_.append(QByteArray(sectorSize_ - data_.size() % sectorSize_, '\0'));
        sectors_ = quint32(data_.size() / sectorSize_ - 1);
        bytes_ = reinterpret_cast<const uchar*>(data_.constData());
        if (!ReadFat(h))
            return StatusCode::Damaged;

        QByteArray dir;
        if (!ReadChain(Le32(h + 48), fat_, dir))
            return StatusCode::Damaged;
        const auto* d = reinterpret_cast<const uchar*>(dir.constData());
        const qsizetype entries = dir.size() / 128;
        if (entries < 1 || d[66] != 5)
            return StatusCode::Damaged;  // the first entry is the root
        const quint32 miniCutoff = Le32(h + 56);
        // The index of the first stream of a name (letter case ignored), or -1.
        const auto findStream = [&](const char16_t* wanted) -> qsizetype {
            for (qsizetype i = 1; i < entries; ++i) {
                const uchar* e = d + i * 128;
                const int nameBytes = Le16(e + 64);
                if (e[66] != 2 || nameBytes < 2 || nameBytes > 64)
                    continue;
                QString name;
                for (int c = 0; c + 1 < nameBytes / 2; ++c)
                    name += QChar(char16_t(Le16(e + 2 * c)));
                if (name.compare(QString::fromUtf16(wanted), Qt::CaseInsensitive) == 0)
                    return i;
            }
            return -1;
        };
        qsizetype found = findStream(u"Workbook");
        if (found < 0)
            found = findStream(u"Book");
        if (found < 0) {
            // "Encrypt with password" keeps an .xlsx (or .xlsb) package whole in a stream of a
            // compound file, beside the stream that says how it is encrypted.
            if (findStream(u"EncryptedPackage") >= 0 || findStream(u"EncryptionInfo") >= 0)
                return StatusCode::Protected;
            return StatusCode::NotWorkbook;
        }
        const uchar* e = d + found * 128;
        const quint32 start = Le32(e + 116);
        const quint32 size = Le32(e + 120);  // the high half counts only in files of 4096-byte sectors, never this big
        if (size < miniCutoff) {
            // A small stream lives in the mini stream, itself the root entry's stream.
            QByteArray miniStream, miniFatBytes;
            if (!ReadChain(Le32(d + 116), fat_, miniStream) || !ReadChain(Le32(h + 60), fat_, miniFatBytes))
                return StatusCode::Damaged;
            if (!ReadChain(start, Words(miniFatBytes), stream, &miniStream))
                return StatusCode::Damaged;
        } else if (!ReadChain(start, fat_, stream)) {
            return StatusCode::Damaged;
        }
        if (stream.size() < qsizetype(size))
            return StatusCode::Damaged;
        stream.truncate(size);
        return StatusCode::Ok;
    }

private:
    static constexpr quint32 kEnd = 0xFFFFFFFE;
    static constexpr quint32 kFree = 0xFFFFFFFF;

    const uchar* Sector(quint32 n) const { return bytes_ + (qsizetype(n) + 1) * sectorSize_; }

    static std::vector<quint32> Words(const QByteArray& b)
    {
        std::vector<quint32> out(size_t(b.size() / 4));
        const auto* p = reinterpret_cast<const uchar*>(b.constData());
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = Le32(p + 4 * i);
        return out;
    }

    // The allocation table, from the sectors the header and the DIFAT chain list.
    bool ReadFat(const uchar* h)
    {
        const quint32 fatCount = Le32(h + 44);
        if (fatCount > sectors_)
            return false;
        std::vector<quint32> fatSectors;
        for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(Le32(h + 76 + 4 * i));
        quint32 difat = Le32(h + 68);
        const int perSector = sectorSize_ / 4 - 1;
        for (quint32 steps = 0; fatSectors.size() < fatCount; ++steps) {
            if (difat >= sectors_ || steps > sectors_)
                return false;
            const uchar* s = Sector(difat);
            for (int i = 0; i < perSector && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(Le32(s + 4 * i));
            difat = Le32(s + 4 * perSector);
        }
        fat_.reserve(fatSectors.size() * size_t(sectorSize_ / 4));
        for (quint32 n : fatSectors) {
            if (n >= sectors_)
                return false;
            const uchar* s = Sector(n);
            for (int i = 0; i < sectorSize_ / 4; ++i)
                fat_.push_back(Le32(s + 4 * i));
        }
        return true;
    }

    // The bytes of a chain of sectors; of mini sectors (64 bytes) within the mini stream when one
    // is given. False for a chain that leaves the table or the file, or comes back on itself.
    bool ReadChain(quint32 start, const std::vector<quint32>& table, QByteArray& out, const QByteArray* mini = nullptr) const
    {
        out.clear();
        const qsizetype unit = mini ? 64 : sectorSize_;
        const qsizetype units = mini ? mini->size() / 64 : qsizetype(sectors_);
        std::vector<bool> seen(std::min<size_t>(table.size(), size_t(units)), false);
        for (quint32 n = start; n != kEnd;) {
            if (n >= seen.size() || seen[n])
                return false;
            seen[n] = true;
            out.append(mini ? mini->constData() + qsizetype(n) * 64 : reinterpret_cast<const char*>(Sector(n)), unit);
            n = table[n];
            if (n == kFree)
                return false;
        }
        return true;
    }

    QByteArray data_;
    const uchar* bytes_ = nullptr;
    int sectorSize_ = 512;
    quint32 sectors_ = 0;
    std::vector<quint32> fat_;
};

// ---------------------------------------------------------------------------------------------
// The workbook stream: records of a 2-byte type, a 2-byte length and their data.

enum Rec : quint16 {
    rFormula = 0x0006, rEof = 0x000A, rDateMode = 0x0022, rFilePass = 0x002F, rContinue = 0x003C, rCodePage = 0x0042,
    rBoundSheet = 0x0085, rMulRk = 0x00BD, rMulBlank = 0x00BE, rRString = 0x00D6, rXf = 0x00E0, rSst = 0x00FC,
    rLabelSst = 0x00FD, rNumber = 0x0203, rLabel = 0x0204, rBoolErr = 0x0205, rString = 0x0207, rRk = 0x027E,
    rFormat = 0x041E, rBof = 0x0809,
};

struct Record {
    quint16 type = 0;
    QByteArrayView data;
    const uchar* p() const { return reinterpret_cast<const uchar*>(data.data()); }
    qsizetype size() const { return data.size(); }
};

class Records {
public:
    Records(const QByteArray& stream, qsizetype from) : s_(stream), pos_(from) {}
    // The next record; false at the end of the stream or where a record runs past it (damage).
    bool Next(Record& r)
    {
        if (pos_ + 4 > s_.size())
            return false;
        const auto* p = reinterpret_cast<const uchar*>(s_.constData() + pos_);
        const quint16 len = Le16(p + 2);
        if (pos_ + 4 + len > s_.size())
            return false;
        r.type = Le16(p);
        r.data = QByteArrayView(s_.constData() + pos_ + 4, len);
        pos_ += 4 + len;
        return true;
    }
    // The data of a record and of the CONTINUE records that follow it, those consumed.
    std::vector<QByteArrayView> WithContinues(const Record& first)
    {
        std::vector<QByteArrayView> out{first.data};
        for (;;) {
            const qsizetype at = pos_;
            Record r;
            if (!Next(r))
                break;
            if (r.type != rContinue) {
                pos_ = at;
                break;
            }
            out.push_back(r.data);
        }
        return out;
    }

private:
    const QByteArray& s_;
    qsizetype pos_;
};

// Turns the bytes of an 8-bit text into text through the workbook's code page.
class CodePage {
public:
    CodePage() = default;
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;
    ~CodePage()
    {
        if (cd_ != iconv_t(-1))
            iconv_close(cd_);
    }
    void Set(int codePage)
    {
        if (cd_ != iconv_t(-1))
            iconv_close(cd_);
        cd_ = iconv_t(-1);
        QByteArray name;
        if (codePage == 1200 || codePage == 1252 || codePage == 0)
            name = "CP1252";
        else if (codePage == 367)
            name = "ASCII";
        else if (codePage == 10000 || codePage == 32768)
            name = "MACINTOSH";
        else if (codePage == 65001)
            name = "UTF-8";
        else if (codePage == 1361)
            name = "JOHAB";
        else
            name = "CP" + QByteArray::number(codePage);
        cd_ = iconv_open("UTF-16LE", name.constData());
        if (cd_ == iconv_t(-1))
            cd_ = iconv_open("UTF-16LE", "CP1252");
    }
    QString Decode(QByteArrayView bytes) const
    {
        if (cd_ == iconv_t(-1))
            return QString::fromLatin1(bytes);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        QByteArray out(bytes.size() * 4 + 4, Qt::Uninitialized);
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = size_t(bytes.size());
        char* to = out.data();
        size_t outLeft = size_t(out.size());
        while (inLeft > 0) {
            if (iconv(cd_, &in, &inLeft, &to, &outLeft) != size_t(-1))
                break;
            if (errno == E2BIG || outLeft < 2)
                break;
            // A byte the code page does not know: shown as the replacement character.
            *to++ = char(0xFD);
            *to++ = char(0xFF);
            outLeft -= 2;
            ++in;
            --inLeft;
        }
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.constData()), (to - out.constData()) / 2);
    }

private:
    iconv_t cd_ = iconv_t(-1);
};

// Reads a record's data and its CONTINUE records as one run of bytes, except for the characters
// of a text: where those go on in the next record, that record begins with a new option byte
// that says whether they are stored in one byte or two.
class ContinuedData {
public:
    explicit ContinuedData(std::vector<QByteArrayView> parts, qsizetype skip = 0) : parts_(std::move(parts)) { Skip(skip); }
    bool Ok() const { return ok_; }
    bool AtEnd()
    {
        while (index_ < parts_.size() && pos_ >= parts_[index_].size()) {
            ++index_;
            pos_ = 0;
        }
        return index_ >= parts_.size();
    }
    quint32 Int(int bytes)
    {
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= quint32(Byte()) << (8 * i);
        return v;
    }
    void Skip(qint64 n)
    {
        while (n > 0 && ok_) {
            if (AtEnd()) {
                ok_ = false;
                return;
            }
            const qint64 take = std::min<qint64>(n, parts_[index_].size() - pos_);
            pos_ += take;
            n -= take;
        }
    }
    // An 8-bit text of count bytes (BIFF5).
    QByteArrayView Bytes(int count)
    {
        if (AtEnd() || parts_[index_].size() - pos_ < count) {
            ok_ = false;
            return {};
        }
        const QByteArrayView v = parts_[index_].sliced(pos_, count);
        pos_ += count;
        return v;
    }
    // count characters, the first of them stored as the option byte says.
    QString Chars(int count, bool wide)
    {
        QString out;
        out.reserve(std::min(count, 8224));
        bool first = true;
        while (count > 0 && ok_) {
            if (AtEnd()) {
                ok_ = false;
                break;
            }
            if (!first && pos_ == 0)
                wide = (Byte() & 1) != 0;  // a continued text's own option byte
            first = false;
            if (AtEnd()) {
                ok_ = false;
                break;
            }
            const QByteArrayView part = parts_[index_];
            const int width = wide ? 2 : 1;
            const int n = int(std::min<qsizetype>(count, (part.size() - pos_) / width));
            if (n == 0) {
                ok_ = false;  // half a character
                break;
            }
            const auto* p = reinterpret_cast<const uchar*>(part.data() + pos_);
            if (wide) {
                for (int i = 0; i < n; ++i)
                    out += QChar(char16_t(Le16(p + 2 * i)));
            } else {
                out += QString::fromLatin1(reinterpret_cast<const char*>(p), n);
            }
            pos_ += qsizetype(n) * width;
            count -= n;
            if (count > 0 && pos_ < part.size()) {
                ok_ = false;
                break;
            }
            if (count > 0) {
                ++index_;
                pos_ = 0;
                if (index_ >= parts_.size()) {
                    ok_ = false;
                    break;
                }
            }
        }
        return out;
    }

private:
    uchar Byte()
    {
        if (AtEnd()) {
            ok_ = false;
            return 0;
        }
        return uchar(parts_[index_][pos_++]);
    }

    std::vector<QByteArrayView> parts_;
    size_t index_ = 0;
    qsizetype pos_ = 0;
    bool ok_ = true;
};

QString ErrorText(int code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    case 0x2B: return QStringLiteral("#GETTING_DATA");
    // An error the format does not name is still an error, never a value.
    default: return QStringLiteral("#N/A");
    }
}

// An RK number: a 30-bit integer or the high 30 bits of a double, either of them perhaps in hundredths.
double RkValue(quint32 rk)
{
    double v;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 1) ? v / 100 : v;
}

class XlsWorkbook : public Workbook {
public:
    XlsWorkbook(const QString& path, const Limits& limits) : Workbook(path, limits) {}

    bool Load(Status& status)
    {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly)) {
            status = Fail(StatusCode::NoFile);
            return false;
        }
        StatusCode code = CompoundFile().ReadWorkbookStream(file.readAll(), stream_);
        if (code == StatusCode::Ok)
            code = ReadGlobals();
        if (code != StatusCode::Ok) {
            status = Fail(code);
            return false;
        }
        return true;
    }

    QStringList SheetNames() const override { return NamesOf(sheets_); }

protected:
    std::unique_ptr<Sheet> ReadSheetAt(int index, Status& status) override;

private:
    struct SheetRef {
        QString name;
        quint32 pos;
    };

    StatusCode ReadGlobals();
    bool ReadSst(const Record& r, Records& records);
    // A text of the workbook: the length in lengthBytes bytes, then (BIFF8) the option byte, runs
    // and extra data, or (BIFF5) bytes in the workbook's code page.
    QString Text(ContinuedData& in, int lengthBytes)
    {
        const int count = int(in.Int(lengthBytes));
        if (!biff8_)
            return codePage_.Decode(in.Bytes(count));
        const uchar options = uchar(in.Int(1));
        const quint32 runs = (options & 0x08) ? in.Int(2) : 0;
        const quint32 extra = (options & 0x04) ? in.Int(4) : 0;
        QString text = in.Chars(count, (options & 1) != 0);
        in.Skip(4LL * runs);
        in.Skip(extra);
        return text;
    }
    QString CellNumber(double value, int xf) { return formats_.Of(xf).Format(value, date1904_); }
    QString CellText(const QString& text, int xf) { return formats_.Of(xf).FormatText(text); }

    QByteArray stream_;
    bool biff8_ = true;
    bool date1904_ = false;
    CodePage codePage_;
    std::vector<QString> strings_;
    CellFormats formats_;
    std::vector<SheetRef> sheets_;
};

StatusCode XlsWorkbook::ReadGlobals()
{
    Records records(stream_, 0);
    Record r;
    if (!records.Next(r) || r.type != rBof || r.size() < 4)
        return StatusCode::Damaged;
    const quint16 version = Le16(r.p());
    if (version != 0x0600 && version != 0x0500)
        return StatusCode::Damaged;  // older workbooks are not compound files; newer ones are not this
    biff8_ = version == 0x0600;
    codePage_.Set(1252);  // until the workbook names its own
    while (records.Next(r)) {
        switch (r.type) {
        case rEof:
            return StatusCode::Ok;
        case rFilePass:
            return StatusCode::Protected;
        case rCodePage:
            if (r.size() >= 2 && !biff8_)
                codePage_.Set(Le16(r.p()));
            break;
        case rDateMode:
            if (r.size() >= 2)
                date1904_ = Le16(r.p()) == 1;
            break;
        case rFormat: {
            ContinuedData in({r.data});
            const int id = int(in.Int(2));
            const QString code = Text(in, biff8_ ? 2 : 1);
            if (!in.Ok())
                return StatusCode::Damaged;
            formats_.customCodes.insert(id, code);
            break;
        }
        case rXf:
            if (r.size() < 4)
                return StatusCode::Damaged;
            if (formats_.formatIds.size() < 65536)
                formats_.formatIds.push_back(Le16(r.p() + 2));
            break;
        case rSst:
            if (!ReadSst(r, records))
                return StatusCode::Damaged;
            break;
        case rBoundSheet: {
            if (r.size() < 8)
                return StatusCode::Damaged;
            ContinuedData in({r.data}, 6);
            const QString name = Text(in, 1);
            if (!in.Ok())
                return StatusCode::Damaged;
            // Worksheets only: charts and macro sheets hold no cells to import.
            if ((r.p()[5] & 0x0F) == 0 && sheets_.size() < 65536)
                sheets_.push_back({name, Le32(r.p())});
            break;
        }
        default:
            break;
        }
    }
    return StatusCode::Damaged;  // the stream ends before the workbook's end record
}

// The shared strings: a count, then the texts, running on through CONTINUE records.
bool XlsWorkbook::ReadSst(const Record& r, Records& records)
{
    ContinuedData in(records.WithContinues(r));
    in.Skip(4);
    const quint32 count = in.Int(4);
    if (!in.Ok())
        return false;
    // The count is a claim: texts are taken while there are bytes for them.
    for (quint32 i = 0; i < count && !in.AtEnd(); ++i) {
        if (qint64(strings_.size()) >= limits_.maxCells)
            return false;
        strings_.push_back(Text(in, 2));
        if (!in.Ok())
            return false;
    }
    return true;
}

std::unique_ptr<Sheet> XlsWorkbook::ReadSheetAt(int index, Status& status)
{
    const SheetRef& ref = sheets_[size_t(index)];
    auto sheet = std::make_unique<Sheet>(ref.name);
    const auto damaged = [&] {
        status = Fail(StatusCode::Damaged, ref.name);
        return nullptr;
    };
    Records records(stream_, ref.pos);
    Record r;
    if (!records.Next(r) || r.type != rBof)
        return damaged();
    qint64 cells = 0;
    int depth = 1;              // charts inside the sheet are substreams of their own
    int formulaRow = -1;        // the formula cell whose text result the next STRING record holds
    int formulaCol = -1;
    int formulaXf = 0;
    const auto put = [&](int row, int col, const QString& text) {
        if (col >= kMaxCol)
            return false;
        if (++cells > limits_.maxCells) {
            status = Fail(StatusCode::TooLarge);
            return false;
        }
        sheet->Put(row + 1, col + 1, text);
        return true;
    };
    while (records.Next(r)) {
        if (r.type == rBof) {
            ++depth;
            continue;
        }
        if (r.type == rEof) {
            if (--depth == 0)
                return sheet;
            continue;
        }
        if (depth != 1)
            continue;
        const uchar* p = r.p();
        const qsizetype n = r.size();
        bool ok = true;
        switch (r.type) {
        case rNumber:
            if (n < 14)
                return damaged();
            ok = put(Le16(p), Le16(p + 2), CellNumber(LeDouble(p + 6), Le16(p + 4)));
            break;
        case rRk:
            if (n < 10)
                return damaged();
            ok = put(Le16(p), Le16(p + 2), CellNumber(RkValue(Le32(p + 6)), Le16(p + 4)));
            break;
        case rMulRk: {
            if (n < 6)
                return damaged();
            const int row = Le16(p);
            const int first = Le16(p + 2);
            for (qsizetype i = 0; ok && 4 + i * 6 + 6 <= n - 2; ++i)
                ok = put(row, first + int(i), CellNumber(RkValue(Le32(p + 4 + i * 6 + 2)), Le16(p + 4 + i * 6)));
            break;
        }
        case rLabelSst: {
            if (n < 10)
                return damaged();
            const quint32 i = Le32(p + 6);
            ok = put(Le16(p), Le16(p + 2), i < strings_.size() ? CellText(strings_[i], Le16(p + 4)) : QString());
            break;
        }
        case rLabel:
        case rRString: {
            if (n < 8)
                return damaged();
            ContinuedData in(records.WithContinues(r), 6);
            const QString text = r.type == rLabel ? Text(in, 2) : codePage_.Decode(in.Bytes(int(in.Int(2))));
            if (!in.Ok())
                return damaged();
            ok = put(Le16(p), Le16(p + 2), CellText(text, Le16(p + 4)));
            break;
        }
        case rBoolErr:
            if (n < 8)
                return damaged();
            ok = put(Le16(p), Le16(p + 2), p[7] ? ErrorText(p[6]) : p[6] ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            break;
        case rFormula: {
            if (n < 20)
                return damaged();
            const int row = Le16(p);
            const int col = Le16(p + 2);
            formulaRow = -1;
            if (Le16(p + 12) != 0xFFFF) {
                ok = put(row, col, CellNumber(LeDouble(p + 6), Le16(p + 4)));
            } else if (p[6] == 0) {
                formulaRow = row;  // a text: in the STRING record that follows
                formulaCol = col;
                formulaXf = Le16(p + 4);
            } else if (p[6] == 1) {
                ok = put(row, col, p[8] ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            } else if (p[6] == 2) {
                ok = put(row, col, ErrorText(p[8]));
            }
            break;
        }
        case rString: {
            ContinuedData in(records.WithContinues(r));
            const QString text = Text(in, 2);
            if (!in.Ok())
                return damaged();
            if (formulaRow >= 0)
                ok = put(formulaRow, formulaCol, CellText(text, formulaXf));
            formulaRow = -1;
            break;
        }
        default:
            break;
        }
        if (!ok)
            return status.ok() ? damaged() : nullptr;
    }
    return damaged();  // the stream ends inside the sheet
}

} // namespace

std::unique_ptr<Workbook> OpenXls(const QString& path, const Limits& limits, Status& status)
{
    auto book = std::make_unique<XlsWorkbook>(path, limits);
    if (!book->Load(status))
        return nullptr;
    return book;
}

} // namespace wb::detail
