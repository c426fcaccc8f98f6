// What the program benchmarks share: a program folder whose database holds one company with many
// employees, each with a finished 1095-C form (and its continuation page), and a dialogs service
// that answers every box at once (a benchmark has no one to click), telling what it was asked.
#pragma once
#include "data/DBObj.h"
#include "data/DeliveredDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Dialogs.h"
#include "shell/DeliveredTables.h"
// The control kit's headers expect these of the precompiled header the benchmarks do not use.
#include <QMdiSubWindow>
#include <QMenu>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <cstdio>

namespace bench {

constexpr int kCompanyId = 1;

// Lays out a program folder at `folder` (resources and the delivered database) and fills its
// database with the company, `employees` employees and their finished forms, in one unit of work.
inline void MakeBigCompanyFolder(const QString& folder, int employees)
{
    const QString resources = QStringLiteral(FILARION_SOURCE_RESOURCES);
    QDirIterator it(resources, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = QDir(resources).relativeFilePath(p);
        if (it.fileInfo().isDir())
            QDir(folder).mkpath(rel);
        else
            QFile::copy(p, folder + QLatin1Char('/') + rel);
    }
    const QString path = folder + QStringLiteral("/w2015.mdb");
    shell::InstallDeliveredTables();   // as the start does, so that the database holds every table
    CreateDeliveredDatabase(path);
    auto d = db::Database::Open(path, QString::fromLatin1(kDatabasePassword));
    db::Transaction work(*d);
    // A database in daily use: the tutorial switched off, the one-time address update done.
    d->Execute(QStringLiteral("UPDATE LogFile SET Tutorials = '0', UpdateZipCode = '-1'"));
    d->Execute(QStringLiteral("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, NAME2, OFFICECODE, ADDRESS1, CITY, STATE, ZIP, "
                              "TELEPHONE, COUNTRYCODE, COUNTRYNAME) VALUES (?, '20-1234567', '', 'ACME HOLDINGS', '', '0001', "
                              "'1 Main St', 'Albany', 'NY', '12207', '(518) 555-0100', 'US', 'UNITED STATES')"),
               {kCompanyId});
    for (int p = 1; p <= employees; ++p) {
        // SSNs the IRS issues, each once: never area 666 nor serial 0000 (the e-file refuses them).
        const int area = (100 + p % 800) == 666 ? 766 : 100 + p % 800;
        const QString ssn = QStringLiteral("%1-%2-%3").arg(area).arg(10 + p % 89, 2, 10, QLatin1Char('0')).arg(1 + (p - 1) % 9999, 4, 10, QLatin1Char('0'));
        const QString first = QStringLiteral("First%1").arg(p);
        const QString last = QStringLiteral("Last%1").arg((p * 7919) % 100003);
        d->Execute(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN, ADDRESS1, CITY, STATE, ZIP, "
                                  "COUNTRYCODE, COUNTRYNAME, [1095C]) VALUES (?, ?, ?, ?, ?, '', -1, '2 Elm St', 'Albany', 'NY', "
                                  "'12207', 'US', 'UNITED STATES', -1)"),
                   {p, kCompanyId, ssn, first, last});
        d->Execute(QStringLiteral("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, FINISHED, PRINTED, "
                                  "CORRECTED, P_NAME, YEAR) VALUES (?, ?, '1', ?, ?, ?, -1, 0, '', 'ACME HOLDINGS', '')"),
                   {kCompanyId, p, ssn, first, last});
        d->Execute(QStringLiteral("INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (?, ?, '1')"), {kCompanyId, p});
    }
    if (!work.Commit())
        throw db::Error(db::errReserved, QStringLiteral("the company could not be stored: ") + work.Error());
    d->Checkpoint();
}

// Answers every box with its last button (No, Cancel, OK), cancels every file and printer
// choice, and writes each question to stderr, so that a run that asks something says so.
class AnsweringDialogs : public ui::Dialogs {
public:
    int asked = 0;

protected:
    int DoMsgBox(const QString& prompt, int style, const QString& title) override
    {
        tell(title, prompt);
        switch (ui::ButtonsOf(style)) {
        case ui::vbOKCancel: return ui::vbCancel;
        case ui::vbAbortRetryIgnore: return ui::vbIgnore;
        case ui::vbYesNoCancel: return ui::vbCancel;
        case ui::vbYesNo: return ui::vbNo;
        case ui::vbRetryCancel: return ui::vbCancel;
        default: return ui::vbOK;
        }
    }
    int DoMessageBoxEx(const QString& prompt, const QString& title, const QStringList& captions, int, int) override
    {
        tell(title, prompt);
        return static_cast<int>(captions.size());
    }
    QString DoInputBox(const QString& prompt, const QString& title, const QString&) override
    {
        tell(title, prompt);
        return QString();
    }
    QString DoGetOpenFileName(const ui::FileDialogOptions& o) override
    {
        tell(o.title, QStringLiteral("open file"));
        return QString();
    }
    QString DoGetSaveFileName(const ui::FileDialogOptions& o) override
    {
        tell(o.title, QStringLiteral("save file"));
        return QString();
    }
    QString DoChoosePrinter(const ui::PrinterChoice&) override
    {
        tell(QStringLiteral("printer"), QString());
        return QString();
    }
    void DoShowModal(ui::Form&) override { tell(QStringLiteral("modal form"), QString()); }
    void DoPopupMenu(ui::Form&, ui::MenuItem&, int, int) override {}

private:
    void tell(const QString& title, const QString& text)
    {
        ++asked;
        std::fprintf(stderr, "[asked] %s: %s\n", qPrintable(title), qPrintable(text.left(120)));
    }
};

} // namespace bench
