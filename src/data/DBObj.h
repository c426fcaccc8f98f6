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
    // 0 on success; -1 on failure, which is then logged in SQLErrors under strFrom.
    short Execute(const QString& strSQL, const QString& strFrom);
    // One statement with '?' placeholders bound to values. A refusal is written to the error log
    // under strFrom and its text given back in error; the caller shows it and stops its work.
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

private:
    friend struct DBObjTestPeer;
    short HandleDBError(int number, const QString& text);
    void LogSQLError(int number, const QString& text, const QString& procedure, const QString& strSQL,
                     const QString& strFrom);
    bool CreateSQLErrors();
    bool AppendTable(const db::TableLayout& layout);
    bool AppendTableQuietly(const db::TableLayout& layout);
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
};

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
