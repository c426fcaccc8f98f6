// An employee save copies the employee into his forms: a form that has not gone out takes him whole
// on every save, changed or not; a printed or e-filed form (or one the e-file sent with the outcome
// not known) takes only what the save changed; a form that holds his values already is not written.
#include "EmployeeFixture.h"
#include "support/RowSnapshot.h"

using namespace employee_test;
using testing_support::ChangedColumns;
using testing_support::Click;
using testing_support::SnapshotTables;

namespace {

// The rows the statements of a save write into the form tables, counted by triggers.
void CountFormWrites()
{
    Db().Execute(QStringLiteral("CREATE TEMP TABLE FormWrites (n INTEGER)"));
    Db().Execute(QStringLiteral("INSERT INTO FormWrites VALUES (0)"));
    for (const char* table : {"1095B", "1095B2", "1095C", "1095C2"})
        Db().Execute(QStringLiteral("CREATE TEMP TRIGGER [count_%1] AFTER UPDATE ON main.[%1] BEGIN "
                                    "UPDATE FormWrites SET n = n + 1; END")
                         .arg(QLatin1String(table)));
}

// changed / unchanged save × form not out / printed / e-filed / sent with the outcome not known ×
// the form's values equal to the employee's / other / empty. Two columns tell them apart: the
// city, which the changed save changes, and the last name, which no save changes. The forms of
// another employee, holding other values, are never touched.
TEST_F(EmployeeTest, ASaveCopiesTheEmployeeIntoHisFormsThatHaveNotGoneOutAndWhatItChangedIntoTheOthers)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddPerson(Person{});
    Person other;
    other.pers = 2;
    other.ssn = QStringLiteral("345-67-8901");
    AddPerson(other);
    CountFormWrites();
    enum class Out { No, Printed, Efiled, Sending };
    const struct {
        const char* client;
        Out out;
    } forms[] = {{"1", Out::No}, {"2", Out::Printed}, {"3", Out::Efiled}, {"4", Out::Sending}};
    const struct {
        const char* name;
        QString city, last;   // what the forms hold before the save
    } values[] = {
        {"equal", QStringLiteral("Albany"), QStringLiteral("Doe")},
        {"other", QStringLiteral("Troy"), QStringLiteral("Roe")},
        {"empty", QString(), QString()},
    };
    const QStringList tables{QStringLiteral("1095B"), QStringLiteral("1095B2"), QStringLiteral("1095C"), QStringLiteral("1095C2")};
    for (const bool changed : {false, true})
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(changed ? "changed save, " : "unchanged save, ") + "form values " + v.name);
            for (const char* table : {"1095B", "1095B2", "1095C", "1095C2", "EfileSending"})
                Db().Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
            Db().Execute(QStringLiteral("UPDATE PERSON SET CITY = 'Albany', NAMELIST = SSN || '   ' || LNAME || ', ' || FNAME"));
            for (const auto& form : forms)
                AddFormRows(1, 1, QString::fromLatin1(form.client));
            AddFormRows(1, 2);
            // Every other value of the employee as he holds it.
            for (const char* table : {"1095B", "1095C"}) {
                const QString t = QString::fromLatin1(table);
                Db().Execute(QStringLiteral("UPDATE [%1] SET R_FNAME = 'Ann', R_MNAME = '', R_SUFFIX = '', R_ADDR = '2 Elm St', "
                                            "R_STATE = 'NY', R_POSTALCODE = '12207', R_SSN = '234-56-7890', R_CITY = ?, "
                                            "R_LNAME = ?, EFILE = 'N', PRINTED = 0, YEAR = '' WHERE PERSID = 1")
                                 .arg(t),
                             {v.city, v.last});
                Db().Execute(QStringLiteral("UPDATE [%1] SET PRINTED = -1, YEAR = '94' WHERE PERSID = 1 AND ID_CLIENT = '2'").arg(t));
                Db().Execute(QStringLiteral("UPDATE [%1] SET EFILE = 'Y' WHERE PERSID = 1 AND ID_CLIENT = '3'").arg(t));
                Db().Execute(QStringLiteral("UPDATE [%1] SET R_CITY = 'Troy', R_LNAME = 'Roe' WHERE PERSID = 2").arg(t));
            }
            AddSendingRecords(1, 1, QStringLiteral("4"));
            Db().Execute(QStringLiteral("UPDATE FormWrites SET n = 0"));

            auto expected = SnapshotTables(Db(), tables);
            for (auto& row : expected)
                for (const char* table : {"1095B", "1095C"}) {
                    const QString t = QString::fromLatin1(table) + QLatin1Char('.');
                    if (!row.count(t + QStringLiteral("R_CITY")) || row[t + QStringLiteral("PERSID")] != QLatin1String("1"))
                        continue;
                    const bool out = row[t + QStringLiteral("ID_CLIENT")] != QLatin1String("1");
                    if (changed)
                        row[t + QStringLiteral("R_CITY")] = QStringLiteral("Schenectady");
                    else if (!out)
                        row[t + QStringLiteral("R_CITY")] = QStringLiteral("Albany");
                    if (!out)
                        row[t + QStringLiteral("R_LNAME")] = QStringLiteral("Doe");
                }
            EditFromManager(1, 1, [&](frmEmployees* f) {
                if (changed) {
                    testing_support::Focus(f->txtCity);
                    f->txtCity->SetText(QString());
                    testing_support::Type(f->txtCity, QStringLiteral("Schenectady"));
                    testing_support::Leave(f->txtCity, f->txtPhone);
                }
                Click(f->cmdSave);
            });
            dialogs.VerifyAndClear();
            testing_support::Settle();
            EXPECT_EQ(ChangedColumns(expected, SnapshotTables(Db(), tables)), "");
            if (!changed && QLatin1String(v.name) == QLatin1String("equal")) {
                EXPECT_EQ(Count(QStringLiteral("SELECT n FROM FormWrites")), 0) << "nothing to copy, nothing written";
            }
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM EfileSending WHERE PERSID = 1 AND ID_CLIENT = '4'")), 2);
        }
}

} // namespace
