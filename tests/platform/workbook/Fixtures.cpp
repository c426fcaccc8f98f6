/*
 * Reads and replaces parts of zip-based workbooks, and builds old binary workbooks byte by byte
 * for the tests. A binary fixture passes through two steps: BiffWorkbook turns cells into a record
 * stream, and CompoundFile wraps that stream in 512-byte sectors with a directory and an
 * allocation table. Both append through the same little-endian helpers, so field order in the code
 * is byte order in the file. Offsets matter as much as values, since positions are patched or
 * computed from the sizes written so far.
 */
#include "Fixtures.h"
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <zip.h>

namespace workbook_test {

QString FixturePath(const QString& name)
{
    return QDir::cleanPath(QStringLiteral(FILARION_SOURCE_RESOURCES) + "/../tests/platform/workbook/fixtures/" + name);
}

// An archive that does not open, a missing part and a failed read all come back as an empty array,
// so callers that need content must check for it.
QByteArray ReadPart(const QString& xlsx, const QString& part)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(xlsx).constData(), ZIP_RDONLY, &err);
    if (!z)
        return QByteArray();
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, part.toUtf8().constData(), 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, part.toUtf8().constData(), 0);
        if (f) {
            out.resize(qsizetype(st.size));
            const zip_int64_t n = zip_fread(f, out.data(), st.size);
            // A short read trims the buffer to the bytes received, and a negative count, meaning
            // an error, leaves it empty.
            out.resize(n < 0 ? 0 : qsizetype(n));
            zip_fclose(f);
        }
    }
    // Nothing was changed, so the archive is dropped without being rewritten.
    zip_discard(z);
    return out;
}

bool WritePart(const QString& xlsx, const QString& part, const QByteArray& content)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(xlsx).constData(), 0, &err);
    if (!z)
        return false;
    // The archive reads the buffer when it is closed: keep it alive until then.
    zip_source_t* src = zip_source_buffer(z, content.constData(), zip_uint64_t(content.size()), 0);
    if (!src || zip_file_add(z, part.toUtf8().constData(), src, ZIP_FL_OVERWRITE) < 0) {
        // The archive owns the source only once the add succeeds; after a failure it must be freed
        // here.
        if (src)
            zip_source_free(src);
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path)
{
    // A file that cannot be opened looks the same as an empty one.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

namespace {

void U8(QByteArray& b, int v) { b.append(char(v & 0xFF)); }
void U16(QByteArray& b, int v)
{
    U8(b, v);
    U8(b, v >> 8);
}
void U32(QByteArray& b, quint32 v)
{
    // The low half goes first: 0x12345678 is stored as 78 56 34 12.
    U16(b, int(v & 0xFFFF));
    U16(b, int(v >> 16));
}
void F64(QByteArray& b, double v)
{
    char raw[8];
    qToLittleEndian(v, raw);
    b.append(raw, 8);
}
// A record is its type, its data size and the data. The size field has 16 bits, so data must stay
// below 65,536 bytes; nothing here splits a longer record.
void Record(QByteArray& s, int type, const QByteArray& data)
{
    U16(s, type);
    U16(s, int(data.size()));
    s.append(data);
}
// Text as UTF-16 with the 16-bit flag.
void Utf16(QByteArray& b, const QString& text)
{
    // The character count is left to the caller because its width varies: one byte for font and
    // sheet names, two for format codes and shared strings.
    U8(b, 1);
    for (QChar c : text)
        U16(b, c.unicode());
}
// Text in Windows-1252, as an Excel 5/95 workbook of that code page stores it.
QByteArray Cp1252(const QString& text)
{
    QByteArray b;
    // Apart from the euro sign the low byte is kept, which is right for ASCII and for Latin-1
    // letters such as U+00EB, stored as 0xEB.
    for (QChar c : text)
        b.append(c == QChar(0x20AC) ? char(0x80) : char(c.unicode() & 0xFF));
    return b;
}
QByteArray Bof(int kind, bool biff5)
{
    QByteArray d;
    U16(d, biff5 ? 0x0500 : 0x0600);
    U16(d, kind);
    U16(d, 0x0DBB);
    U16(d, 0x07CC);
    U32(d, 0);
    U32(d, 0x06);
    return d;
}
QByteArray Xf(int format)
{
    QByteArray d;
    U16(d, 0);        // font
    U16(d, format);   // number format
    U16(d, 0x0001);   // locked, cell XF
    U16(d, 0x0020);   // alignment
    U16(d, 0);
    U32(d, 0);
    U32(d, 0);
    U16(d, 0x20C0);
    return d;
}

} // namespace

QByteArray BiffWorkbook(const QString& sheetName, const std::vector<BiffCell>& cells, bool biff5)
{
    // Each distinct text is kept once, in order of first use; its position here is the index that
    // text cells store later.
    QStringList strings;
    for (const BiffCell& c : cells)
        if (c.kind == BiffCell::Text && !strings.contains(c.text))
            strings << c.text;

    QByteArray globals;
    Record(globals, 0x0809, Bof(0x0005, biff5));
    {
        QByteArray d;
        U16(d, biff5 ? 1252 : 1200);  // 8-bit texts in Windows-1252, or UTF-16
        Record(globals, 0x0042, d);
    }
    {
        QByteArray d;
        U16(d, 0);  // 1900 date system
        Record(globals, 0x0022, d);
    }
    {
        QByteArray d;  // a font record, as every workbook has
        U16(d, 200);
        U16(d, 0);
        U16(d, 0x7FFF);
        U16(d, 400);
        U16(d, 0);
        U8(d, 0);
        U8(d, 0);
        U8(d, 0);
        U8(d, 0);
        U8(d, 5);
        Utf16(d, QStringLiteral("Arial"));
        for (int i = 0; i < 4; ++i)
            Record(globals, 0x0031, d);
    }
    const auto format = [&](int id, const QString& code) {
        QByteArray d;
        U16(d, id);
        if (biff5) {
            U8(d, int(code.size()));
            d.append(Cp1252(code));
        } else {
            U16(d, int(code.size()));
            Utf16(d, code);
        }
        Record(globals, 0x041E, d);
    };
    format(164, QStringLiteral("mm/dd/yyyy"));
    format(165, QStringLiteral("00000"));
    format(166, QStringLiteral("000-00-0000"));
    // The order must match BiffXf, as cells refer to these records by position: xfZip is 6, and
    // the seventh entry after the first is 165 at that index. Formats below 164 are built in and
    // need no format record of their own.
    for (int f : {0, 14, 22, 21, 164, 2, 165, 166})
        Record(globals, 0x00E0, Xf(f));
    // Padding, so that the stream is stored in ordinary sectors rather than the small-stream area.
    Record(globals, 0x005C, QByteArray(4200, ' '));
    if (!biff5) {
        QByteArray d;
        U32(d, quint32(strings.size()));
        U32(d, quint32(strings.size()));
        for (const QString& s : strings) {
            U16(d, int(s.size()));
            Utf16(d, s);
        }
        Record(globals, 0x00FC, d);
    }
    // Taken before the record is appended, so that its position field can be found again once the
    // globals are complete.
    const int boundSheetAt = int(globals.size());
    {
        QByteArray d;
        U32(d, 0);  // filled in below
        U8(d, 0);
        U8(d, 0);
        U8(d, int(sheetName.size()));
        if (biff5)
            d.append(Cp1252(sheetName));
        else
            Utf16(d, sheetName);
        Record(globals, 0x0085, d);
    }
    Record(globals, 0x000A, QByteArray());

    QByteArray sheet;
    Record(sheet, 0x0809, Bof(0x0010, biff5));
    int lastRow = 0;
    int lastCol = 0;
    for (const BiffCell& c : cells) {
        // The bounds are one past the last used cell, so a sheet without cells gets 0 and 0.
        lastRow = std::max(lastRow, c.row + 1);
        lastCol = std::max(lastCol, c.col + 1);
    }
    {
        QByteArray d;
        U32(d, 0);
        U32(d, quint32(lastRow));
        U16(d, 0);
        U16(d, lastCol);
        U16(d, 0);
        Record(sheet, 0x0200, d);
    }
    for (const BiffCell& c : cells) {
        QByteArray d;
        U16(d, c.row);
        U16(d, c.col);
        U16(d, c.xf);
        switch (c.kind) {
        case BiffCell::Number:
            F64(d, c.number);
            Record(sheet, 0x0203, d);
            break;
        case BiffCell::Integer:
            // The upper 30 bits hold the number and bit 1 marks it as an integer, so 1 is stored
            // as 6. Values must fit in 30 signed bits, at most 536,870,911. The unsigned cast
            // keeps the shift defined for negative numbers.
            U32(d, (quint32(c.integer) << 2) | 2u);
            Record(sheet, 0x027E, d);
            break;
        case BiffCell::Text:
            if (biff5) {  // no shared strings: the text in a LABEL record
                U16(d, int(c.text.size()));
                d.append(Cp1252(c.text));
                Record(sheet, 0x0204, d);
                break;
            }
            U32(d, quint32(strings.indexOf(c.text)));
            Record(sheet, 0x00FD, d);
            break;
        case BiffCell::Boolean:
            U8(d, c.integer ? 1 : 0);
            // A zero here marks the byte before it as a boolean rather than an error code.
            U8(d, 0);
            Record(sheet, 0x0205, d);
            break;
        }
    }
    Record(sheet, 0x000A, QByteArray());

    // The sheet's position, in the BOUNDSHEET record (after its 4-byte record header).
    const quint32 sheetAt = quint32(globals.size());
    QByteArray pos;
    U32(pos, sheetAt);
    // Four bytes replace four, so nothing moves and the position just measured stays right.
    globals.replace(boundSheetAt + 4, 4, pos);
    return globals + sheet;
}

// Sector n starts at byte 512 * (n + 1), after the header. The single allocation sector has 128
// entries, two of them for the directory and itself, so the stream may fill at most 126 sectors,
// or 64,512 bytes.
QByteArray CompoundFile(const QByteArray& workbookStream, const QString& streamName)
{
    constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD;
    QByteArray stream = workbookStream;
    // Rounds up to whole sectors: 5,000 bytes take 10 sectors with 120 zero bytes of padding,
    // which puts the directory in sector 10 and the table in 11.
    const int streamSectors = int((stream.size() + 511) / 512);
    stream.append(QByteArray(streamSectors * 512 - stream.size(), '\0'));
    const quint32 dirSector = quint32(streamSectors);
    const quint32 fatSector = dirSector + 1;

    QByteArray header;
    header.append(QByteArray::fromHex("d0cf11e0a1b11ae1"));
    header.append(QByteArray(16, '\0'));
    U16(header, 0x003E);
    U16(header, 0x0003);
    U16(header, 0xFFFE);
    // Sector sizes are powers of two: 9 gives 512 bytes, and 6 gives 64 for small streams.
    U16(header, 9);
    U16(header, 6);
    header.append(QByteArray(6, '\0'));
    U32(header, 0);           // directory sectors (0 in version 3)
    U32(header, 1);           // FAT sectors
    U32(header, dirSector);   // first directory sector
    U32(header, 0);           // transaction signature
    // Readers look for shorter streams in a small-stream area, which this file does not have; the
    // padding record in BiffWorkbook keeps its streams above the limit.
    U32(header, 4096);        // small-stream cut-off
    U32(header, kEnd);        // first small-FAT sector
    U32(header, 0);
    U32(header, kEnd);        // first DIFAT sector
    U32(header, 0);
    // The first of 109 table slots, at byte 76; filling the other 108 as free brings the header to
    // exactly 512 bytes.
    U32(header, fatSector);
    for (int i = 1; i < 109; ++i)
        U32(header, kFree);

    QByteArray dir;
    // Each entry is 128 bytes, so the four below fill one sector. The name field has 64 bytes
    // including its terminator, which limits a name to 31 characters.
    const auto entry = [&](const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar c : name)
            U16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        // The length is in bytes and counts the terminator: "Workbook" gives 18.
        U16(e, name.isEmpty() ? 0 : int(name.size() + 1) * 2);
        U8(e, type);
        U8(e, 1);  // black
        U32(e, kFree);
        U32(e, kFree);
        U32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));  // class id, state bits, times
        U32(e, start);
        U32(e, size);
        U32(e, 0);
        dir.append(e);
    };
    // Child 1 is the index of the stream's entry, which therefore has to come second.
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    // The size is that of the stream before padding, so the filler zeros are not read as records.
    entry(streamName, 2, kFree, 0, quint32(workbookStream.size()));
    entry(QString(), 0, kFree, kFree, 0);
    entry(QString(), 0, kFree, kFree, 0);

    QByteArray fat;
    // Each entry names the next sector of the chain: three sectors give 1, 2 and the end mark.
    for (int i = 0; i < streamSectors; ++i)
        U32(fat, i + 1 < streamSectors ? quint32(i + 1) : kEnd);
    U32(fat, kEnd);        // the directory
    U32(fat, kFatSector);  // the FAT itself
    while (fat.size() < 512)
        U32(fat, kFree);
    // The tests damage fields at offsets counted from the end of the file, so the directory and
    // the table must stay the last two sectors.
    return header + stream + dir + fat;
}

} // namespace workbook_test
