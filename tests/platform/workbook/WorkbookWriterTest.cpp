// The workbook writer as the upload workbook and the templates use it: the same bytes in every
// locale, and a disk that fills named as such.
#include "platform/os/System.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/FaultyFiles.h"
#include "support/ZipEntries.h"
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// What the upload workbook and the import templates hold: widths, a number with decimals in a
// format of its own and in General, text and the sheet's default margins.
std::map<std::string, QByteArray> Written(const QString& path, bool streaming)
{
    {
        wb::WorkbookWriter out(path, streaming);
        const int sheet = out.AddSheet("1095-C");
        out.WriteHeader(sheet, 1, {"First Name", "Amount"});
        out.SetColumnWidth(sheet, 1, 2, 9.140625);
        out.WriteString(sheet, 2, 1, "Ann");
        out.WriteNumber(sheet, 2, 2, 1234.5, "0.00");
        out.WriteNumber(sheet, 3, 2, 0.25);
        QString error;
        EXPECT_TRUE(out.Close(&error)) << error.toStdString();
    }
    auto entries = testing_support::ZipEntries(path);
    entries.erase("docProps/core.xml");   // the time it was written
    return entries;
}

} // namespace

// The writer prints column widths, margins and numbers through the C library, which the
// application object sets from the user's locale; the program's start puts the numbers back to a
// decimal point (os::UseProgramLocale), for a strict reader refuses "0,7" where it wants "0.7".
TEST(WorkbookWriter, AWorkbookIsTheSameInEveryLocale)
{
    const std::string kept = std::setlocale(LC_ALL, nullptr);
    QTemporaryDir dir;
    for (const bool streaming : {true, false}) {
        SCOPED_TRACE(streaming ? "streamed, as the upload workbook" : "in memory, as a template");
        std::setlocale(LC_ALL, "C");
        const auto plain = Written(dir.filePath("plain.xlsx"), streaming);
        ASSERT_TRUE(plain.count("xl/worksheets/sheet1.xml"));
        ASSERT_TRUE(plain.at("xl/worksheets/sheet1.xml").contains("left=\"0.7\""));
        int tried = 0;
        for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"}) {
            SCOPED_TRACE(locale);
            if (!std::setlocale(LC_ALL, locale))
                continue;
            ++tried;
            os::UseProgramLocale();
            const auto local = Written(dir.filePath(QString::fromLatin1(locale) + ".xlsx"), streaming);
            ASSERT_EQ(local.size(), plain.size());
            for (const auto& [name, bytes] : plain)
                EXPECT_EQ(local.count(name) ? local.at(name) : QByteArray(), bytes) << name;
        }
        std::setlocale(LC_ALL, kept.c_str());
        if (tried == 0)
            GTEST_SKIP() << "no decimal-comma locale on this system (Debian package locales-all)";
    }
}

// A disk that fills while the workbook is written is named as full, not by the zip step that met it.
TEST(WorkbookWriter, AFullDiskIsNamedAsSuch)
{
    QTemporaryDir dir;
    QString refused;
    auto disk = testing_support::TestMount::SmallDisk(dir.path(), 256 * 1024, &refused);
    if (!disk)
        GTEST_SKIP() << refused.toStdString();
    testing_support::FillDisk(dir.path(), 4096);
    const QString path = dir.filePath("1095-C.xlsx");
    wb::WorkbookWriter out(path, true);
    const int sheet = out.AddSheet("1095-C");
    for (int row = 1; row <= 2000; ++row)
        out.WriteString(sheet, row, 1, QStringLiteral("Row %1 of a workbook larger than the room left").arg(row));
    QString error;
    EXPECT_FALSE(out.Close(&error));
    EXPECT_EQ(error, QStringLiteral("The workbook ") + path + QStringLiteral(" could not be written. The disk is full."));
}
