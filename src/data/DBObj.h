// The one database object through which every statement and query of the program runs: it holds
// the open connection to the program database, runs action statements with a failure log
// (table SQLErrors), opens record sets and carries the table creators.
#pragma once
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include <QString>
#include <memory>
#include <vector>

using RecordsetPtr = std::unique_ptr<db::Recordset>;

class DBObj {
public:
    DBObj();
    ~DBObj();
    DBObj(const DBObj&) = delete;
    DBObj& operator=(const DBObj&) = delete;

    bool CreateID();
    // The query definition made, or an empty text when none was made: a name already in use
    // removes the old definition, so that the next call with that name creates it.
    QString CreateQD(const QString& strName, const QString& strSQL);
    // Removes a query definition (throws db::Error when there is none) and returns the last one
    // CreateQD made.
    QString DeleteQD(const QString& strName);
    // The file OpenDB opens; refused with a message while the database is open.
    void DatabaseName(const QString& NewDBName);
    bool CreateTempW3();
    bool CreateTempW3C();
    bool CreateTemp1096();
    bool CreatePrintW2();
    bool CreateEINList();
    bool CreateNOXML();
    bool OpenDB();
    db::Database* GetDBHandle() const { return db_.get(); }
    void CloseDB();
    // 0 on success; -1 on failure, which is then logged in SQLErrors under strFrom. A change that
    // the file cannot take (IsReadOnly, or a file beside it that can no longer be written) is told
    // to the user instead, once in the action.
    short Execute(const QString& strSQL, const QString& strFrom);
    // One statement with '?' placeholders bound to values. A refusal is written to the error log
    // under strFrom and its text given back in error; the caller shows it and stops its work. A
    // change the file cannot take gives back the sentence that says so, unlogged (told here when
    // there is no error to give it back in).
    bool Run(const QString& strSQL, const std::vector<db::Value>& params, const QString& strFrom,
             QString* error = nullptr);
    bool OpenDyn(RecordsetPtr& Dyn, const QString& strSQL);
    bool CloseDyn(RecordsetPtr& Dyn);
    bool OpenSnap(RecordsetPtr& snap, const QString& strSQL);
    // The same with '?' placeholders bound to values.
    bool OpenSnap(RecordsetPtr& snap, const QString& strSQL, const std::vector<db::Value>& params);
    bool CloseSnap(RecordsetPtr& snap);
    short GetNumberOfRowsAffected() const;
    bool CloseRecordSet(RecordsetPtr& recs);
    bool OpenRecordSet(RecordsetPtr& recs, const QString& strSQL, short iSetType = db::dbOpenDynaset);
    QString GetDBName() const { return name_; }
    QString GetConnect() const { return connect_; }
    // Exact letter case.
    bool TableExists(const QString& strName);
    // 0 on success, else the engine's error number; nothing is logged or shown.
    short Exec(const QString& strSQL);
    bool CreateStateID();
    bool CreateEfileAccount();  // false, quietly, when the table exists
    bool CreateEfileLog();
    bool CreateIRSPostal();
    // The transfer-table creators answer false without a word when the table is not made (it
    // exists already, or no database is open); the record-table creators below throw db::Error.
    bool CreateIRS1095B();
    bool CreateIRS1095B2();
    bool CreateIRS1095C();
    bool CreateIRS1095C2();
    bool CreateIRS1094C();
    bool CreateIRSA();
    bool CreateEfileIRSA();
    bool CreateIRSC();
    bool CreateEfileIRSC();
    bool CreateIRSF();
    bool CreateEfileIRSF();
    bool CreateIRSK();
    bool CreateEfileIRSK();
    bool CreateIRST();
    bool CreateEfileIRST();

    // Counters of the members' own opens minus closes.
    short DynCount() const { return dynCount_; }
    short SnapCount() const { return snapCount_; }
    short RecordSetCount() const { return recCount_; }
    bool IsOpen() const { return open_ == -1; }

    // The open database can only be read: the engine cannot write the file, its log, the log's
    // index, its journal or its folder (db::Database::WriteBlocker), so the file was opened as it
    // lies. Its work tables (the lists' and the prints' scratch rows) are then kept in memory, so
    // that every list and print reads as it does from a writable file; every other change is
    // refused, and the user told.
    bool IsReadOnly() const;
    // What cannot be written, as the open found it: the file, a file beside it or its folder.
    QString ReadOnlyCause() const { return readOnlyCause_; }
    // The one check before a change of the user's data: false, with the user told once in the
    // action, when the database can only be read; true otherwise. An action that goes on without
    // saving what it would have marked (a print whose forms cannot be marked printed) gives the
    // sentence to say in place of "this change cannot be saved." as lead.
    bool CanChange(const QString& lead = QString());

private:
    friend struct DBObjTestPeer;
    short HandleDBError(int number, const QString& text);
    void LogSQLError(int number, const QString& text, const QString& procedure, const QString& strSQL,
                     const QString& strFrom);
    bool CreateSQLErrors();
    bool AppendTable(const db::TableLayout& layout);
    bool AppendTableQuietly(const db::TableLayout& layout);
    // What cannot be written when the engine's refusal `number` comes from a file that cannot be
    // written; the empty text for any other failure. Such a refusal is told once in the action
    // (TellReadOnly), never written to the failure log, which could not take it either.
    QString ReadOnlyRefusal(int number);
    void TellReadOnly(const QString& cause, const QString& lead = QString());
    void KeepWorkTablesInMemory();
    bool OpenSet(RecordsetPtr& rs, const QString& strSQL, int type, const std::vector<db::Value>* params,
                 const char* notOpenMessage, short& counter);

    std::unique_ptr<db::Database> db_;
    short open_ = 0;
    QString name_;
    short dynCount_ = 0;
    short snapCount_ = 0;
    short recCount_ = 0;
    QString connect_;
    QString lastQueryDef_;
    QString readOnlyCause_;
    unsigned toldInAction_ = 0;
    bool told_ = false;
};

// The sentence that tells the user a change cannot be saved in the read-only database at path,
// naming what cannot be written (cause: the file, a file beside it or its folder).
// lead, when given, replaces "this change cannot be saved.".
QString ReadOnlyChangeText(const QString& path, const QString& cause, const QString& lead = QString());
// The sentence that names what makes the database at path read-only, empty when it is the file itself.
QString ReadOnlyCauseText(const QString& path, const QString& cause);
// What the user can do about it: make the file, that file or the folder writable and start again.
QString ReadOnlyRemedyText(const QString& path, const QString& cause);

// The one instance, created on first use; it closes the database when the program ends.
DBObj& gDatabase();

// Path of the open database file (also set by the open dialog) and the handle taken at that open.
extern QString gDatabasePath;
extern db::Database* gDaoDatabase;

// The program database's password.
inline constexpr const char* kDatabasePassword = "mzq7308";

// Opens w2015.mdb in the program folder, creating the delivered database first when the folder
// has none. The argument is not used.
bool OpenProgramDatabase(const QString& path = QString());

// Run after a successful open: the main window's open-database look, which the main window installs
// while it is loaded (null removes it).
void SetProgramDatabaseOpenedHandler(void (*handler)());
