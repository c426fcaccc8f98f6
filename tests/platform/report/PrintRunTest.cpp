// What a print run makes again and again, form after form: its templates loaded and its PDF
// documents written. Each document stands on its own: its text reads back at the places the page
// puts it, and it looks as the same page written by Qt's PDF writer looks.
#include "ReportTestSupport.h"
#include "platform/report/ReportError.h"
#include "platform/report/Renderer.h"
#include "platform/report/Template.h"
#include "support/ProgramFolder.h"
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <zlib.h>

using namespace report;
using report_testing::PdfWords;
using report_testing::WriteFile;
using testing_support::PdfWord;
using testing_support::ProgramFolder;

namespace {

// A form's kinds of items: captions regular and bold (one with a ligature), a white caption on a
// black box, a frame, lines, a check mark and a value. `extra` adds items.
QByteArray FormTemplate(const QByteArray& extra = {})
{
    return R"json({"format": 1, "description": "Run form",
  "page": {"size": "Letter", "orientation": "landscape", "margins": [720, 720, 720, 720]},
  "sections": [{"name": "detail", "height": 4000, "items": [
    {"type": "text", "x": 0, "y": 0, "w": 6000, "h": 400, "text": "Employee Offer and Coverage", "size": 11, "bold": true},
    {"type": "box", "x": 0, "y": 500, "w": 900, "h": 240, "lineWidth": 0, "fill": "black"},
    {"type": "text", "x": 0, "y": 500, "w": 900, "h": 240, "text": "Part I", "size": 8, "bold": true, "color": "white", "align": "center"},
    {"type": "box", "x": 1000, "y": 500, "w": 7000, "h": 700, "lineWidth": 10},
    {"type": "text", "x": 1050, "y": 520, "w": 6000, "h": 160, "text": "1 Name of employee", "size": 5.5},
    {"type": "field", "field": "NAME", "x": 1050, "y": 800, "w": 6900, "h": 350, "size": 10},
    {"type": "line", "x1": 0, "y1": 1400, "x2": 14000, "y2": 1400, "lineWidth": 30},
    {"type": "line", "x1": 0, "y1": 1600, "x2": 14000, "y2": 1600, "lineWidth": 0, "color": "#336699"},
    {"type": "box", "x": 8200, "y": 500, "w": 200, "h": 200, "lineWidth": 10},
    {"type": "check", "field": "MARK", "x": 8200, "y": 480, "w": 240, "h": 240, "size": 9, "bold": true})json"
           + extra + "]}]}";
}

Layout FormLayout(const QByteArray& json, const QString& name, const QString& mark = QStringLiteral("1"))
{
    auto data = std::make_shared<DataSet>();
    data->columns = QStringList{QStringLiteral("NAME"), QStringLiteral("MARK")};
    data->rows.push_back({db::Value(name), db::Value(mark)});
    return Layout(std::make_shared<Template>(ParseTemplate(json, QString(), QStringLiteral("run.rpt"))), data);
}

QString Saved(const ProgramFolder& folder, const QString& name, const QByteArray& pdf)
{
    const QString path = folder.file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size());
    return path;
}

// The first page in grey at 72 dpi, as poppler draws it.
QByteArray Gray(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-singlefile"),
                                         pdf, pdf + QStringLiteral(".gray")});
    EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    QFile f(pdf + QStringLiteral(".gray.pgm"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// How many pixels of two pages differ by more than a trace of grey (the edges of a glyph drawn
// from the font's own outline or from Qt's copy of it).
int VisiblyDifferent(const QByteArray& a, const QByteArray& b)
{
    EXPECT_EQ(a.size(), b.size());
    int n = 0;
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
        n += qAbs(uchar(a[i]) - uchar(b[i])) > 64;
    return n;
}

void ExpectSameWords(const std::vector<PdfWord>& actual, const std::vector<PdfWord>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_NEAR(actual[i].box.left(), expected[i].box.left(), 0.5);
        EXPECT_NEAR(actual[i].box.right(), expected[i].box.right(), 0.5);
        EXPECT_NEAR(actual[i].box.top(), expected[i].box.top(), 0.5);
    }
}

quint16 Be16(const QByteArray& t, qsizetype at) { return quint16((uchar(t[at]) << 8) | uchar(t[at + 1])); }
quint32 Be32(const QByteArray& t, qsizetype at) { return (quint32(Be16(t, at)) << 16) | Be16(t, at + 2); }

// A table of a TrueType font file; empty when it has none.
QByteArray Table(const QByteArray& font, const char* tag)
{
    const int count = Be16(font, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = 12 + 16 * i;
        if (font.mid(entry, 4) == tag)
            return font.mid(Be32(font, entry + 8), Be32(font, entry + 12));
    }
    return {};
}

// The glyphs a font program holds an outline of, and the glyphs its composite ones are drawn from.
struct Held {
    std::set<quint32> glyphs;
    std::set<quint32> components;
};
Held HeldGlyphs(const QByteArray& program)
{
    const QByteArray head = Table(program, "head"), maxp = Table(program, "maxp"), loca = Table(program, "loca"),
                     glyf = Table(program, "glyf");
    const bool longLoca = Be16(head, 50) == 1;
    const int count = Be16(maxp, 4);
    auto offset = [&](int g) { return longLoca ? Be32(loca, 4 * g) : 2u * Be16(loca, 2 * g); };
    Held out;
    for (int g = 0; g < count; ++g) {
        const quint32 start = offset(g), end = offset(g + 1);
        if (end <= start)
            continue;
        out.glyphs.insert(quint32(g));
        if (static_cast<qint16>(Be16(glyf, start)) >= 0)
            continue;
        for (qsizetype at = start + 10;;) {
            const quint16 flags = Be16(glyf, at);
            out.components.insert(Be16(glyf, at + 2));
            at += 4 + ((flags & 0x1) ? 4 : 2) + ((flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0);
            if (!(flags & 0x20))
                break;
        }
    }
    return out;
}

// The font programs a document of the program's writer holds, by the face's name without the
// subset's tag ("DejaVuSans-Bold").
std::map<QString, QByteArray> FontPrograms(const QByteArray& pdf)
{
    std::map<QString, QByteArray> out;
    const QString text = QString::fromLatin1(pdf);
    static const QRegularExpression descriptor(QStringLiteral("/FontName /[A-Z]{6}\\+([A-Za-z0-9-]+) [^>]*/FontFile2 (\\d+) 0 R"));
    for (auto m = descriptor.globalMatch(text); m.hasNext();) {
        const auto found = m.next();
        const QString object = QStringLiteral("\n%1 0 obj\n").arg(found.captured(2));
        static const QRegularExpression stream(QStringLiteral("^<< /Length (\\d+) /Length1 (\\d+) [^>]*>>\nstream\n"));
        const qsizetype at = text.indexOf(object);
        const auto dict = stream.match(text.mid(at + object.size(), 200));
        EXPECT_TRUE(at >= 0 && dict.hasMatch()) << found.captured(1).toStdString();
        if (at < 0 || !dict.hasMatch())
            continue;
        const quint32 length = dict.captured(2).toUInt();
        QByteArray packed(4, '\0');
        for (int i = 0; i < 4; ++i)
            packed[i] = char(length >> (24 - 8 * i));
        packed += pdf.mid(at + object.size() + dict.capturedLength(), dict.captured(1).toInt());
        out[found.captured(1)] = qUncompress(packed);
    }
    return out;
}

// The glyph maps (CIDToGIDMap streams) of a document's fonts that number their glyphs anew, by
// the face's name: the glyph in the program of each number the page's text names.
std::map<QString, std::map<quint32, quint32>> GlyphMaps(const QByteArray& pdf)
{
    std::map<QString, std::map<quint32, quint32>> out;
    const QString text = QString::fromLatin1(pdf);
    static const QRegularExpression font(QStringLiteral("/CIDFontType2 /BaseFont /[A-Z]{6}\\+([A-Za-z0-9-]+) [^\n]*?/CIDToGIDMap (\\d+) 0 R"));
    for (auto m = font.globalMatch(text); m.hasNext();) {
        const auto found = m.next();
        const QString object = QStringLiteral("\n%1 0 obj\n").arg(found.captured(2));
        static const QRegularExpression stream(QStringLiteral("^<< /Length (\\d+) /Filter /FlateDecode >>\nstream\n"));
        const qsizetype at = text.indexOf(object);
        const auto dict = stream.match(text.mid(at + object.size(), 100));
        EXPECT_TRUE(at >= 0 && dict.hasMatch()) << found.captured(1).toStdString();
        if (at < 0 || !dict.hasMatch())
            continue;
        const QByteArray packed = pdf.mid(at + object.size() + dict.capturedLength(), dict.captured(1).toInt());
        QByteArray map(2 * 65536, '\0');
        uLongf length = uLongf(map.size());
        EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(map.data()), &length, reinterpret_cast<const Bytef*>(packed.constData()),
                             uLong(packed.size())),
                  Z_OK);
        std::map<quint32, quint32>& glyphs = out[found.captured(1)];
        for (quint32 cid = 0; 2 * cid + 1 < length; ++cid)
            if (const quint32 g = Be16(map, 2 * cid); g != 0)
                glyphs[cid] = g;
    }
    return out;
}

// A face as the documents name it: its family without blanks, and its style unless a plain one.
QString DocumentName(const QRawFont& font)
{
    QString name = font.familyName().remove(QLatin1Char(' '));
    const QString style = font.styleName();
    if (!style.isEmpty() && !QStringList{"Regular", "Book", "Normal", "Roman"}.contains(style, Qt::CaseInsensitive))
        name += QLatin1Char('-') + QString(style).remove(QLatin1Char(' '));
    return name;
}

// The glyphs with an outline the font engine draws the texts of a page with, by the face's name
// as a document names it.
std::map<QString, std::set<quint32>> DrawnGlyphs(const Page& page)
{
    std::map<QString, std::set<quint32>> out;
    for (const PlacedItem& p : page.items) {
        if (p.item->kind != ItemKind::Text && p.item->kind != ItemKind::Check)
            continue;
        QFont font(p.item->family);
        font.setBold(p.item->bold);
        font.setItalic(p.item->italic);
        font.setPixelSize(200);
        font.setStyleStrategy(QFont::PreferOutline);
        for (const QString& line : p.lines.isEmpty() ? QStringList{p.text} : p.lines) {
            QTextLayout layout(line, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& run : layout.glyphRuns())
                for (quint32 g : run.glyphIndexes())
                    if (!run.rawFont().pathForGlyph(g).isEmpty())
                        out[DocumentName(run.rawFont())].insert(g);
        }
    }
    return out;
}

// A translucent trace of a box: what only Qt's writer writes, invisible on the page.
const QByteArray kTrace = R"json(,
    {"type": "box", "x": 12000, "y": 3000, "w": 100, "h": 100, "lineWidth": 0, "fill": "#01000000"})json";

} // namespace

TEST(PrintRunTest, EachDocumentOfARunReadsAndLooksAsQtsWriterDrawsItsPage)
{
    ProgramFolder folder(false);
    // One form after another, each bringing characters the earlier ones did not use (accented
    // letters are drawn from other glyphs of the font; CJK letters from a font Qt falls back on).
    const QString names[] = {QStringLiteral("Ann Lee"), QStringLiteral("Zoë Ørsted-Núñez 4711"), QStringLiteral("Ann Lee"),
                             QStringLiteral("Œdipe Łódź & Çağrı (O'Brien)"), QString::fromUtf8("李小龍 Wŏng")};
    int n = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ++n;
        const QByteArray directPdf = PdfDocument(FormLayout(FormTemplate(), name));
        const QByteArray qtPdf = PdfDocument(FormLayout(FormTemplate(kTrace), name));
        // Qt's writer names itself as the producer; the run's own documents do not.
        EXPECT_FALSE(directPdf.contains("/Producer"));
        EXPECT_TRUE(qtPdf.contains("/Producer"));
        const QString direct = Saved(folder, QStringLiteral("direct%1.pdf").arg(n), directPdf);
        const QString qt = Saved(folder, QStringLiteral("qt%1.pdf").arg(n), qtPdf);
        const std::vector<PdfWord> words = PdfWords(direct);
        EXPECT_EQ(report_testing::WordsIn(words, 0, QRect(720 + 1050, 720 + 800, 6900, 350)), name);
        EXPECT_EQ(report_testing::PdfPageText(direct, 0).left(34), QStringLiteral("Employee Offer and Coverage Part I"));
        ExpectSameWords(words, PdfWords(qt));
        EXPECT_EQ(VisiblyDifferent(Gray(direct), Gray(qt)), 0);
    }
}

// The documents of a run one after another, names with accented letters, CJK and letters beyond
// the basic plane among them: each document's fonts hold the glyphs of its own page and none of
// the names printed before it, and its text reads back as it was drawn (the caption's "ff" as two
// letters, the blank as a blank), wherever a search or a copy looks for it.
TEST(PrintRunTest, EachDocumentHoldsTheGlyphsOfItsOwnPageAndReadsBackAsDrawn)
{
    ProgramFolder folder(false);
    const QString names[] = {QStringLiteral("Ann Lee"), QStringLiteral("Zoë Ørsted-Núñez"), QString::fromUtf8("李小龍 Wŏng"),
                             QString::fromUtf8("\U0001D400da Öz \U0001F600"), QStringLiteral("Ann Lee")};
    std::vector<std::map<QString, Held>> held;
    int n = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const Layout layout = FormLayout(FormTemplate(), name);
        const QByteArray pdf = PdfDocument(layout);
        const QString path = Saved(folder, QStringLiteral("doc%1.pdf").arg(++n), pdf);
        const QString text = testing_support::PdfRawText(path);
        for (const QString& drawn : {QStringLiteral("Employee Offer and Coverage"), QStringLiteral("1 Name of employee"), name})
            EXPECT_TRUE(text.contains(drawn)) << drawn.toStdString() << " in:\n" << text.toStdString();

        const std::map<QString, std::set<quint32>> drawn = DrawnGlyphs(layout.PageAt(0));
        const std::map<QString, std::map<quint32, quint32>> maps = GlyphMaps(pdf);
        std::map<QString, Held> programs;
        for (const auto& [face, program] : FontPrograms(pdf)) {
            SCOPED_TRACE(face.toStdString());
            const Held h = HeldGlyphs(program);
            ASSERT_TRUE(drawn.count(face)) << "a face the page does not draw with";
            // The program's number of each glyph the page draws: its own, or the one its map gives.
            std::set<quint32> own;
            const auto map = maps.find(face);
            for (quint32 g : drawn.at(face)) {
                const quint32 inProgram = map == maps.end() ? g : map->second.count(g) ? map->second.at(g) : 0;
                EXPECT_TRUE(inProgram != 0 && h.glyphs.count(inProgram)) << "glyph " << g << " is drawn but not held";
                own.insert(inProgram);
            }
            if (map != maps.end()) {
                // Numbered anew: as many glyphs as it holds, where the face's own numbers lie far apart.
                EXPECT_GT(*drawn.at(face).rbegin(), 2 * h.glyphs.size());
                // (glyph 0 and a blank or two, which have no outline, among them)
                EXPECT_LE(*h.glyphs.rbegin(), drawn.at(face).size() + h.components.size() + 3)
                    << "a program numbered anew holds no glyph it does not draw";
            }
            // Beside the page's own glyphs, only glyph 0 and the parts of composite glyphs.
            for (quint32 g : h.glyphs)
                EXPECT_TRUE(own.count(g) || h.components.count(g) || g == 0) << "glyph " << g << " of another page";
            for (quint32 g : h.components)
                EXPECT_TRUE(h.glyphs.count(g)) << "component " << g << " missing";
            programs[face] = h;
        }
        EXPECT_EQ(programs.size(), drawn.size());
        held.push_back(std::move(programs));
        if (name.contains(QChar(0x674E))) {
            EXPECT_FALSE(maps.empty()) << "the CJK face's few glyphs lie far apart: numbered anew";
        }
    }
    // The same form at the start of the run and after the others holds the same glyphs.
    ASSERT_EQ(held.front().size(), held.back().size());
    for (const auto& [face, h] : held.front())
        EXPECT_EQ(h.glyphs, held.back()[face].glyphs) << face.toStdString();
}

// A face whose maker allows no embedding is drawn as outlines, by the program's writer and by
// Qt's alike (a page only Qt's writer writes): no document carries the face, and the page looks
// as the screen draws it.
TEST(PrintRunTest, AFaceThatMayNotBeEmbeddedIsDrawnAsOutlinesByEitherWriter)
{
    ProgramFolder folder(false);
    // DejaVu Sans under other names, its maker allowing no embedding, embedding only of the whole
    // face, or only of its bitmaps.
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray dejaVu = file.readAll();
    const struct {
        quint16 fsType;
        const char* what;
    } cases[] = {{0x0002, "restricted"}, {0x0102, "restricted, not to be subset"}, {0x0200, "bitmaps only"}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray font = dejaVu;
        const auto rename = [&](const QString& from, const QString& to) {
            font.replace(from.toLatin1(), to.toLatin1());
            QByteArray wideFrom, wideTo;
            for (int i = 0; i < from.size(); ++i) {
                wideFrom += '\0' + from.toLatin1().mid(i, 1);
                wideTo += '\0' + to.toLatin1().mid(i, 1);
            }
            font.replace(wideFrom, wideTo);
        };
        const QString family = QStringLiteral("Sealed Fnt%1").arg(++n);
        rename(QStringLiteral("DejaVu Sans"), family);
        rename(QStringLiteral("DejaVuSans"), QString(family).remove(QLatin1Char(' ')));
        const int count = Be16(font, 4);
        for (int i = 0; i < count; ++i)
            if (font.mid(12 + 16 * i, 4) == "OS/2") {
                const qsizetype at = Be32(font, 12 + 16 * i + 8) + 8;
                font[at] = char(c.fsType >> 8);
                font[at + 1] = char(c.fsType & 0xff);
            }
        const int id = QFontDatabase::addApplicationFontFromData(font);
        ASSERT_GE(id, 0);
        ASSERT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(family));
        const QByteArray sealed = R"json(,
    {"type": "text", "x": 9000, "y": 0, "w": 4000, "h": 400, "text": "Sealed words", "font": ")json" + family.toLatin1()
                                  + R"json(", "size": 14})json";
        const QImage screen = RenderPageImage(FormLayout(FormTemplate(sealed), QStringLiteral("Ann Lee")), 0, 72);
        for (const QByteArray& extra : {QByteArray(), kTrace}) {
            SCOPED_TRACE(extra.isEmpty() ? "the program's writer" : "Qt's writer");
            const QByteArray pdf = PdfDocument(FormLayout(FormTemplate(sealed + extra), QStringLiteral("Ann Lee")));
            EXPECT_EQ(pdf.contains("/Producer"), !extra.isEmpty());
            EXPECT_FALSE(pdf.contains("Sealed")) << "the face is named in the document";
            const QString path = Saved(folder, QStringLiteral("sealed.pdf"), pdf);
            EXPECT_EQ(report_testing::WordsIn(PdfWords(path), 0, QRect(720 + 1050, 720 + 800, 6900, 350)), QStringLiteral("Ann Lee"));
            // The outlines in the words' place, as the screen draws them.
            const QByteArray gray = Gray(path);
            const qsizetype header = gray.size() - qsizetype(screen.width()) * screen.height();
            int inked = 0, differ = 0;
            for (int y = 720 / 20; y < (720 + 400) / 20; ++y)
                for (int x = (720 + 9000) / 20; x < (720 + 13000) / 20; ++x) {
                    const int pdfGray = uchar(gray[header + y * screen.width() + x]);
                    inked += pdfGray < 128;
                    differ += qAbs(pdfGray - qGray(screen.pixel(x, y))) > 128;
                }
            EXPECT_GT(inked, 100);
            EXPECT_LT(differ, inked / 10);
        }
        QFontDatabase::removeApplicationFont(id);
    }
}

// A letter no installed font draws is named before the page is made; blanks and invisible marks
// are no letters, and a letter with an accent drawn apart is drawn.
TEST(PrintRunTest, TheLettersNoInstalledFontDrawsAreNamed)
{
    const Template tmpl = ParseTemplate(FormTemplate(), QString(), QStringLiteral("run.rpt"));
    const struct {
        QString text;
        QString missing;
    } cases[] = {
        {QStringLiteral("Zoë Ørsted-Núñez O'Brien"), QString()},
        {QString::fromUtf8("李小龍"), QString()},
        {QString::fromUtf8("Bo\u0301b\u200B \U0001D400 \U0001F600"), QString()},
        {QString::fromUtf8("\U0001E900\U0001E922 Kim \U0001E900"), QString::fromUtf8("\U0001E900\U0001E922")},
        // a script the font engine shapes only with a face that has its tables
        {QString::fromUtf8("कमल Rao"), QString::fromUtf8("कमल")},
        {QString::fromUtf8("முருகன்"), QString::fromUtf8("\u0BAE\u0BC1\u0BB0\u0B95\u0BA9\u0BCD")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LettersNotDrawn(tmpl, c.text), c.missing) << c.text.toStdString();
    const std::vector<std::pair<QString, QString>> columns = PrintedColumns(tmpl);
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_EQ(columns[0].first, QStringLiteral("NAME"));
}

TEST(PrintRunTest, APageWithWhatOnlyQtsWriterWritesStillComesOut)
{
    ProgramFolder folder(false);
    struct Case {
        const char* what;
        QByteArray extra;
    };
    const Case cases[] = {
        {"a translucent box", kTrace},
        {"a text with a tab", R"json(,
    {"type": "text", "x": 9000, "y": 0, "w": 3000, "h": 300, "text": "Tab\there", "size": 8})json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString pdf = Saved(folder, QStringLiteral("form.pdf"), PdfDocument(FormLayout(FormTemplate(c.extra), QStringLiteral("Ann Lee"))));
        EXPECT_TRUE(report_testing::PdfPageText(pdf, 0).contains(QStringLiteral("Ann Lee")));
        EXPECT_TRUE(report_testing::PdfPageText(pdf, 0).contains(QStringLiteral("Part I")));
    }
}

TEST(PrintRunTest, WritingAPdfOverAFolderThatCannotBeWrittenIsRefused)
{
    ProgramFolder folder(false);
    try {
        WritePdf(FormLayout(FormTemplate(), QStringLiteral("Ann Lee")), folder.file(QStringLiteral("missing/form.pdf")));
        FAIL() << "written";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.number(), errOutputFailed);
    }
}

// A run loads its templates again for every form; a template, its base or a part of it changed
// on disk between two loads is read anew.
TEST(PrintRunTest, ATemplateChangedBetweenTwoLoadsIsReadAnew)
{
    ProgramFolder folder(false);
    const QString form = folder.file(QStringLiteral("Forms1/run.rpt"));
    auto part = [](const char* caption) {
        return QByteArray(R"json({"items": [{"type": "text", "x": 0, "y": 0, "w": 3000, "h": 300, "text": ")json") + caption
               + R"json(", "size": 9}]})json";
    };
    auto formWith = [](const char* description) {
        return QByteArray(R"json({"format": 1, "extends": "base", "description": ")json") + description + R"json("})json";
    };
    WriteFile(folder.file(QStringLiteral("Reports/base.json")), R"json({"format": 1,
  "sections": [{"name": "detail", "height": 600, "items": [{"type": "include", "part": "caption"}]}]})json");
    auto caption = [&](const TemplateVars& vars = {}) {
        const Template t = LoadTemplate(form, vars);
        const Section* detail = t.findSection(QStringLiteral("detail"));
        return t.description + QLatin1Char('/') + (detail && !detail->items.empty() ? detail->items.front().text : QString());
    };
    WriteFile(folder.file(QStringLiteral("Reports/caption.json")), part("First"));
    WriteFile(form, formWith("One"));
    EXPECT_EQ(caption(), QStringLiteral("One/First"));
    EXPECT_EQ(caption(), QStringLiteral("One/First"));
    WriteFile(folder.file(QStringLiteral("Reports/caption.json")), part("Second"));
    EXPECT_EQ(caption(), QStringLiteral("One/Second")) << "a part changed";
    WriteFile(form, formWith("Two"));
    EXPECT_EQ(caption(), QStringLiteral("Two/Second")) << "the template changed";
    WriteFile(folder.file(QStringLiteral("Reports/base.json")), R"json({"format": 1, "description": "Base",
  "sections": [{"name": "detail", "height": 600, "items": []}]})json");
    EXPECT_EQ(caption(), QStringLiteral("Two/")) << "the base changed";
    EXPECT_EQ(caption({{QStringLiteral("X"), QStringLiteral("1")}}), QStringLiteral("Two/")) << "other variables";
    WriteFile(folder.file(QStringLiteral("Reports/base.json")), R"json({"format": 1,
  "sections": [{"name": "detail", "height": 600, "items": [{"type": "include", "part": "caption"}]}]})json");
    QFile::remove(folder.file(QStringLiteral("Reports/caption.json")));
    EXPECT_THROW(LoadTemplate(form), ReportError) << "a part gone";
}

// A document reads back as the text drawn, by either writer: a soft hyphen draws nothing and reads
// as nothing, the letter after it as itself; the box of letters no font draws reads as nothing,
// however many letters it stands for; a glyph drawn for two letters (a blank drawn for a blank and
// for an invisible break) reads as each where it stands for it.
TEST(PrintRunTest, ADocumentReadsBackAsTheTextDrawnAndNothingElse)
{
    ProgramFolder folder(false);
    const struct {
        QString value;
        QString reads;
    } rows[] = {
        {QStringLiteral("Ann\u00ADLee"), QStringLiteral("AnnLee")},
        {QString::fromUtf8("\U0001E900 Kim \U0001E922"), QStringLiteral("Kim")},
        {QString::fromUtf8("Bo\u200Bb"), QString::fromUtf8("Bo\u200Bb")},
        {QStringLiteral("Zoë Lee-Ørsted"), QStringLiteral("Zoë Lee-Ørsted")},
        {QString::fromUtf8("\U0001E922\U0001E900"), QString()},
    };
    auto data = std::make_shared<DataSet>();
    data->columns = QStringList{QStringLiteral("NAME")};
    for (const auto& row : rows)
        data->rows.push_back({db::Value(row.value)});
    for (const QByteArray& extra : {QByteArray(), kTrace}) {
        SCOPED_TRACE(extra.isEmpty() ? "the program's writer" : "Qt's writer");
        const Template tmpl = ParseTemplate(R"json({"format": 1, "page": {"size": "Letter", "margins": [720, 720, 720, 720]},
  "sections": [{"name": "detail", "height": 500, "items": [
    {"type": "field", "field": "NAME", "x": 0, "y": 0, "w": 8000, "h": 350, "size": 10})json" + extra + "]}]}",
                                            QString(), QStringLiteral("rows.rpt"));
        const QByteArray pdf = PdfDocument(Layout(std::make_shared<Template>(tmpl), data));
        EXPECT_EQ(pdf.contains("/Producer"), !extra.isEmpty());
        const QString path = Saved(folder, QStringLiteral("rows.pdf"), pdf);
        const QString text = testing_support::PdfRawText(path);
        // An invisible break reads as itself or as nothing.
        QStringList lines;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (const QString shown = QString(line).remove(QChar(0x200B)).trimmed(); !shown.isEmpty())
                lines << shown;
        QStringList expected;
        for (const auto& row : rows)
            if (!row.reads.isEmpty())
                expected << QString(row.reads).remove(QChar(0x200B));
        EXPECT_EQ(lines.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
    }
}
