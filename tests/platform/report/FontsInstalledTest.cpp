// A font installed or removed while the program runs is drawn with (or no longer) from the next
// layout on: the check for letters no installed font draws, the program's PDF writer and the
// screen all follow it. The fonts the process sees are those of a font configuration of the
// test's own (one folder holding one face without CJK letters), in a process of its own (this
// test started again), since the font lists of a process are its own.
#include "ReportTestSupport.h"
#include "platform/report/Renderer.h"
#include "platform/report/Template.h"
#include "support/PdfText.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

const char* const kFolderVariable = "FILARION_FONTS_FOLDER";
const QString kLatinFace = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString kCjkFace = QStringLiteral("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf");
const QString kName = QStringLiteral("Lee 李明");

Layout NameLayout(const QString& name)
{
    static const Template tmpl = ParseTemplate(R"json({"format": 1, "description": "Fonts",
  "page": {"size": "Letter", "orientation": "landscape", "margins": [720, 720, 720, 720]},
  "sections": [{"name": "detail", "height": 1200, "items": [
    {"type": "field", "field": "NAME", "x": 0, "y": 400, "w": 12000, "h": 350, "size": 10}]}]})json",
                                               QString(), QStringLiteral("fonts.rpt"));
    auto data = std::make_shared<DataSet>();
    data->columns = QStringList{QStringLiteral("NAME")};
    data->rows.push_back({db::Value(name)});
    return Layout(std::make_shared<Template>(tmpl), data);
}

// What the process's fonts make of the name: the letters the check names, and the text its PDF
// document reads back as.
struct Seen {
    QString named, readBack;
};

Seen SeeName(const QString& folder)
{
    Seen seen;
    seen.named = LettersNotDrawn(NameLayout(kName).tmpl(), kName);
    const QString path = folder + QStringLiteral("/name.pdf");
    QFile file(path);
    const QByteArray pdf = PdfDocument(NameLayout(kName));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size());
    file.close();
    seen.readBack = testing_support::PdfPageText(path, 0);
    EXPECT_FALSE(RenderPageImage(NameLayout(kName), 0, 24).isNull());
    return seen;
}

// The process with the test's fonts: the CJK face copied into its font folder, then taken out.
void InstallAndRemove(const QString& folder)
{
    const QString fonts = folder + QStringLiteral("/fonts");
    EXPECT_FALSE(SeeNewFonts()) << "nothing changed since the process started";
    const Seen before = SeeName(folder);
    EXPECT_EQ(before.named, QStringLiteral("李明"));
    EXPECT_FALSE(SeeNewFonts());
    const int reads = FontsReadCount();

    ASSERT_TRUE(QFile::copy(kCjkFace, fonts + QStringLiteral("/cjk.ttf")));
    EXPECT_TRUE(SeeNewFonts());
    EXPECT_EQ(FontsReadCount(), reads + 1);
    EXPECT_FALSE(SeeNewFonts()) << "read once for one change";
    const Seen installed = SeeName(folder);
    EXPECT_EQ(installed.named, QString());
    EXPECT_EQ(installed.readBack, kName);

    ASSERT_TRUE(QFile::remove(fonts + QStringLiteral("/cjk.ttf")));
    EXPECT_TRUE(SeeNewFonts());
    EXPECT_EQ(SeeName(folder).named, QStringLiteral("李明"));
}

TEST(FontsInstalled, AFontCopiedIntoAFontFolderDrawsFromTheNextLayoutAndOneTakenOutNoLonger)
{
    if (qEnvironmentVariableIsSet(kFolderVariable)) {
        InstallAndRemove(qEnvironmentVariable(kFolderVariable));
        return;
    }
    if (!QFile::exists(kLatinFace) || !QFile::exists(kCjkFace))
        GTEST_SKIP() << "the faces of scripts/deps.sh are not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("fonts")));
    ASSERT_TRUE(QFile::copy(kLatinFace, folder.filePath(QStringLiteral("fonts/latin.ttf"))));
    QFile config(folder.filePath(QStringLiteral("fonts.conf")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                                "  <dir>%1/fonts</dir>\n  <cachedir>%1/cache</cachedir>\n</fontconfig>\n")
                     .arg(folder.path())
                     .toUtf8());
    config.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderVariable), folder.path());
    env.insert(QStringLiteral("FONTCONFIG_FILE"), config.fileName());
    QProcess self;
    self.setProcessEnvironment(env);
    self.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FontsInstalled.*")});
    ASSERT_TRUE(self.waitForFinished(120000)) << "the process with the test's fonts did not end";
    const QString out = QString::fromUtf8(self.readAllStandardOutput()) + QString::fromUtf8(self.readAllStandardError());
    EXPECT_TRUE(self.exitStatus() == QProcess::NormalExit && self.exitCode() == 0) << out.toStdString();
}

} // namespace
