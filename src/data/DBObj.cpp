#include "data/DBObj.h"
#include "data/DataTables.h"
#include "data/DatabaseFile.h"
#include "data/DeliveredDatabase.h"
#include "data/Services.h"
#include "data/TinRoutines.h"
#include "data/TransferTables.h"
#include "data/ValueRules.h"
#include "platform/db/SchemaObjects.h"
#include "platform/os/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QString gDatabasePath;
db::Database* gDaoDatabase = nullptr;

namespace {
void (*gOpenedHandler)() = nullptr;
}

void SetProgramDatabaseOpenedHandler(void (*handler)()) { gOpenedHandler = handler; }

namespace {

// The runtime's error for a call on a handle that holds nothing.
constexpr int kObjectNotSet = 91;

db::Error notSet()
{
    return db::Error(kObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

} // namespace

DBObj& gDatabase()
{
    static DBObj instance;
    return instance;
}

DBObj::DBObj() = default;

DBObj::~DBObj()
{
    try {
        CloseDB();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("DBObj"), e);
    }
}

bool DBObj::CreateID()
{
    return AppendTable(data::IDLayout());
}

QString DBObj::CreateQD(const QString& strName, const QString& strSQL)
{
    if (!db_)
        return QString();
    try {
        db_->CreateQueryDef(strName, strSQL);
        lastQueryDef_ = strName;
        return strName;
    } catch (const db::Error& e) {
        if (e.number() == db::errObjectExists) {
            try {
                db_->DeleteQueryDef(strName);
            } catch (const std::exception& e) {
                LogSkippedFailure(QStringLiteral("DBObj::CreateQD"), e);
            }
        }
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("DBObj::CreateQD"), e);
    }
    return QString();
}

QString DBObj::DeleteQD(const QString& strName)
{
    if (!db_)
        throw notSet();
    db_->DeleteQueryDef(strName);
    return lastQueryDef_;
}

void DBObj::DatabaseName(const QString& NewDBName)
{
    if (open_) {
        ui::MsgBox(QStringLiteral("Application Error: The Database object is already open!"), ui::vbOKOnly);
        return;
    }
    name_ = NewDBName;
}

// Creators that make nothing; they remain for the interface's sake.
bool DBObj::CreateTempW3() { return false; }
bool DBObj::CreateTempW3C() { return false; }
bool DBObj::CreateTemp1096() { return false; }
bool DBObj::CreatePrintW2() { return false; }
bool DBObj::CreateNOXML() { return false; }

bool DBObj::CreateEINList()
{
    return AppendTable(data::EINValidationLayout());
}

bool DBObj::OpenDB()
{
    if (open_)
        return true;
    try {
        std::unique_ptr<db::Database> d = db::Database::Open(name_, QString::fromLatin1(kDatabasePassword));
        // Statements that look a person up by SSN compare by the one rule the code does; an SSN
        // laid out plainly is answered from its bytes.
        db::CreateTextFunction(*d, QStringLiteral("SsnKey"), [](const QString& ssn) { return SsnKey(ssn); },
                               [](const char* text, qsizetype size, char* room) { return PlainSsnKey(text, size, room); });
        // Statements that ask whether a column holds anything a user typed read it as the entry
        // step does: blanks of every kind, tabs and characters that take no room are nothing. A
        // text of ASCII with nothing to trim is answered as it is.
        db::CreateTextFunction(*d, QStringLiteral("EnteredText"), [](const QString& text) { return EnteredText(text); },
                               [](const char* text, qsizetype size, char*) { return EntersAsItIs(text, size) ? db::kQuickSameText : db::kQuickNone; });
        db_ = std::move(d);
        connect_ = QStringLiteral(";pwd=") + QString::fromLatin1(kDatabasePassword);
        open_ = -1;
        told_ = false;
        readOnlyCause_.clear();
        if (db_->IsReadOnly()) {
            readOnlyCause_ = db::Database::WriteBlocker(name_);
            if (readOnlyCause_.isEmpty())
                readOnlyCause_ = name_;
            KeepWorkTablesInMemory();
        }
        return true;
    } catch (const db::Error& e) {
        HandleDBError(e.number(), e.text());
    } catch (const std::exception& e) {
        HandleDBError(kObjectNotSet, QString::fromUtf8(e.what()));
    }
    return false;
}

void DBObj::CloseDB()
{
    if (open_ != -1)
        return;
    if (gDaoDatabase == db_.get())
        gDaoDatabase = nullptr;
    std::unique_ptr<db::Database> d = std::move(db_);
    open_ = 0;
    name_.clear();
    readOnlyCause_.clear();
    d->Close();
}

bool DBObj::IsReadOnly() const { return open_ == -1 && db_ && db_->IsReadOnly(); }

namespace {

const QString kProduct = QStringLiteral("2015 Filarion by Quorvane");

// The tables the program empties and fills again to show or print what is stored: what they hold
// is never the user's data.
const QStringList& WorkTables()
{
    static const QStringList tables = {
        QStringLiteral("RecipientTemp"),  QStringLiteral("TempInfo"),      QStringLiteral("PayeeCntErr"),
        QStringLiteral("Temp1094C"),      QStringLiteral("Temp1094B"),     QStringLiteral("TempPrint1094C"),
        QStringLiteral("TempPrint1094B"), QStringLiteral("Print1095C"),    QStringLiteral("Print1095C2"),
        QStringLiteral("Print1095B"),     QStringLiteral("Print1095B2"),   QStringLiteral("TempPayer"),
    };
    return tables;
}

} // namespace

void DBObj::KeepWorkTablesInMemory()
{
    // A table of the connection's own (temp) goes before the file's table of the same name in
    // every statement, so the lists fill their work tables as they always do; nothing of it
    // reaches a disk.
    try {
        db_->Execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("DBObj::KeepWorkTablesInMemory"), e);
    }
    static const QRegularExpression create(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& table : WorkTables()) {
        try {
            const db::Value sql = db_->Scalar(
                QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {db::Value(table)});
            if (sql.isNull())
                continue;
            QString statement = sql.toString();
            statement.replace(create, QStringLiteral("CREATE TEMP TABLE "));
            db_->Execute(statement);
            // What the table held stays visible, as it would in the file.
            const QString name = QLatin1Char('"') + table + QLatin1Char('"');
            db_->Execute(QStringLiteral("INSERT INTO temp.") + name + QStringLiteral(" SELECT * FROM main.") + name);
        } catch (const std::exception& e) {
            LogSkippedFailure(QStringLiteral("DBObj::KeepWorkTablesInMemory ") + table, e);
        }
    }
}

QString ReadOnlyCauseText(const QString& path, const QString& cause)
{
    if (cause.isEmpty() || cause == path || QFileInfo(cause) == QFileInfo(path) || QFileInfo(path).canonicalFilePath() == cause)
        return QString();
    if (QFileInfo(cause).isDir())
        return QStringLiteral("The folder ") + QDir::toNativeSeparators(cause) + QStringLiteral(" that holds it cannot be written.");
    return QStringLiteral("The file ") + QDir::toNativeSeparators(cause) + QStringLiteral(" beside it cannot be written.");
}

QString ReadOnlyRemedyText(const QString& path, const QString& cause)
{
    const QString what = ReadOnlyCauseText(path, cause).isEmpty() ? QStringLiteral("the file")
                         : QFileInfo(cause).isDir()              ? QStringLiteral("the folder")
                                                                 : QStringLiteral("that file");
    return QStringLiteral("To work with your data, close the program, make ") + what
           + QStringLiteral(" writable, and start the program again.");
}

QString ReadOnlyChangeText(const QString& path, const QString& cause, const QString& lead)
{
    const QString why = ReadOnlyCauseText(path, cause);
    return QStringLiteral("The database ") + path + QStringLiteral(" is read-only: ")
           + (lead.isEmpty() ? QStringLiteral("this change cannot be saved.") : lead)
           + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why) + QStringLiteral("\r\n\r\n")
           + ReadOnlyRemedyText(path, cause);
}

bool DBObj::CanChange(const QString& lead)
{
    if (!IsReadOnly())
        return true;
    TellReadOnly(readOnlyCause_, lead);
    return false;
}

void DBObj::TellReadOnly(const QString& cause, const QString& lead)
{
    // One change of the user's makes many statements: the first refusal of an action is told.
    const unsigned action = ui::UserActionCount();
    if (told_ && toldInAction_ == action)
        return;
    told_ = true;
    toldInAction_ = action;
    // Nothing at the start said so of a file that could be written then: the log keeps it too.
    if (!IsReadOnly())
        WriteErrorLog(false, QStringLiteral("The database ") + name_ + QStringLiteral(" cannot be written: ") + cause);
    ui::MsgBox(ReadOnlyChangeText(name_, cause, lead), ui::vbExclamation, kProduct);
}

QString DBObj::ReadOnlyRefusal(int number)
{
    if (number != db::errReadOnly && number != db::errDiskError && number != db::errInvalidPath)
        return QString();
    if (IsReadOnly())
        return number == db::errReadOnly ? readOnlyCause_ : QString();
    // A file that could be written at the open and no longer can (its log taken by another user
    // meanwhile).
    return name_.isEmpty() ? QString() : db::Database::WriteBlocker(name_);
}

short DBObj::Execute(const QString& strSQL, const QString& strFrom)
{
    int number = 0;
    QString text;
    try {
        if (!db_)
            throw notSet();
        db_->Execute(strSQL);
        return 0;
    } catch (const db::Error& e) {
        number = e.number();
        text = e.text();
    } catch (const std::exception& e) {
        number = kObjectNotSet;
        text = QString::fromUtf8(e.what());
    }
    // The failure log is in the same file, which takes no row either.
    const QString readOnly = ReadOnlyRefusal(number);
    if (!readOnly.isEmpty()) {
        TellReadOnly(readOnly);
        return -1;
    }
    LogSQLError(number, text, QStringLiteral("Execute"), strSQL, strFrom);
    HandleDBError(number, text);
    return -1;
}

bool DBObj::Run(const QString& strSQL, const std::vector<db::Value>& params, const QString& strFrom, QString* error)
{
    QString text;
    try {
        if (!db_)
            throw notSet();
        db_->Execute(strSQL, params);
        return true;
    } catch (const db::Error& e) {
        text = e.text();
        const QString readOnly = ReadOnlyRefusal(e.number());
        if (!readOnly.isEmpty()) {
            // A caller that shows the refusal says it; one that does not has it said here. Either
            // way it is said once in the action, and the error log is spared.
            if (error) {
                *error = ReadOnlyChangeText(name_, readOnly);
                told_ = true;
                toldInAction_ = ui::UserActionCount();
            } else {
                TellReadOnly(readOnly);
            }
            return false;
        }
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    }
    WriteErrorLog(false, strFrom + QStringLiteral(": ") + text + QStringLiteral(" | ") + strSQL);
    if (error)
        *error = text;
    return false;
}

bool DBObj::OpenSet(RecordsetPtr& rs, const QString& strSQL, int type, const std::vector<db::Value>* params,
                    const char* notOpenMessage, short& counter)
{
    if (open_ != -1) {
        ui::MsgBox(QString::fromLatin1(notOpenMessage), ui::vbOKOnly);
        return false;
    }
    if (strSQL.isEmpty())
        return false;
    try {
        RecordsetPtr opened = params ? db_->OpenRecordset(strSQL, *params, type) : db_->OpenRecordset(strSQL, type);
        rs = std::move(opened);
        ++counter;
        return true;
    } catch (const db::Error& e) {
        HandleDBError(e.number(), e.text());
    } catch (const std::exception&) {
    }
    return false;
}

bool DBObj::OpenDyn(RecordsetPtr& Dyn, const QString& strSQL)
{
    return OpenSet(Dyn, strSQL, db::dbOpenDynaset, nullptr,
                   "Trying to open a dynaset when the database is not open!", dynCount_);
}

bool DBObj::CloseDyn(RecordsetPtr& Dyn)
{
    --dynCount_;
    if (!Dyn)
        throw notSet();
    Dyn->Close();
    Dyn.reset();
    return true;
}

bool DBObj::OpenSnap(RecordsetPtr& snap, const QString& strSQL)
{
    return OpenSet(snap, strSQL, db::dbOpenSnapshot, nullptr,
                   "Trying to open a snapshot when the database is not open!", snapCount_);
}

bool DBObj::OpenSnap(RecordsetPtr& snap, const QString& strSQL, const std::vector<db::Value>& params)
{
    return OpenSet(snap, strSQL, db::dbOpenSnapshot, &params,
                   "Trying to open a snapshot when the database is not open!", snapCount_);
}

bool DBObj::CloseSnap(RecordsetPtr& snap)
{
    --snapCount_;
    if (!snap)
        return true;
    try {
        snap->Close();
        snap.reset();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("DBObj::CloseSnap"), e);
    }
    return true;
}

short DBObj::GetNumberOfRowsAffected() const
{
    if (!db_)
        throw notSet();
    return static_cast<short>(db_->RowsAffected());
}

bool DBObj::CloseRecordSet(RecordsetPtr& recs)
{
    if (recCount_ < 0)
        return true;
    --recCount_;
    try {
        if (recs)
            recs->Close();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("DBObj::CloseRecordSet"), e);
    }
    recs.reset();
    return true;
}

bool DBObj::OpenRecordSet(RecordsetPtr& recs, const QString& strSQL, short iSetType)
{
    return OpenSet(recs, strSQL, iSetType, nullptr,
                   "Trying to open a record set when the database is not open!", recCount_);
}

bool DBObj::TableExists(const QString& strName)
{
    if (!db_)
        throw notSet();
    return db_->TableExists(strName);
}

short DBObj::Exec(const QString& strSQL)
{
    try {
        if (!db_)
            throw notSet();
        db_->Execute(strSQL);
        return 0;
    } catch (const db::Error& e) {
        return static_cast<short>(e.number());
    }
}

bool DBObj::CreateStateID() { return AppendTable(data::StateIDLayout()); }

bool DBObj::CreateEfileAccount()
{
    // The e-file notice calls this without looking first; an existing table is left alone quietly.
    try {
        return AppendTable(data::EfileAccountLayout());
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("DBObj::CreateEfileAccount"), e);
        return false;
    }
}

bool DBObj::CreateEfileLog() { return AppendTable(data::EfileLogLayout()); }
bool DBObj::CreateIRSPostal() { return AppendTable(data::IRSPostalLayout()); }
// The transfer-table creators answer false, quietly, when the table cannot be made: the e-file
// screen calls them whenever a form is picked, and the table then exists already.
bool DBObj::AppendTableQuietly(const db::TableLayout& layout)
{
    try {
        return AppendTable(layout);
    } catch (const std::exception&) {
        return false;
    }
}

bool DBObj::CreateIRS1095B() { return AppendTableQuietly(data::IRS1095BLayout()); }
bool DBObj::CreateIRS1095B2() { return AppendTableQuietly(data::IRS1095B2Layout()); }
bool DBObj::CreateIRS1095C() { return AppendTableQuietly(data::IRS1095CLayout()); }
bool DBObj::CreateIRS1095C2() { return AppendTableQuietly(data::IRS1095C2Layout()); }
bool DBObj::CreateIRS1094C() { return AppendTableQuietly(data::IRS1094CLayout()); }
bool DBObj::CreateIRSA() { return AppendTable(data::IRSALayout()); }
bool DBObj::CreateEfileIRSA() { return AppendTable(data::EfileIRSALayout()); }
bool DBObj::CreateIRSC() { return AppendTable(data::IRSCLayout()); }
bool DBObj::CreateEfileIRSC() { return AppendTable(data::EfileIRSCLayout()); }
bool DBObj::CreateIRSF() { return AppendTable(data::IRSFLayout()); }
bool DBObj::CreateEfileIRSF() { return AppendTable(data::EfileIRSFLayout()); }
bool DBObj::CreateIRSK() { return AppendTable(data::IRSKLayout()); }
bool DBObj::CreateEfileIRSK() { return AppendTable(data::EfileIRSKLayout()); }
bool DBObj::CreateIRST() { return AppendTable(data::IRSTLayout()); }
bool DBObj::CreateEfileIRST() { return AppendTable(data::EfileIRSTLayout()); }

short DBObj::HandleDBError(int number, const QString& /*text*/)
{
    if (number == db::errDatabaseExists)
        ui::MsgBox(QStringLiteral("The Database ") + name_ + QStringLiteral(" already exists. Please choose another name."),
                  ui::vbOKOnly);
    else if (number == db::errInvalidOperation)
        ui::MsgBox(QStringLiteral("The Database ") + name_ + QStringLiteral(" reports an invalid operation.  Please investigate"),
                  ui::vbOKOnly);
    return number == 0 ? 0 : -1;
}

void DBObj::LogSQLError(int number, const QString& text, const QString& procedure, const QString& strSQL,
                        const QString& strFrom)
{
    RecordsetPtr snap;
    if (!OpenSnap(snap, QStringLiteral("SELECT MAX(Entry) From SQLErrors")))
        return;
    int n = 0;
    try {
        if (!snap->Eof())
            n = static_cast<int>(snap->Fields(0).value().toLongLong());
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("DBObj::LogSQLError"), e);
    }
    CloseSnap(snap);

    // An updatable set of the log that reads none of its rows: only new rows are added.
    RecordsetPtr dyn;
    if (!OpenDyn(dyn, QStringLiteral("SELECT * FROM SQLERRORS WHERE Entry IS NULL")))
        return;
    Q_UNUSED(text);
    try {
        const QDate today = QDate::currentDate();
        for (int k = 1; 100 * (k - 1) < strSQL.size(); ++k) {
            dyn->AddNew();
            dyn->Fields(QStringLiteral("When")).setValue(db::Value(today));
            dyn->Fields(QStringLiteral("Entry")).setValue(db::Value(n + k));
            dyn->Fields(QStringLiteral("PartOf")).setValue(db::Value(n + 1));
            dyn->Fields(QStringLiteral("Err")).setValue(db::Value(number));
            dyn->Fields(QStringLiteral("Procedure")).setValue(db::Value(procedure));
            // The label column holds 50 characters; a longer label is cut rather than losing the row.
            dyn->Fields(QStringLiteral("CalledFrom")).setValue(db::Value(strFrom.left(50)));
            dyn->Fields(QStringLiteral("SQLNum")).setValue(db::Value(k));
            dyn->Fields(QStringLiteral("strSQL")).setValue(db::Value(strSQL.mid(100 * (k - 1), 100)));
            dyn->Update();
        }
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("DBObj::LogSQLError"), e);
        // A failure of the log itself is not reported; Execute goes on with its own report.
        try {
            dyn->CancelUpdate();
        } catch (const std::exception& e) {
            LogSkippedFailure(QStringLiteral("DBObj::LogSQLError"), e);
        }
    }
    try {
        CloseDyn(dyn);
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("DBObj::LogSQLError"), e);
    }
}

bool DBObj::CreateSQLErrors()
{
    return AppendTable(data::SQLErrorsLayout());
}

bool DBObj::AppendTable(const db::TableLayout& layout)
{
    if (!db_)
        throw notSet();
    db_->CreateTable(layout);
    return true;
}

bool OpenProgramDatabase(const QString& /*path*/)
{
    bool result = true;
    InstallErrorLog();
    UseProgramFolderForCopies();
    try {
        gDatabasePath = AppPath() + QStringLiteral("w2015.mdb");
        // A program folder without its database gets the one the program is delivered with, but
        // never while a copy left by an interrupted compaction or restore may hold the user's data,
        // and never through a link (one that leads nowhere points at a disk that is not there).
        const bool leftover = QFile::exists(AppPath() + QStringLiteral("w20152.mdb"))
                              || QFile::exists(gDatabasePath + QStringLiteral(".before-restore"))
                              || QFile::exists(gDatabasePath + QStringLiteral(".restore"));
        if (os::KindOf(gDatabasePath) == os::PathKind::Missing && !leftover) {
            try {
                CreateDeliveredDatabase(gDatabasePath);
            } catch (const std::exception& e) {
                // The open below fails and says where the database belongs.
                LogSkippedFailure(QStringLiteral("Create the delivered database"), e);
            }
        }
        gDatabase().DatabaseName(gDatabasePath);
        if (gDatabase().OpenDB()) {
            gDaoDatabase = gDatabase().GetDBHandle();
            if (gOpenedHandler)
                gOpenedHandler();
            gAppHelpFile = AppPath() + QStringLiteral("Filarion2015.chm");
        } else {
            result = false;
            // A file that is there is not missing: the user learns what is wrong with it.
            const DatabaseFileCheck check = QFileInfo(gDatabasePath).isFile()
                                                ? CheckDatabaseFile(gDatabasePath, PageCheck::Quick, Reading::AsOpened)
                                                : DatabaseFileCheck{DatabaseFileState::Missing, QString(), QString()};
            if (check.state == DatabaseFileState::Missing || check.IsSound())
                ui::MsgBox(QStringLiteral("Please save the ") + QStringLiteral("ACA")
                               + QStringLiteral(" database (w2015.mdb) in the same directory with the program."),
                           ui::vbInformation);
            else
                // A file this user may not read is named by that cause (whose it is, its mode), not
                // called damaged.
                ui::MsgBox(check.problem, ui::vbCritical, QStringLiteral("2015 Filarion by Quorvane"));
        }
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("OpenProgramDatabase"), e);
    }
    return result;
}
