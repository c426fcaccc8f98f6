// Start-up table upkeep: brings a database made by an earlier build to the shape this build
// expects. Every routine tests before it changes anything, so running it again changes nothing.
// The two that change table layouts do so in one transaction: a failure half-way leaves the table
// as it was, and the next start tries again.
#include "shell/Globals.h"
#include "data/Services.h"
#include "data/CountryList.h"
#include "data/DBObj.h"
#include "data/TextRoutines.h"
#include "data/ValueRules.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Events.h"
#include <QCoreApplication>
#include <QSet>

namespace {

const db::FieldDef* FindField(const db::TableDef& td, const QString& name)
{
    for (const auto& f : td.fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

db::FieldDef SwitchColumn(const QString& name)
{
    db::FieldDef f;
    f.name = name;
    f.type = db::FieldType::Text;
    f.size = 2;
    f.required = false;
    f.allowZeroLength = true;
    f.defaultValue = QStringLiteral("'-1'");
    return f;
}

} // namespace

void UpgradeTempPayeeErrNotes()
{
    db::Database* h = gDatabase().GetDBHandle();
    if (!h)
        return;
    try {
        const db::TableDef td = h->GetTableDef(QStringLiteral("TempPayeeErr"));
        const db::FieldDef* notes = FindField(td, QStringLiteral("Notes"));
        const db::FieldDef* notes1 = FindField(td, QStringLiteral("Notes1"));
        const db::FieldDef* notes2 = FindField(td, QStringLiteral("Notes2"));
        // The final shape: the 75-character Notes beside the former column kept as Notes2.
        if (notes && notes2 && !notes1 && notes->type == db::FieldType::Text && notes->size == 75)
            return;
        // The messages: in Notes, or in Notes1 where an interrupted rename left them.
        const db::FieldDef* messages = notes1 ? notes1 : notes;
        if (!messages)
            return;

        // The table is made again in its final shape in one transaction: the former column keeps
        // its place and definition as Notes2, the new Notes follows at the end with every message.
        auto quote = [](const QString& n) { return QLatin1Char('"') + QString(n).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); };
        db::TableLayout layout;
        layout.name = QStringLiteral("_rebuild_TempPayeeErr");
        QStringList into, from;
        for (const db::FieldDef& f : td.fields) {
            if (&f == messages) {
                db::FieldDef kept = f;
                kept.name = QStringLiteral("Notes2");
                layout.fields.push_back(kept);
            } else if (&f == notes || &f == notes1 || &f == notes2) {
                continue;
            } else {
                layout.fields.push_back(f);
            }
            into << quote(layout.fields.back().name);
            from << quote(f.name);
        }
        db::FieldDef wide;
        wide.name = QStringLiteral("Notes");
        wide.type = db::FieldType::Text;
        wide.size = 75;
        wide.allowZeroLength = true;
        wide.defaultValue = QStringLiteral("''");
        layout.fields.push_back(wide);
        into << quote(wide.name);
        // A message longer than the new column keeps its full text in Notes2.
        from << QStringLiteral("substr(%1, 1, 75)").arg(quote(messages->name));

        QStringList indexes;
        {
            auto ix = h->OpenRecordset(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
                                       {db::Value(td.name)}, db::dbOpenSnapshot);
            for (; !ix->Eof(); ix->MoveNext())
                indexes << ix->Fields(0).toString();
        }
        db::Transaction tr(h);
        h->Execute(layout.createStatements().first());
        h->Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                       .arg(quote(layout.name), into.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")), quote(td.name)));
        h->Execute(QStringLiteral("DROP TABLE %1").arg(quote(td.name)));
        h->Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quote(layout.name), quote(td.name)));
        for (const QString& sql : indexes)
            h->Execute(sql);
        tr.Commit();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("UpgradeTempPayeeErrNotes"), e);
        // A missing table or a refused change: nothing changed; the next activation tries again.
    }
}

void RebuildCountryList()
{
    DBObj& d = gDatabase();
    RecordsetPtr snap;
    if (d.OpenSnap(snap, QStringLiteral("SELECT CountryName FROM SSA_Country  WHERE CountryName = 'UNITED STATES';"))) {
        const bool present = !snap->Eof();
        d.CloseSnap(snap);
        if (present)
            return;
    }
    ui::DoEvents();
    db::Database* h = d.GetDBHandle();
    // One transaction keeps the 243 statements from syncing the file one by one.
    db::Transaction work(h);
    d.Execute(QStringLiteral("DELETE FROM SSA_Country;"), QStringLiteral("Clear Country List"));
    ui::DoEvents();
    for (const CountryRow& c : CountryList()) {
        d.Execute(QStringLiteral("INSERT INTO SSA_Country (CountryName, CountryCode, IDNumber) VALUES ('%1', '%2', '%3');")
                      .arg(QString::fromUtf8(c.name), QString::fromUtf8(c.code), QString::fromUtf8(c.idNumber)),
                  QStringLiteral("Fillup Country"));
    }
    d.Execute(QStringLiteral("UPDATE SSA_Country SET COUNTRYNAME = 'COTE D\"IVOIRE' WHERE IDNumber = '053';"),
              QStringLiteral("Fillup Country"));
    work.Commit();
}

namespace {

// Who a stored country belongs to, for the error log: the company's or the employee's name and
// number, as the lists show them.
QStringList HoldersOf(const QString& table, const QString& code, const QString& name)
{
    const bool company = table == QLatin1String("COMPANY");
    const QString sql = company ? QStringLiteral("SELECT COMPANYID, NAME FROM COMPANY ")
                                : QStringLiteral("SELECT COMPANYID, PERSID, LNAME, FNAME FROM PERSON ");
    QStringList who;
    RecordsetPtr rs;
    if (!gDatabase().OpenSnap(rs, sql + QStringLiteral("WHERE COUNTRYCODE = ? COLLATE BINARY AND COUNTRYNAME = ? COLLATE BINARY"),
                              {db::Value(code), db::Value(name)}))
        return who;
    for (; !rs->Eof(); rs->MoveNext()) {
        auto text = [&](int i) { return QuoteToApostrophe(QString() + rs->Fields(i).toString()); };
        if (company)
            who << QStringLiteral("the company %1 (company %2)").arg(text(1), text(0));
        else
            who << QStringLiteral("the employee %1, %2 (employee %3 of company %4)").arg(text(2), text(3), text(1), text(0));
    }
    gDatabase().CloseSnap(rs);
    return who;
}

// A country the reader cannot read stays as it is stored, for the user to mend; the error log
// names whose it is, once a run.
void LogUnreadCountry(const QString& table, const QString& code, const QString& name, const QString& reason)
{
    static QSet<QString> told;
    for (const QString& who : HoldersOf(table, code, name)) {
        const QString line = QStringLiteral("The country of %1 is kept as stored (code \"%2\", name \"%3\"): %4")
                                 .arg(who, code, QuoteToApostrophe(name), reason);
        if (told.contains(line))
            continue;
        told.insert(line);
        WriteErrorLog(false, line);
    }
}

} // namespace

void FixCountryCodes()
{
    DBObj& d = gDatabase();
    const QString label = QStringLiteral("UpdateUSA");
    db::Transaction work(d.GetDBHandle());
    for (const char* table : {"COMPANY", "PERSON"}) {
        const QString t = QString::fromLatin1(table);
        d.Execute(QStringLiteral("UPDATE %1 SET COUNTRYCODE = '' WHERE COUNTRYCODE IS NULL;").arg(t), label);
        d.Execute(QStringLiteral("UPDATE %1 SET COUNTRYNAME = '' WHERE COUNTRYNAME IS NULL;").arg(t), label);
        // Each country as stored, read by the one country reader: a country it reads gets the list's
        // code and name (no code and no name is the United States; a name of the list without its
        // code, as older roll-overs brought "CANADA", is that country; "ca" is "CA"). A code the
        // reader reads as another code ("UK" as "GB") means that country wherever it is read, and is
        // not rewritten; a country it cannot read stays exactly as stored.
        struct Change {
            QString code, name, toCode, toName;
        };
        std::vector<Change> changes;
        std::vector<std::pair<QString, QString>> unread;
        std::vector<QString> reasons;
        RecordsetPtr pairs;
        if (!d.OpenSnap(pairs, QStringLiteral("SELECT DISTINCT COUNTRYCODE COLLATE BINARY, COUNTRYNAME COLLATE BINARY FROM %1").arg(t)))
            continue;
        for (; !pairs->Eof(); pairs->MoveNext()) {
            const QString code = QString() + pairs->Fields(0).toString();
            const QString name = QString() + pairs->Fields(1).toString();
            const CountryReading c = ReadCountry(code, QuoteToApostrophe(name));
            if (!c.taken) {
                unread.emplace_back(code, name);
                reasons.push_back(c.reason);
                continue;
            }
            const QString given = TrimWhiteSpace(code).toUpper();
            if (!given.isEmpty() && given != c.code)
                continue;
            const QString toName = ApostropheToQuote(c.name);
            if (code != c.code || name != toName)
                changes.push_back({code, name, c.code, toName});
        }
        d.CloseSnap(pairs);
        for (const Change& c : changes)
            d.Run(QStringLiteral("UPDATE %1 SET COUNTRYCODE = ?, COUNTRYNAME = ? WHERE COUNTRYCODE = ? COLLATE BINARY AND COUNTRYNAME = ? COLLATE BINARY")
                      .arg(t),
                  {c.toCode, c.toName, c.code, c.name}, label);
        for (size_t i = 0; i < unread.size(); ++i)
            LogUnreadCountry(t, unread[i].first, unread[i].second, reasons[i]);
    }
    work.Commit();
}

void FixPrintedYear()
{
    DBObj& d = gDatabase();
    for (const char* form : {"1095B", "1095C"}) {
        const QString f = QString::fromLatin1(form);
        const QString label = QStringLiteral("setPrinted ") + f;
        // Only a form stored before it had a print mark (no mark at all) is given one. An empty mark
        // is the print screen's own: a 1095-C printed as the employee's copy keeps it empty, so
        // that only forms whose IRS copy was printed wait for a transmittal.
        d.Execute(QStringLiteral("UPDATE [%1] SET YEAR = '94' WHERE YEAR IS NULL AND PRINTED <> 0;").arg(f), label);
        d.Execute(QStringLiteral("UPDATE [%1] SET YEAR = '' WHERE YEAR IS NULL;").arg(f), label);
        ui::DoEvents();
    }
}

void UpgradeLogFileColumns()
{
    static const char* const kSwitches[] = {"Tutorials", "EfileGuide", "TestPrint", "EfileMsg",
                                            "EfilePromote", "UpdateZipCode", "Efile1094C"};
    DBObj& d = gDatabase();
    db::Database* h = d.GetDBHandle();
    if (!h)
        return;
    try {
        const QString t = QStringLiteral("LogFile");
        h->GetTableDef(t); // a missing table ends the upkeep here
        db::Transaction tr(h);
        QStringList missing;
        for (const char* s : kSwitches) {
            const QString name = QString::fromLatin1(s);
            if (FindField(h->GetTableDef(t), name))
                continue;
            h->AddColumn(t, SwitchColumn(name));
            // The default is for rows inserted later: a row that exists now reads the new switch as empty.
            h->Execute(QStringLiteral("UPDATE LogFile SET %1 = NULL;").arg(name));
            missing << name;
        }
        ui::DoEvents();
        const QString label = QStringLiteral("InsertRec");
        // Every reader takes the first row, so there must be one: a new row takes the defaults.
        if (h->Scalar(QStringLiteral("SELECT COUNT(*) FROM LogFile;")).toLongLong() == 0) {
            if (d.Execute(QStringLiteral("INSERT INTO LogFile (ComputerName) VALUES ('SINGLE');"), label) != 0)
                return; // rolled back: the next start tries again
        }
        auto was = [&](const char* n) { return missing.contains(QString::fromLatin1(n)); };
        if (was("TestPrint"))
            d.Execute(QStringLiteral("UPDATE LOGFILE SET TESTPRINT = -1;"), label);
        if (was("EfileMsg") || was("EfilePromote"))
            d.Execute(QStringLiteral("UPDATE LOGFILE SET EfileMsg = -1;"), label);
        if (was("EfilePromote"))
            d.Execute(QStringLiteral("UPDATE LOGFILE SET EfilePromote = -1;"), label);
        if (was("UpdateZipCode"))
            d.Execute(QStringLiteral("UPDATE LOGFILE SET CheckAddress = '0';"), label);
        if (was("Efile1094C"))
            d.Execute(QStringLiteral("UPDATE LOGFILE SET Efile1094C = -1;"), label);
        tr.Commit();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("UpgradeLogFileColumns"), e);
    }
    ui::DoEvents();
}

void UpdateDeadlineTexts()
{
    DBObj& d = gDatabase();
    const QString label = QStringLiteral("Fillup Deadlines");
    d.Execute(QStringLiteral("UPDATE ACA_Deadlines SET Due_Date = 'March 31' WHERE FormType = '1095-B';"), label);
    d.Execute(QStringLiteral("UPDATE ACA_Deadlines SET Due_Date = 'March 31' WHERE FormType = '1095-C';"), label);
    d.Execute(QStringLiteral("UPDATE ACA_Deadlines SET Due_Date = 'May 31  (Paper filing)' WHERE Due_Date = 'February 29  (Paper filing)';"),
              label);
    d.Execute(QStringLiteral("UPDATE ACA_Deadlines SET Due_Date = 'June 30  (Electronic filing)' WHERE Due_Date = 'March 31  (Electronic filing)';"),
              label);
}
