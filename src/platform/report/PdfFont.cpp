// TrueType faces read once, and the font program of one document cut from them.
#include "platform/report/PdfFont.h"
#include <QFont>
#include <QRawFont>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace report {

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
void Put32(QByteArray& t, qsizetype at, quint32 v)
{
    Put16(t, at, quint16(v >> 16));
    Put16(t, at + 2, quint16(v & 0xffff));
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

// The sum of a table as its directory entry gives it: big-endian 32-bit words, the last one padded.
quint32 CheckSum(const QByteArray& data)
{
    quint32 sum = 0;
    qsizetype i = 0;
    for (; i + 4 <= data.size(); i += 4)
        sum += U32(data, i);
    if (i < data.size()) {
        quint32 last = 0;
        for (int k = 0; k < 4; ++k)
            last = (last << 8) | (i + k < data.size() ? uchar(data[i + k]) : 0);
        sum += last;
    }
    return sum;
}

QByteArray PdfName(const QString& text)
{
    QByteArray out;
    for (QChar c : text)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            out += char(c.unicode());
    return out;
}

void Hex4(QByteArray& out, uint v)
{
    static const char hex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += hex[(v >> shift) & 0xf];
}

// The parts of a composite glyph: each component's glyph number and where it stands in the glyph.
template <typename Component>
void ForEachComponent(const QByteArray& glyph, Component component)
{
    if (glyph.size() < 10 || S16(glyph, 0) >= 0)
        return;
    qsizetype at = 10;
    while (at + 4 <= glyph.size()) {
        const quint16 flags = U16(glyph, at);
        component(U16(glyph, at + 2));
        at += 4 + ((flags & 0x1) ? 4 : 2) + ((flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
        if (!(flags & 0x20))
            break;
    }
}

// The same walk, naming each part anew (in place).
void RenumberComponents(QByteArray& glyph, const std::vector<quint32>& glyphs)
{
    if (glyph.size() < 10 || S16(glyph, 0) >= 0)
        return;
    qsizetype at = 10;
    while (at + 4 <= glyph.size()) {
        const quint16 flags = U16(glyph, at);
        const auto found = std::lower_bound(glyphs.begin(), glyphs.end(), quint32(U16(glyph, at + 2)));
        // WithComponents held every part; one it could not (past the face's last glyph) draws nothing.
        Put16(glyph, at + 2, found != glyphs.end() && *found == U16(glyph, at + 2) ? quint16(found - glyphs.begin()) : 0);
        at += 4 + ((flags & 0x1) ? 4 : 2) + ((flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
        if (!(flags & 0x20))
            break;
    }
}

} // namespace

bool IsFace(const QRawFont& font)
{
    // The stand-in is made without the description of a face: no size of its own.
    return font.isValid() && font.pixelSize() > 0;
}

QByteArray PdfFace::IdentityOf(const QRawFont& font)
{
    if (!IsFace(font))
        return QByteArray(1, '\x1e');
    const QByteArray head = font.fontTable("head"), os2 = font.fontTable("OS/2");
    return font.familyName().toUtf8() + '\x1f' + font.styleName().toUtf8() + '\x1f' + QByteArray::number(os2.size() >= 6 ? U16(os2, 4) : 400)
           + '\x1f' + head.mid(20, 16)
           // the weight and slant the engine draws it at: bold or slanted from a plain face is another
           + '\x1f' + QByteArray::number(font.weight()) + '\x1f' + QByteArray::number(int(font.style()));
}

std::unique_ptr<PdfFace> PdfFace::Read(const QRawFont& font)
{
    auto face = std::unique_ptr<PdfFace>(new PdfFace);
    if (!IsFace(font))
        return face;
    const QByteArray head = font.fontTable("head"), os2 = font.fontTable("OS/2"), post = font.fontTable("post");
    const int weightClass = os2.size() >= 6 ? U16(os2, 4) : 400;
    // Embedding that the font's maker does not allow, allows only of the whole face (a document
    // would carry every glyph of it), or only of its bitmaps: the glyphs are drawn as outlines,
    // whatever else the face is, and nothing of it is kept.
    const quint16 fsType = U16(os2, 8);
    if ((fsType & 0xf) == 0x2 || (fsType & 0x100) || (fsType & 0x200)) {
        face->use_ = FaceUse::Outlined;
        return face;
    }
    if (head.size() < 54 || U32(head, 12) != 0x5F0F3CF5)
        return face;
    // A bold or slanted face the engine makes from a plain one is not in the font program.
    face->italicAngle_ = post.size() >= 8 ? static_cast<qint32>(U32(post, 4)) / 65536.0 : 0;
    if (font.weight() >= QFont::DemiBold && weightClass < QFont::DemiBold)
        return face;
    if (font.style() != QFont::StyleNormal && face->italicAngle_ == 0 && !(U16(head, 44) & 0x2))
        return face;
    // A variable font draws its instances from more than its outlines.
    if (!font.fontTable("fvar").isEmpty())
        return face;
    face->head_ = head;
    face->hhea_ = font.fontTable("hhea");
    face->maxp_ = font.fontTable("maxp");
    face->hmtx_ = font.fontTable("hmtx");
    face->loca_ = font.fontTable("loca");
    face->glyf_ = font.fontTable("glyf");
    face->unitsPerEm_ = U16(head, 18);
    face->longLoca_ = S16(head, 50) == 1;
    face->glyphCount_ = U16(face->maxp_, 4);
    face->hMetrics_ = U16(face->hhea_, 34);
    if (face->hhea_.size() < 36 || face->maxp_.size() < 6 || face->glyf_.isEmpty() || face->unitsPerEm_ < 16
        || face->glyphCount_ < 1 || face->hMetrics_ < 1 || face->hMetrics_ > face->glyphCount_
        || face->hmtx_.size() < 4 * face->hMetrics_ + 2 * (face->glyphCount_ - face->hMetrics_)
        || face->loca_.size() < (face->glyphCount_ + 1) * (face->longLoca_ ? 4 : 2))
        return face;
    face->cvt_ = font.fontTable("cvt ");
    face->fpgm_ = font.fontTable("fpgm");
    face->prep_ = font.fontTable("prep");
    face->ascent_ = S16(face->hhea_, 4);
    face->descent_ = S16(face->hhea_, 6);
    face->capHeight_ = os2.size() >= 90 && U16(os2, 0) >= 2 ? S16(os2, 88) : face->ascent_;
    for (int i = 0; i < 4; ++i)
        face->bbox_[i] = S16(head, 36 + 2 * i);
    const QString style = font.styleName();
    face->name_ = PdfName(font.familyName());
    if (!style.isEmpty() && !QStringList{"Regular", "Book", "Normal", "Roman"}.contains(style, Qt::CaseInsensitive))
        face->name_ += '-' + PdfName(style);
    if (face->name_.isEmpty())
        face->name_ = "Font";
    face->widths_.reserve(size_t(face->glyphCount_));
    for (int g = 0; g < face->glyphCount_; ++g)
        face->widths_.push_back(face->widthOf(quint32(g)));
    face->use_ = FaceUse::Embedded;
    return face;
}

quint32 PdfFace::offset(quint32 g) const { return longLoca_ ? U32(loca_, 4 * qsizetype(g)) : 2u * U16(loca_, 2 * qsizetype(g)); }

int PdfFace::advance(quint32 g) const { return U16(hmtx_, 4 * qsizetype(g < quint32(hMetrics_) ? g : hMetrics_ - 1)); }

int PdfFace::bearing(quint32 g) const
{
    return g < quint32(hMetrics_) ? S16(hmtx_, 4 * qsizetype(g) + 2) : S16(hmtx_, 4 * qsizetype(hMetrics_) + 2 * qsizetype(g - hMetrics_));
}

double PdfFace::widthOf(quint32 g) const { return static_cast<double>(std::llround(scaled(advance(g)) * 1000)) / 1000; }

std::vector<quint32> PdfFace::WithComponents(const std::vector<quint32>& drawn) const
{
    std::vector<bool> in(size_t(glyphCount_), false);
    std::vector<quint32> out, pending{0};
    for (quint32 g : drawn)
        pending.push_back(g);
    while (!pending.empty()) {
        const quint32 g = pending.back();
        pending.pop_back();
        if (g >= quint32(glyphCount_) || in[g])
            continue;
        in[g] = true;
        out.push_back(g);
        // A composite glyph is drawn from others, which the program must hold too.
        const quint32 start = offset(g), end = offset(g + 1);
        if (end > start && end <= quint32(glyf_.size()))
            ForEachComponent(QByteArray::fromRawData(glyf_.constData() + start, end - start), [&](quint16 c) { pending.push_back(c); });
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool PdfFace::Renumbered(const std::vector<quint32>& glyphs)
{
    return !glyphs.empty() && glyphs.back() + 1 > 2 * glyphs.size() + 256;
}

QByteArray PdfFace::GlyphMap(const std::vector<quint32>& glyphs, const std::vector<std::pair<quint32, quint32>>& named)
{
    quint32 last = 0;
    for (const auto& n : named)
        last = std::max(last, n.first);
    const bool renumbered = Renumbered(glyphs);
    QByteArray map(qsizetype(last + 1) * 2, '\0');
    for (const auto& [number, glyph] : named) {
        const auto found = std::lower_bound(glyphs.begin(), glyphs.end(), glyph);
        if (found != glyphs.end() && *found == glyph)
            Put16(map, 2 * qsizetype(number), quint16(renumbered ? quint32(found - glyphs.begin()) : glyph));
    }
    return map;
}

QByteArray PdfFace::Program(const std::vector<quint32>& glyphs) const
{
    // The program numbers its glyphs up to the last one held, or renumbered, as many as it holds.
    const bool renumbered = Renumbered(glyphs);
    const quint32 count = glyphs.empty() ? 1 : renumbered ? quint32(glyphs.size()) : glyphs.back() + 1;
    QByteArray newGlyf, newHmtx(qsizetype(count) * 4, '\0');
    std::vector<quint32> offsets(size_t(count) + 1, 0);
    size_t next = 0;
    for (quint32 n = 0; n < count; ++n) {
        offsets[n] = quint32(newGlyf.size());
        const quint32 g = renumbered ? glyphs[n] : n;
        if (next < glyphs.size() && glyphs[next] == g) {
            ++next;
            const quint32 start = offset(g), end = offset(g + 1);
            if (end > start && end <= quint32(glyf_.size())) {
                const qsizetype at = newGlyf.size();
                newGlyf.append(glyf_.constData() + start, end - start);
                if (renumbered) {
                    QByteArray outline = newGlyf.mid(at);
                    RenumberComponents(outline, glyphs);
                    newGlyf.replace(at, outline.size(), outline);
                }
            }
            while (newGlyf.size() % 4)
                newGlyf += '\0';
            Put16(newHmtx, 4 * qsizetype(n), quint16(advance(g)));
            Put16(newHmtx, 4 * qsizetype(n) + 2, quint16(bearing(g)));
        }
    }
    offsets[count] = quint32(newGlyf.size());
    // Offsets in halves fit two bytes for a small program (its glyphs all start on even offsets).
    const bool shortLoca = newGlyf.size() <= 0x1FFFE;
    QByteArray newLoca;
    newLoca.reserve(qsizetype(count + 1) * (shortLoca ? 2 : 4));
    for (quint32 o : offsets) {
        if (shortLoca)
            Append16(newLoca, quint16(o / 2));
        else
            Append32(newLoca, o);
    }
    QByteArray newHead = head_, newHhea = hhea_, newMaxp = maxp_;
    Put32(newHead, 8, 0);                  // checkSumAdjustment, set once the file is whole
    Put16(newHead, 50, shortLoca ? 0 : 1);
    Put16(newHhea, 34, quint16(count));
    Put16(newMaxp, 4, quint16(count));
    // The tables a PDF reader draws TrueType glyphs with, in the order of their tags.
    const std::pair<const char*, const QByteArray*> all[] = {{"cvt ", &cvt_}, {"fpgm", &fpgm_}, {"glyf", &newGlyf}, {"head", &newHead},
                                                             {"hhea", &newHhea}, {"hmtx", &newHmtx}, {"loca", &newLoca}, {"maxp", &newMaxp},
                                                             {"prep", &prep_}};
    std::vector<std::pair<const char*, const QByteArray*>> tables;
    for (const auto& t : all)
        if (!t.second->isEmpty())
            tables.push_back(t);
    const quint16 tableCount = quint16(tables.size());
    quint16 power = 1, log = 0;
    while (power * 2 <= tableCount) {
        power *= 2;
        ++log;
    }
    QByteArray file;
    qsizetype total = 12 + 16 * tableCount;
    for (const auto& t : tables)
        total += (t.second->size() + 3) & ~qsizetype(3);
    file.reserve(total);
    Append32(file, 0x00010000);
    Append16(file, tableCount);
    Append16(file, quint16(power * 16));
    Append16(file, log);
    Append16(file, quint16(tableCount * 16 - power * 16));
    quint32 at = 12 + 16u * tableCount;
    qsizetype headAt = -1;
    for (const auto& t : tables) {
        const quint32 length = quint32(t.second->size());
        file.append(t.first, 4);
        Append32(file, CheckSum(*t.second));
        Append32(file, at);
        Append32(file, length);
        if (t.second == &newHead)
            headAt = at;
        at += (length + 3) & ~3u;
    }
    for (const auto& t : tables) {
        file += *t.second;
        while (file.size() % 4)
            file += '\0';
    }
    if (headAt >= 0)
        Put32(file, headAt + 8, 0xB1B0AFBAu - CheckSum(file));
    return file;
}

QByteArray ToUnicodeMap(const std::map<quint32, QString>& letters)
{
    QByteArray map;
    int inBlock = 0;
    QByteArray block;
    auto flush = [&] {
        if (inBlock)
            map += QByteArray::number(inBlock) + " beginbfchar\n" + block + "endbfchar\n";
        inBlock = 0;
        block.clear();
    };
    for (const auto& [glyph, text] : letters) {
        // A destination holds at most 512 bytes.
        if (text.isEmpty() || text.size() > 256)
            continue;
        block += '<';
        Hex4(block, glyph);
        block += "> <";
        for (QChar c : text)
            Hex4(block, c.unicode());
        block += ">\n";
        if (++inBlock == 100)
            flush();
    }
    flush();
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
           + map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

} // namespace report
