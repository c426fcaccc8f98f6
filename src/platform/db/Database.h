// The password-protected database file: open, statements, record sets, table and query
// definitions, column changes, compaction and an integrity check, over SQLCipher.
#pragma once
#include "Error.h"
#include "Recordset.h"
#include "TableLayout.h"
#include "Value.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace os {
struct LeftOwnFolder;
}

namespace db {

struct TableDef {
    QString name;
    int attributes = 0;            // 2 marks a system object, 0 an ordinary table
    std::vector<FieldDef> fields;  // in column order
};

class Database {
public:
    // Opens an existing file. A missing file fails with 3024, a file that is not a database
    // or a wrong password with 3031. A file that this process cannot write, or whose mode grants
    // writing to no one, or beside which the engine cannot write (see WriteBlocker), opens for
    // reading only, as OpenReadOnly opens it: IsReadOnly tells.
    static std::unique_ptr<Database> Open(const QString& path, const QString& password);
    // Opens an existing file for reading only: nothing is written to it, so a file on read-only
    // media opens too, whatever its journal mode. A file that cannot be written, or one in a folder
    // that cannot, gets nothing beside it either: it is read as it lies, or, with its log or
    // journal beside it, from a private copy of the two. So is a file with the journal of an
    // interrupted change (rolled back in the copy) or a log without its index. The copy is made in
    // the temporary folder, else in the spare folder (SetSpareCopyFolder); where neither takes
    // it, NoPlaceForCopy names the temporary folder and why.
    static std::unique_ptr<Database> OpenReadOnly(const QString& path, const QString& password);
    // Opens the file as the program's open finds it, changing none of its settings: a file that can
    // be written is opened for writing where it lies, so that the engine rolls back the journal of
    // an interrupted change and reads its log, as it does at every open, without a copy; a file
    // that cannot be written is opened as OpenReadOnly opens it.
    static std::unique_ptr<Database> OpenInPlace(const QString& path, const QString& password);
    // Reads a file as it lies, making nothing beside it and changing nothing of it, whatever its
    // folder and its journal mode (the engine is told the file cannot change); with its log or
    // journal beside it, from a private copy (see OpenReadOnly).
    static std::unique_ptr<Database> OpenWithoutTrace(const QString& path, const QString& password);
    // The folder for private copies where the temporary folder cannot take one (the program
    // folder's own); made when needed and removed once empty. The empty text for none.
    static void SetSpareCopyFolder(const QString& folder);
    // Removes the private copies that runs of the program left behind when they were ended before
    // they could (killed, a power cut): this user's, in the temporary and the spare folder, found by
    // their name, whose process on this machine has ended. The folders removed; those of such a
    // name left, with why (another machine made them, their mark cannot be read: see
    // os::AbandonedOwnFolders), in *left.
    static QStringList RemoveAbandonedCopies(std::vector<os::LeftOwnFolder>* left = nullptr);
    // What this process may not write of all that the engine writes for the file at path: the
    // file itself, then its log (-wal), the log's index (-shm) and its journal (-journal) where
    // they are, then the folder in which the engine makes and removes them. The empty text when
    // everything can be written. A file whose mode grants writing to no one counts for root too.
    // Open and OpenReadOnly read a file with such a blocker as it lies, making nothing beside it.
    static QString WriteBlocker(const QString& path);
    // Whether the engine can be given a file at path: its path is short enough for the engine, or
    // the system lets it be named through its folder (once the folder is there).
    static bool Reaches(const QString& path);
    // Creates a new empty encrypted file; 3204 when the file exists.
    static std::unique_ptr<Database> Create(const QString& path, const QString& password);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString Path() const;
    void Close();
    bool IsOpen() const;
    // True when the file could be opened for reading only (a read-only file or medium): every
    // change is refused with 3027.
    bool IsReadOnly() const;

    // Runs one statement (or several separated by ';'); throws Error with the engine's number.
    // Each statement succeeds or fails as a whole. "CREATE TABLE t AS SELECT ..." makes t with the
    // source columns' types, sizes and case rules (the engine alone would drop them).
    // LEFT and RIGHT are keywords here: a statement calls them as [Left](...) and [Right](...).
    void Execute(const QString& sql);
    // Runs one statement with '?' placeholders bound to values.
    void Execute(const QString& sql, const std::vector<Value>& params);
    int RowsAffected() const;      // rows the last statement inserted, changed or deleted (0 for others)
    long long LastInsertId() const;

    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, int type = dbOpenDynaset);
    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, const std::vector<Value>& params,
                                             int type = dbOpenSnapshot);
    // First column of the first row, Null when there is none.
    Value Scalar(const QString& sql, const std::vector<Value>& params = {});
    // The first column of every row as a whole number (row ids), read a row at a time without a
    // record set: a read of a company's thousands of rows that keeps their numbers alone.
    std::vector<long long> Integers(const QString& sql, const std::vector<Value>& params = {});

    // Table definitions, in the engine's order (creation order), views excluded.
    std::vector<TableDef> TableDefs();
    TableDef GetTableDef(const QString& name);        // case ignored; throws 3078
    bool TableExists(const QString& name);            // exact letter case
    void CreateTable(const TableLayout& layout);      // 3010 when a table of that name exists
    void DropTable(const QString& name);              // 3078 when missing
    void AddColumn(const QString& table, const FieldDef& field);
    void RenameColumn(const QString& table, const QString& from, const QString& to); // one transaction
    int TableAttributes(const QString& table);      // 3265 when the table is missing
    void SetTableAttributes(const QString& table, int attributes);

    // Query definitions, kept as views.
    void CreateQueryDef(const QString& name, const QString& sql); // 3012 when it exists
    void DeleteQueryDef(const QString& name);                     // 3265 when missing
    QStringList QueryDefNames();

    // A second database file under an alias ("prior.TABLE").
    void Attach(const QString& path, const QString& password, const QString& alias);
    // The same for a file that is only read (last year's data): nothing is written in it or beside
    // it, wherever it lies (a read-only or full folder). A file with a log or journal of its own
    // beside it is read from a private copy of the two (as OpenWithoutTrace reads it), kept until
    // the alias is detached; NoPlaceForCopy when no place takes the copy. Every change through the
    // alias is refused.
    void AttachReadOnly(const QString& path, const QString& password, const QString& alias);
    void Detach(const QString& alias);

    void Checkpoint();             // write the journal into the file before any copy
    bool IntegrityCheck();
    // The first problem the engine's page check finds, empty when there is none: quick_check
    // (every page read and its structure checked) or, when full, integrity_check (indexes against
    // their tables too). A page that cannot be read is reported, not thrown.
    QString CheckPages(bool full);

    // Gives the closed file at path a rollback journal instead of the write-ahead log, so that it
    // opens on read-only media (a copy that leaves the program: a backup).
    static void UseRollbackJournal(const QString& path, const QString& password);

    // Brings a copy at path, made with the log or the journal that lay beside its original copied
    // beside it under the same ending, to what a connection to the original shows: an interrupted
    // change rolled back, the log's changes written into the file. The copy's pages are then
    // checked (3049 when they do not read back), and nothing of the engine's is left beside it.
    // The copy keeps its journal mode. A full disk fails with 3026.
    static void SettleCopy(const QString& path, const QString& password);

    // Copies every object of an open file into target (a new file) with sqlcipher_export, checks
    // the copy, syncs it to the disk, replaces source by it with an atomic rename and syncs the
    // folder. The source stays untouched on failure. Every connection to source must be closed
    // first. A missing source fails with 3024; a target that exists already fails with 3204 and
    // is left as it is (it may be the only copy of someone's data); a source that cannot be
    // written fails with 3027 and is left as it is; a full disk fails with 3026. The copy takes
    // the source's permissions; through a link, the file the link leads to is replaced and the
    // link stays. The result uses a rollback journal until it is opened again.
    static void Compact(const QString& source, const QString& target, const QString& password);

    sqlite3* handle() const;

private:
    Database() = default;
    // configured: the program's settings on the connection (write-ahead log, cache, functions);
    // without them the file is opened as it is, its journal mode untouched.
    static std::unique_ptr<Database> OpenFile(const QString& path, const QString& password, int openFlags,
                                              bool configured = true);
    void runAndKeep(const QString& sql, sqlite3_stmt* st);
    struct Impl;
    std::unique_ptr<Impl> d;
    friend class Recordset;
};

} // namespace db
