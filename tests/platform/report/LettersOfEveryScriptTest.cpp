// Letters of every block of Unicode, the scripts that are shaped among them, through all that
// draws a value: the check for letters no installed font draws, the program's PDF writer, Qt's
// writer as the program sets it up, and the screen. Whatever the script, nothing ends the program,
// and each letter is either named before the form prints or read back from the documents as the
// letter it is; a letter that is named reads back as nothing.
//
// The values are written in a process of their own (this test started again), block after block,
// the process telling which block it starts and ends: a block that ends the process fails as that
// block, and a process started anew writes the blocks after it.
#include "ReportTestSupport.h"
#include "UnicodeBlocks.h"
#include "platform/report/Renderer.h"
#include "platform/report/Template.h"
#include "support/ProgramFolder.h"
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>
#include <cstdio>
#include <map>

using namespace report;
using report_testing::kUnicodeBlocks;
using report_testing::UnicodeBlock;
using testing_support::ProgramFolder;

namespace {

// A caption and the value on a form's page; Qt's writer writes the page where it holds a
// translucent trace of a box, which the program's own writer leaves to it.
QByteArray LettersTemplate(bool qtWriter)
{
    return R"json({"format": 1, "description": "Letters",
  "page": {"size": "Letter", "orientation": "landscape", "margins": [720, 720, 720, 720]},
  "sections": [{"name": "detail", "height": 1200, "newPageAfter": true, "items": [
    {"type": "text", "x": 0, "y": 0, "w": 6000, "h": 300, "text": "Name of employee", "size": 8},
    {"type": "field", "field": "NAME", "x": 0, "y": 400, "w": 12000, "h": 350, "size": 10})json"
           + QByteArray(qtWriter ? R"json(,
    {"type": "box", "x": 12000, "y": 0, "w": 100, "h": 100, "lineWidth": 0, "fill": "#01000000"})json"
                                 : "")
           + "]}]}";
}

Layout LettersLayout(const Template& tmpl, const QStringList& values)
{
    auto data = std::make_shared<DataSet>();
    data->columns = QStringList{QStringLiteral("NAME")};
    for (const QString& value : values)
        data->rows.push_back({db::Value(value)});
    return Layout(std::make_shared<Template>(tmpl), data);
}

QString Of(char32_t c) { return QString::fromUcs4(&c, 1); }

bool IsMark(char32_t c)
{
    const int category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining || category == QChar::Mark_Enclosing;
}

bool IsLetter(char32_t c)
{
    const int category = QChar::category(c);
    return category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
}

// The letters the check counts: no blanks, controls or invisible marks.
bool Counted(char32_t c)
{
    const int category = QChar::category(c);
    return !QChar::isSpace(c) && category != QChar::Other_Control && category != QChar::Other_Format;
}

// Whether a text read back holds a letter, however its accents are composed: poppler composes a
// letter and its accent where they are one letter of the basic plane.
bool ReadsBack(const QString& text, char32_t c, QString::NormalizationForm form)
{
    return text.normalized(form).contains(Of(c).normalized(form));
}

// What Qt's PDF writer cannot read back: it names a glyph by the letters of the basic plane the
// face's character map gives it, so neither letters beyond that plane, nor the forms a joining
// script takes, nor the variations of a letter read back from its documents.
bool QtWriterNames(char32_t c)
{
    return c < 0x10000 && QChar::joiningType(c) == QChar::Joining_None && !(c >= 0xFE00 && c <= 0xFE0F);
}

// A value of a block's letters as a user would store it: three of its letters (its first, one from
// its middle and its last; signs and digits where it has too few letters), with the first of its
// marks on the first of them. A block of marks alone puts them on a Latin letter; a block the font
// engine knows no letters of gives its first code points.
QString ValueOf(const UnicodeBlock& block)
{
    std::vector<char32_t> letters, others, marks;
    for (char32_t c = block.first; c <= block.last; ++c) {
        const int category = QChar::category(c);
        if (category == QChar::Other_Surrogate || QChar::isNonCharacter(c) || category == QChar::Other_NotAssigned)
            continue;
        (IsLetter(c) ? letters : IsMark(c) ? marks : others).push_back(c);
    }
    std::vector<char32_t>& from = letters.size() >= 3 || others.empty() ? letters : others;
    std::vector<char32_t> bases;
    if (!from.empty())
        bases = {from.front(), from[from.size() / 2], from.back()};
    QString value;
    for (size_t i = 0; i < bases.size(); ++i) {
        value += Of(bases[i]);
        if (i == 0 && !marks.empty())
            value += Of(marks.front());
    }
    if (bases.empty() && !marks.empty())
        value = QStringLiteral("o") + Of(marks.front()) + QStringLiteral("a") + Of(marks.back());
    if (value.isEmpty() && block.first != 0xD800 && block.first != 0xDB80 && block.first != 0xDC00)
        for (char32_t c = block.first; c < block.first + 3; ++c)
            value += Of(c);
    return value;
}

// What is written: a value of each block (the surrogates' blocks hold none), then names as users
// type them.
struct Sample {
    QString what;
    QString value;
};
std::vector<Sample> Samples()
{
    std::vector<Sample> out;
    for (const UnicodeBlock& block : kUnicodeBlocks)
        if (const QString value = ValueOf(block); !value.isEmpty())
            out.push_back({QString::fromLatin1(block.name), value});
    const Sample names[] = {{QStringLiteral("a Devanagari name"), QString::fromUtf8("कमल")},
                            {QStringLiteral("a Tamil name"), QString::fromUtf8("முருகன் Pillai")},
                            {QStringLiteral("a Bengali name"), QString::fromUtf8("রবীন্দ্রনাথ")},
                            {QStringLiteral("a Khmer name"), QString::fromUtf8("សុខា")},
                            {QStringLiteral("a Korean name"), QString::fromUtf8("김철수")},
                            {QStringLiteral("a Thai name"), QString::fromUtf8("สมชาย")}};
    out.insert(out.end(), std::begin(names), std::end(names));
    return out;
}

QString Hex(const QString& text)
{
    QStringList out;
    for (char32_t c : text.toUcs4())
        out << QString::number(c, 16).toUpper();
    return out.join(QLatin1Char(','));
}

QString FromHex(const QString& hex)
{
    QString out;
    for (const QString& c : hex.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out += Of(char32_t(c.toUInt(nullptr, 16)));
    return out;
}

void Say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The process that writes: each sample from the given one on, alone, telling its start, the
// letters the check names and its end; or the given samples together, one a page, into a document
// of each writer.
void WriteSamples(const QString& folder)
{
    const std::vector<Sample> samples = Samples();
    const Template direct = ParseTemplate(LettersTemplate(false), QString(), QStringLiteral("letters.rpt"));
    const Template qt = ParseTemplate(LettersTemplate(true), QString(), QStringLiteral("letters.rpt"));
    if (qEnvironmentVariableIsSet("FILARION_LETTERS_TOGETHER")) {
        QStringList values;
        for (const QString& index : qEnvironmentVariable("FILARION_LETTERS_TOGETHER").split(QLatin1Char(',')))
            values << samples.at(index.toUInt()).value;
        for (const auto& [name, tmpl] : {std::pair{"direct", &direct}, std::pair{"qt", &qt}}) {
            QFile file(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".pdf"));
            const QByteArray pdf = PdfDocument(LettersLayout(*tmpl, values));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
            Say(QByteArray("written ") + name + (pdf.contains("/Producer") ? " by qt" : " by the program"));
        }
        return;
    }
    for (size_t i = qEnvironmentVariableIntValue("FILARION_LETTERS_FROM"); i < samples.size(); ++i) {
        Say("start " + QByteArray::number(qulonglong(i)));
        const QString value = samples[i].value;
        const QString named = LettersNotDrawn(direct, value);
        Say("named " + QByteArray::number(qulonglong(i)) + ' ' + Hex(named).toLatin1());
        const QByteArray programs = PdfDocument(LettersLayout(direct, {value}));
        const QByteArray qts = PdfDocument(LettersLayout(qt, {value}));
        EXPECT_TRUE(programs.startsWith("%PDF") && qts.startsWith("%PDF") && qts.contains("/Producer")) << samples[i].what.toStdString();
        const QImage screen = RenderPageImage(LettersLayout(direct, {value}), 0, 24);
        EXPECT_FALSE(screen.isNull());
        Say("done " + QByteArray::number(qulonglong(i)));
    }
}

struct Child {
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

Child RunChild(const QString& folder, const QString& variable, const QString& value)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FILARION_LETTERS_FOLDER"), folder);
    env.insert(variable, value);
    QProcess self;
    self.setProcessEnvironment(env);
    self.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LettersOfEveryScript.*")});
    EXPECT_TRUE(self.waitForFinished(600000)) << "the process that writes did not end";
    Child out;
    out.exitCode = self.exitStatus() == QProcess::NormalExit ? self.exitCode() : -1;
    out.lines = QString::fromUtf8(self.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Where the process ended: the start of the sanitizers' report, or the end of what it wrote.
    const QString errors = QString::fromUtf8(self.readAllStandardError());
    const qsizetype report = errors.lastIndexOf(QStringLiteral("==ERROR"));
    out.errors = report >= 0 ? errors.mid(report, 2500) : errors.right(2500);
    return out;
}

TEST(LettersOfEveryScript, EachLetterIsNamedOrReadsBackAndNoneEndsTheProgram)
{
    if (qEnvironmentVariableIsSet("FILARION_LETTERS_FOLDER")) {
        WriteSamples(qEnvironmentVariable("FILARION_LETTERS_FOLDER"));
        return;
    }
    ProgramFolder folder(false);
    const std::vector<Sample> samples = Samples();
    ASSERT_GT(samples.size(), 300u);
    std::map<size_t, QString> named;   // by sample, for each one written to its end
    for (size_t from = 0; from < samples.size();) {
        const Child child = RunChild(folder.path(), QStringLiteral("FILARION_LETTERS_FROM"), QString::number(from));
        long started = -1;
        for (const QString& line : child.lines) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() < 2)
                continue;
            const size_t i = parts[1].toUInt();
            if (parts[0] == QLatin1String("start"))
                started = long(i);
            else if (parts[0] == QLatin1String("named"))
                named[i] = FromHex(parts.value(2));
            else if (parts[0] == QLatin1String("done"))
                started = -1;
        }
        if (started < 0) {
            EXPECT_EQ(child.exitCode, 0) << child.lines.join(QLatin1Char('\n')).toStdString() << child.errors.toStdString();
            break;
        }
        ADD_FAILURE() << "writing " << samples[size_t(started)].what.toStdString() << " \"" << samples[size_t(started)].value.toStdString()
                      << "\" ended the process:\n" << child.errors.toStdString();
        named.erase(size_t(started));
        from = size_t(started) + 1;
    }

    // The samples written to their end, one a page of a document of each writer.
    QStringList together;
    std::vector<size_t> pages;
    for (size_t i = 0; i < samples.size(); ++i)
        if (named.count(i)) {
            together << QString::number(i);
            pages.push_back(i);
        }
    const Child child = RunChild(folder.path(), QStringLiteral("FILARION_LETTERS_TOGETHER"), together.join(QLatin1Char(',')));
    ASSERT_EQ(child.exitCode, 0) << "the samples together ended the process:\n" << child.errors.toStdString();
    // Each writer wrote its document: the program's own writer draws every face the tests install.
    EXPECT_TRUE(child.lines.contains(QStringLiteral("written direct by the program"))) << child.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(child.lines.contains(QStringLiteral("written qt by qt"))) << child.lines.join(QLatin1Char('\n')).toStdString();
    for (const char* writer : {"direct", "qt"}) {
        SCOPED_TRACE(writer);
        const QStringList texts = testing_support::PdfRawText(folder.file(QLatin1String(writer) + QStringLiteral(".pdf"))).split(QLatin1Char('\f'));
        ASSERT_GE(texts.size(), qsizetype(pages.size()));
        for (size_t p = 0; p < pages.size(); ++p) {
            const Sample& sample = samples[pages[p]];
            const QString& text = texts[qsizetype(p)];
            const QString& missing = named[pages[p]];
            SCOPED_TRACE(sample.what.toStdString() + " \"" + sample.value.toStdString() + "\" read back as \"" + text.trimmed().toStdString()
                         + "\", named \"" + missing.toStdString() + "\"");
            EXPECT_TRUE(text.contains(QStringLiteral("Name of employee")));
            const bool qtWriter = QLatin1String(writer) == QLatin1String("qt");
            // Qt's writer names a glyph by the character map, which gives letters of compatibility
            // as their plain letters.
            const QString::NormalizationForm form = qtWriter ? QString::NormalizationForm_KD : QString::NormalizationForm_D;
            // A mark on a letter that is named may go with it, or stand as an invisible glyph.
            bool onNamed = false;
            for (char32_t c : sample.value.toUcs4()) {
                if (IsMark(c) && onNamed)
                    continue;
                const bool named = missing.contains(Of(c));
                onNamed = named;
                if (!Counted(c))
                    continue;
                const std::string letter = "U+" + QString::number(c, 16).toUpper().toStdString();
                if (named) {
                    EXPECT_FALSE(text.contains(Of(c))) << letter << " is named and reads back";
                } else if (!qtWriter || QtWriterNames(c)) {
                    EXPECT_TRUE(ReadsBack(text, c, form)) << letter << " is not named and does not read back";
                }
            }
        }
    }
}

} // namespace
