/*
 * Gives each test a program folder and settings of its own and removes them afterwards. SetUp
 * opens no database: OpenDatabase or the program's own start must do so before a helper is used,
 * because the helpers all run their SQL through H(), which dereferences the handle of the shared
 * gDatabase.
 */
#include "ShellTest.h"
#include "shell/Globals.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include "platform/os/Settings.h"

namespace shell_test {

void ShellTest::SetUp()
{
    folder = std::make_unique<testing_support::ProgramFolder>();
    // The per-user settings of the test stay in its folder.
    os::SetSettingsFolder(folder->path() + QStringLiteral("settings"));
    ui::SetPauseScale(0);
}

void ShellTest::TearDown()
{
    // Forms go first, while the database they may use is still open. The boxes are verified after
    // that, so one shown on closing counts too. The folder goes last, because the settings lie in
    // it.
    ui::Forms::UnloadAll();
    ui::DoEvents();
    gDatabase().CloseDB();
    dialogs.VerifyAndClear();
    os::SetSettingsFolder(QString());
    folder.reset();
}

void ShellTest::OpenDatabase()
{
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_TRUE(OpenProgramDatabase());
    ASSERT_TRUE(gDatabase().IsOpen());
}

void ShellTest::Sql(const QString& sql) { H().Execute(sql); }

void ShellTest::Sql(const QString& sql, const std::vector<db::Value>& params) { H().Execute(sql, params); }

QString ShellTest::Text(const QString& sql) { return H().Scalar(sql).toString(); }

long long ShellTest::Count(const QString& table)
{
    // The brackets admit names such as 1095C, which starts with a digit.
    return H().Scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toLongLong();
}

QStringList ShellTest::Columns(const QString& table)
{
    QStringList out;
    for (const db::FieldDef& f : H().GetTableDef(table).fields)
        out << f.name;
    return out;
}

QString ShellTest::Dump()
{
    QString out;
    // The fixed order here, and by rowid below, lets dumps of an unchanged database compare equal
    // as text.
    auto schema = H().OpenRecordset(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"),
                                    std::vector<db::Value>{}, db::dbOpenSnapshot);
    for (; !schema->Eof(); schema->MoveNext())
        out += schema->Fields(0).toString() + QLatin1Char(' ') + schema->Fields(1).toString() + QLatin1Char(' ')
               + schema->Fields(2).toString() + QLatin1Char('\n');
    for (const db::TableDef& td : H().TableDefs()) {
        out += QStringLiteral("== %1 (%2)\n").arg(td.name).arg(td.attributes);
        auto rows = H().OpenRecordset(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(td.name),
                                      std::vector<db::Value>{}, db::dbOpenSnapshot);
        for (; !rows->Eof(); rows->MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rows->FieldCount(); ++i) {
                const db::Value v = rows->Fields(i).value();
                // Null is spelled out because empty text would otherwise look the same in the row.
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out += cells.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace shell_test
