#include "Database.h"
#include "DatabaseImpl.h"
#include "PrivateCopy.h"
#include "Transaction.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <openssl/evp.h>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

using namespace engine;

namespace {

// Table attributes ("system object") kept beside the tables; never listed as a table itself.
const QString kAttributesTable = QStringLiteral("_TableAttributes");

bool isHiddenTable(const QString& name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
        || name.compare(kAttributesTable, Qt::CaseInsensitive) == 0
        || name.startsWith(QLatin1String("_rebuild_"), Qt::CaseInsensitive);
}

// True when the text's first word is `word` (letter case ignored), without copying the text.
bool firstWordIs(const QString& sql, QLatin1StringView word)
{
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    if (sql.size() - i < word.size() || QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    return i + word.size() == sql.size() || !(sql[i + word.size()].isLetterOrNumber() || sql[i + word.size()] == QLatin1Char('_'));
}

bool firstWordIs(const char* sql, const char* word)
{
    while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')
        ++sql;
    const size_t n = std::strlen(word);
    return sqlite3_strnicmp(sql, word, static_cast<int>(n)) == 0 && !(std::isalnum(static_cast<unsigned char>(sql[n])) || sql[n] == '_');
}

void exec(sqlite3* h, const QString& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw engineError(h, sqlite3_extended_errcode(h), msg);
    }
}

void keyConnection(sqlite3* h, const QString& password)
{
    if (password.isEmpty())
        return;
    const QByteArray key = password.toUtf8();
    sqlite3_key(h, key.constData(), static_cast<int>(key.size()));
}

// Reads the schema: a wrong key or a file that is no database fails here.
int verifyKey(sqlite3* h)
{
    return sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
}

// The handle's error reporting and its wait for a busy file: on every connection.
void configureBase(sqlite3* h)
{
    sqlite3_busy_timeout(h, 10000);
    sqlite3_extended_result_codes(h, 1);
}

void configure(sqlite3* h)
{
    configureBase(h);
    // A file that cannot take a journal (read-only) still opens, for reading.
    sqlite3_exec(h, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    exec(h, QStringLiteral("PRAGMA synchronous=NORMAL"));
    // Every page read is decrypted and checked; a company's tables are read again and again (the
    // lists, the start's upkeep), so up to 32 MB of pages stay decrypted in memory.
    exec(h, QStringLiteral("PRAGMA cache_size=-32768"));
    registerFunctions(h);
}

// "CREATE TABLE t AS SELECT ..." (the original's SELECT ... INTO): the engine would give the
// new table bare affinities and no collation, so that its texts compared with letter case. The
// table is made here with the source columns' types, sizes and NOCASE, then filled.
bool createTableAs(sqlite3* h, const QString& sqlIn, const std::vector<Value>& params, int* changes)
{
    if (!firstWordIs(sqlIn, QLatin1StringView("CREATE")))
        return false;
    static const QRegularExpression ctas(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\[[^\\]]+\\]|\"(?:[^\"]|\"\")+\"|[A-Za-z_0-9]+)\\s+AS\\s+(SELECT\\b.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString sql = sqlIn.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    const QRegularExpressionMatch m = ctas.match(sql);
    if (!m.hasMatch())
        return false;
    QString name = m.captured(1);
    if (name.startsWith(QLatin1Char('[')))
        name = name.mid(1, name.size() - 2);
    else if (name.startsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    const QString select = m.captured(2);
    if (select.contains(QLatin1Char(';')))
        return false;   // more than one statement: leave it to the engine
    QStringList cols, used;
    {
        Statement st(h, select);
        const int n = sqlite3_column_count(st.get());
        for (int i = 0; i < n; ++i) {
            QString col = QString::fromUtf8(sqlite3_column_name(st.get(), i));
            for (int k = 1; used.contains(col, Qt::CaseInsensitive); ++k)
                col = QString::fromUtf8(sqlite3_column_name(st.get(), i)) + QLatin1Char(':') + QString::number(k);
            used << col;
            const char* declC = sqlite3_column_decltype(st.get(), i);
            if (!declC) {
                cols << quoteIdent(col) + QStringLiteral(" COLLATE NOCASE");
                continue;
            }
            FieldDef f;
            f.name = col;
            f.type = typeFromDecl(QString::fromUtf8(declC), false, &f.size);
            cols << TableLayout::columnSql(f);   // a counter's copy is a plain long
        }
    }
    exec(h, QStringLiteral("SAVEPOINT create_table_as"));
    try {
        exec(h, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(name), cols.join(QStringLiteral(", "))));
        Statement ins(h, QStringLiteral("INSERT INTO %1 %2").arg(quoteIdent(name), select));
        ins.bind(params);
        while (ins.step()) {
        }
        *changes = sqlite3_changes(h);
        exec(h, QStringLiteral("RELEASE create_table_as"));
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK TO create_table_as; RELEASE create_table_as", nullptr, nullptr, nullptr);
        throw;
    }
    return true;
}

QString fileNotFound(const QString& path)
{
    return QStringLiteral("Could not find file '%1'.").arg(path);
}

// A path the engine cannot be given, and that could not be shortened through its folder.
Error pathTooLong(const QByteArray& name)
{
    return Error(errInvalidPath, ErrorText(errInvalidPath),
                 QStringLiteral("the path has %1 bytes, more than the %2 the engine takes").arg(name.size()).arg(engineMaxPath()));
}

bool isBlankTail(const char* p, const char* end)
{
    for (; p < end; ++p)
        if (!(*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == ';'))
            return false;
    return true;
}

// Turning the password into the file's key is by design the dearest step of opening a file
// (tens of thousands of hash rounds over the password and the file's salt). A file keeps its salt
// for life, so a key made once is kept for the process and handed to the engine as a ready key:
// the start checks the file and then opens it, and the second open costs no derivation. The key
// is made as the engine makes it (PBKDF2-HMAC-SHA1, 64,000 rounds, 32 bytes, the salt in the
// file's first 16 bytes); should it not open a file the password does, ready keys are not used
// again in this process.
class DerivedKeys {
public:
    static DerivedKeys& instance()
    {
        static DerivedKeys keys;
        return keys;
    }
    // The engine's raw key text for the file ("x'<key><salt>'"), or empty when none can be made.
    QByteArray keyFor(const QString& path, const QString& password)
    {
        if (password.isEmpty() || state_ == Refused)
            return QByteArray();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray salt = f.read(kSaltSize);
        if (salt.size() != kSaltSize || salt.startsWith("SQLite format 3"))
            return QByteArray();
        const QByteArray pass = password.toUtf8();
        const QByteArray lookUp = salt + pass;
        {
            QMutexLocker lock(&mutex_);
            const auto it = keys_.constFind(lookUp);
            if (it != keys_.constEnd())
                return it.value();
        }
        unsigned char key[kKeySize];
        if (PKCS5_PBKDF2_HMAC_SHA1(pass.constData(), static_cast<int>(pass.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                                   kSaltSize, kRounds, kKeySize, key)
            != 1)
            return QByteArray();
        const QByteArray spec = "x'" + QByteArray(reinterpret_cast<const char*>(key), kKeySize).toHex().toUpper() + salt.toHex().toUpper() + "'";
        OPENSSL_cleanse(key, sizeof key);
        QMutexLocker lock(&mutex_);
        if (keys_.size() >= kKept)
            keys_.clear();
        keys_.insert(lookUp, spec);
        return spec;
    }
    bool trusted() const { return state_ == Trusted; }
    void opened() { state_ = Trusted; }
    // The password opened a file its ready key did not: the engine makes keys another way here.
    void refused()
    {
        state_ = Refused;
        QMutexLocker lock(&mutex_);
        keys_.clear();
    }

private:
    enum State { Unknown, Trusted, Refused };
    static constexpr int kSaltSize = 16, kKeySize = 32, kRounds = 64000, kKept = 16;
    std::atomic<State> state_{Unknown};
    QMutex mutex_;
    QHash<QByteArray, QByteArray> keys_;
};

// The name under which the engine opens a file that it is to read as it lies, without the
// shared-memory index a write-ahead log needs and without locks: nothing is made beside it.
QByteArray immutableUri(const QByteArray& name)
{
    return "file:" + name.toPercentEncoding("/") + "?immutable=1";
}

// Opens the file with the key and reads its schema; the caller owns the handle, and holds
// `folder` while it is open. With SQLITE_OPEN_URI the file is opened as it lies (immutableUri).
sqlite3* openKeyed(const QString& path, const QString& password, int openFlags,
                   std::shared_ptr<const FolderHandle>* folder = nullptr)
{
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        throw Error(errFileNotFound, fileNotFound(path));
    // An empty file would be taken for an empty database and silently become one.
    if (fi.size() == 0)
        throw Error(errNotValidPassword, ErrorText(errNotValidPassword), QStringLiteral("empty file"));
    sqlite3* h = nullptr;
    const EngineName engine = engineName(path);
    if (folder)
        *folder = engine.folder;
    const auto open = [&] {
        // One connection is used by one thread at a time: the engine's per-call locking is not needed.
        const QByteArray name = (openFlags & SQLITE_OPEN_URI) ? immutableUri(engine.name) : engine.name;
        // Names are given the engine whole (an absolute path, or a file: name made here), so that an
        // attached file can be named as one to read as it lies (AttachReadOnly).
        const int rc = sqlite3_open_v2(name.constData(), &h, openFlags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            Error e = engine.name.size() > engineMaxPath() ? pathTooLong(engine.name) : lastError(h, rc);
            sqlite3_close(h);
            throw e;
        }
    };
    open();
    DerivedKeys& keys = DerivedKeys::instance();
    const QByteArray ready = keys.keyFor(path, password);
    int rc = SQLITE_OK;
    bool viaPassword = ready.isEmpty();
    if (!viaPassword) {
        sqlite3_key(h, ready.constData(), static_cast<int>(ready.size()));
        rc = verifyKey(h);
        if (rc == SQLITE_OK) {
            keys.opened();
        } else if ((sqlite3_extended_errcode(h) & 0xff) == SQLITE_NOTADB && !keys.trusted()) {
            // Not yet known whether ready keys open files here: the password itself decides.
            sqlite3_close(h);
            h = nullptr;
            open();
            viaPassword = true;
        }
    }
    if (viaPassword) {
        keyConnection(h, password);
        rc = verifyKey(h);
        if (rc == SQLITE_OK && !ready.isEmpty())
            keys.refused();
    }
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(h);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_close(h);
        // The key opened the first page, but a page of the schema is damaged.
        if ((code & 0xff) == SQLITE_CORRUPT)
            throw Error(errCorrupt, ErrorText(errCorrupt), msg);
        if ((code & 0xff) == SQLITE_NOTADB)
            throw Error(errNotValidPassword, ErrorText(errNotValidPassword), msg);
        throw errorFromMessage(code, msg);
    }
    return h;
}

// Writes what the system holds of a file (or a folder's list of names) to the disk, so that a
// rename that follows cannot point at pages that never arrived after a power cut.
bool syncToDisk(const QString& path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace


std::unique_ptr<Database> Database::Open(const QString& path, const QString& password)
{
    // The engine would fall back to reading a file it cannot write, and make its journal and
    // shared-memory index beside it with the file's own mode: files that no later open could
    // write, whatever became of the database's mode.
    if (!WriteBlocker(path).isEmpty())
        return OpenWithoutTrace(path, password);
    // Without the create flag an attached file that is missing is refused, never made empty.
    return OpenFile(path, password, SQLITE_OPEN_READWRITE);
}

std::unique_ptr<Database> Database::OpenReadOnly(const QString& path, const QString& password)
{
    if (!WriteBlocker(path).isEmpty())
        return OpenWithoutTrace(path, password);
    // A journal of an interrupted change is rolled back only by a connection that may write, and a
    // log without its index would get one made beside it: the file is read from a private copy.
    if (QFileInfo(path + QStringLiteral("-journal")).size() > 0
        || (QFileInfo(path + QStringLiteral("-wal")).size() > 0 && !QFileInfo::exists(path + QStringLiteral("-shm"))))
        return OpenWithoutTrace(path, password);
    try {
        return OpenFile(path, password, SQLITE_OPEN_READONLY);
    } catch (const Error& e) {
        // A file in write-ahead-log mode opens for reading only where its shared-memory index can
        // be made: not in a folder that cannot be written (read-only media).
        if (e.number() != errInvalidPath)
            throw;
        return OpenWithoutTrace(path, password);
    }
}

std::unique_ptr<Database> Database::OpenInPlace(const QString& path, const QString& password)
{
    if (!WriteBlocker(path).isEmpty())
        return OpenWithoutTrace(path, password);
    return OpenFile(path, password, SQLITE_OPEN_READWRITE, false);
}

std::unique_ptr<Database> Database::OpenWithoutTrace(const QString& path, const QString& password)
{
    // With no log or journal of its own beside it, the file holds all its pages and is read as it
    // lies.
    QStringList logs;
    for (const QString& ending : {QStringLiteral("-wal"), QStringLiteral("-journal")})
        if (QFileInfo(path + ending).size() > 0)
            logs << ending;
    if (logs.isEmpty())
        return OpenFile(path, password, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    // A log holds pages the file lacks (or a journal the pages an interrupted change overwrote):
    // the file is read with it from a private copy, where the engine can keep its index and
    // settle the journal.
    std::shared_ptr<PrivateCopy> copy = PrivateCopy::Make(path, logs);
    // A connection that may write settles a journal; one that only reads refuses to open beside it.
    if (logs.contains(QStringLiteral("-journal")))
        OpenFile(copy->File(), password, SQLITE_OPEN_READWRITE, false)->Close();
    std::unique_ptr<Database> db = OpenFile(copy->File(), password, SQLITE_OPEN_READONLY);
    db->d->copy = std::move(copy);
    db->d->conn->path = path;
    return db;
}

QString Database::WriteBlocker(const QString& path)
{
    if (!QFileInfo::exists(path))
        return QString();   // a missing file is the open's to report
    const QFileInfo file(QFileInfo(path).isSymLink() ? QFileInfo(path).canonicalFilePath() : path);
    if (!writable(file.absoluteFilePath()))
        return path;
    // A log or an index left by another user (a run as root) would fail the first change, or the
    // open itself, though the file can be written.
    for (const QString& ending : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString beside = file.absoluteFilePath() + ending;
        if (QFileInfo::exists(beside) && !writable(beside))
            return beside;
    }
    const QString folder = file.absolutePath();
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return folder;
    return QString();
}

bool Database::Reaches(const QString& path)
{
    return QFile::encodeName(QFileInfo(path).absoluteFilePath()).size() <= engineMaxPath() || namesFoldersByHandle();
}

bool Database::IsReadOnly() const
{
    return sqlite3_db_readonly(require(d->conn), "main") == 1;
}

std::unique_ptr<Database> Database::OpenFile(const QString& path, const QString& password, int openFlags, bool configured)
{
    std::shared_ptr<const FolderHandle> folder;
    sqlite3* h = openKeyed(path, password, openFlags, &folder);
    std::unique_ptr<Database> db(new Database());
    db->d = std::make_unique<Impl>();
    db->d->folders.push_back(std::move(folder));
    db->d->conn->h = h;
    db->d->conn->path = path;
    try {
        if (configured)
            configure(h);
        else
            configureBase(h);
    } catch (...) {
        db->Close();
        throw;
    }
    return db;
}

std::unique_ptr<Database> Database::Create(const QString& path, const QString& password)
{
    // A link is someone's, even one that leads nowhere: no new file is made through it.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        throw Error(errDatabaseExists, ErrorText(errDatabaseExists));
    sqlite3* h = nullptr;
    EngineName engine = engineName(path);
    int rc = sqlite3_open_v2(engine.name.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        Error e = engine.name.size() > engineMaxPath() ? pathTooLong(engine.name) : lastError(h, rc);
        sqlite3_close(h);
        throw e;
    }
    keyConnection(h, password);
    std::unique_ptr<Database> db(new Database());
    db->d = std::make_unique<Impl>();
    db->d->folders.push_back(std::move(engine.folder));
    db->d->conn->h = h;
    db->d->conn->path = path;
    try {
        configure(h);
        // Writes the first page, so that the file exists in its encrypted form at once.
        exec(h, QStringLiteral("PRAGMA user_version=1"));
        db->Checkpoint();
    } catch (...) {
        db->Close();
        QFile::remove(path);
        throw;
    }
    return db;
}

Database::~Database()
{
    Close();
}

QString Database::Path() const { return d->conn->path; }

void Database::Close()
{
    if (d && d->conn->h) {
        d->conn->cache.clear();
        sqlite3_close_v2(d->conn->h);
        d->conn->h = nullptr;
    }
}

bool Database::IsOpen() const { return d && d->conn->h; }

sqlite3* Database::handle() const { return d->conn->h; }

void Database::Execute(const QString& sql)
{
    sqlite3* h = require(d->conn);
    if (createTableAs(h, sql, {}, &d->conn->changes))
        return;
    // A text run before as a single statement comes back prepared.
    if (sqlite3_stmt* kept = d->conn->cache.take(sql)) {
        runAndKeep(sql, kept);
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    bool ran = false;
    while (p < end) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(h, p, static_cast<int>(end - p), &st, &tail);
        if (rc != SQLITE_OK) {
            Error e = lastError(h, rc);
            sqlite3_finalize(st);
            throw e;
        }
        p = tail;
        if (!st)
            continue;   // blanks or a lone ';'
        if (!ran && isBlankTail(tail, end)) {
            runAndKeep(sql, st);
            return;
        }
        const int before = sqlite3_total_changes(h);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            Error e = lastError(h, rc);
            sqlite3_finalize(st);
            throw e;
        }
        ran = true;
        d->conn->changes = sqlite3_total_changes(h) - before;
        d->lastInsert = sqlite3_last_insert_rowid(h);
        const bool dropped = firstWordIs(sqlite3_sql(st), "DROP");
        if (firstWordIs(sqlite3_sql(st), "ATTACH") || firstWordIs(sqlite3_sql(st), "DETACH"))
            d->conn->cache.clear();
        sqlite3_finalize(st);
        // A table dropped by a statement takes its attribute along.
        if (dropped && TableExists(kAttributesTable))
            exec(h, QStringLiteral("DELETE FROM %1 WHERE name NOT IN (SELECT name FROM sqlite_master WHERE type = 'table')")
                        .arg(quoteIdent(kAttributesTable)));
    }
    if (!ran)
        throw Error(errSyntax, ErrorText(errSyntax), QStringLiteral("empty statement"));
}

// Runs one prepared statement of the text to its end, then gives it to the connection's cache.
void Database::runAndKeep(const QString& sql, sqlite3_stmt* st)
{
    sqlite3* h = d->conn->h;
    const int before = sqlite3_total_changes(h);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        Error e = lastError(h, rc);
        sqlite3_finalize(st);
        throw e;
    }
    d->conn->changes = sqlite3_total_changes(h) - before;
    d->lastInsert = sqlite3_last_insert_rowid(h);
    const bool dropped = firstWordIs(sqlite3_sql(st), "DROP");
    const bool files = firstWordIs(sqlite3_sql(st), "ATTACH") || firstWordIs(sqlite3_sql(st), "DETACH");
    d->conn->cache.put(sql, st);
    if (files)
        d->conn->cache.clear();   // kept texts may name tables of the file attached or gone
    // A table dropped by a statement takes its attribute along.
    if (dropped && TableExists(kAttributesTable))
        exec(h, QStringLiteral("DELETE FROM %1 WHERE name NOT IN (SELECT name FROM sqlite_master WHERE type = 'table')")
                    .arg(quoteIdent(kAttributesTable)));
}

void Database::Execute(const QString& sql, const std::vector<Value>& params)
{
    sqlite3* h = require(d->conn);
    if (createTableAs(h, sql, params, &d->conn->changes))
        return;
    Statement st(*d->conn, sql);
    st.bind(params);
    const int before = sqlite3_total_changes(h);
    while (st.step()) {
    }
    d->conn->changes = sqlite3_total_changes(h) - before;
    d->lastInsert = sqlite3_last_insert_rowid(h);
}

int Database::RowsAffected() const { return d->conn->changes; }

long long Database::LastInsertId() const { return d->lastInsert; }

Value Database::Scalar(const QString& sql, const std::vector<Value>& params)
{
    require(d->conn);
    Statement st(*d->conn, sql);
    st.bind(params);
    if (!st.step() || sqlite3_column_count(st.get()) == 0)
        return Value();
    const char* decl = sqlite3_column_decltype(st.get(), 0);
    const FieldType t = decl ? typeFromDecl(QString::fromUtf8(decl), false, nullptr) : FieldType::Text;
    return st.column(0, t);
}

std::vector<long long> Database::Integers(const QString& sql, const std::vector<Value>& params)
{
    require(d->conn);
    Statement st(*d->conn, sql);
    st.bind(params);
    std::vector<long long> out;
    while (st.step())
        out.push_back(sqlite3_column_int64(st.get(), 0));
    return out;
}


// ---- table definitions -----------------------------------------------------------------------

// The names of a table's constraints (`CONSTRAINT "req_NAME"`, `"zl_NAME"`), letter case
// folded, read from its statement in one pass: a wide table's statement is long, and looking each
// column up in the whole of it made reading the table's layout slow.
static QSet<QString> constraintNames(const QString& createSql)
{
    QSet<QString> names;
    static const QString kWord = QStringLiteral("CONSTRAINT \"");
    qsizetype i = 0;
    while ((i = createSql.indexOf(kWord, i, Qt::CaseInsensitive)) >= 0) {
        i += kWord.size();
        QString name;
        bool closed = false;
        while (i < createSql.size()) {
            const QChar c = createSql[i++];
            if (c == QLatin1Char('"')) {
                if (i < createSql.size() && createSql[i] == QLatin1Char('"')) {
                    name += c;   // a quote inside the name is written twice
                    ++i;
                    continue;
                }
                closed = true;
                break;
            }
            name += c;
        }
        if (closed)
            names.insert(name.toCaseFolded());
    }
    return names;
}

static bool hasConstraint(const QSet<QString>& names, const QString& prefix, const QString& column)
{
    return names.contains((prefix + column).toCaseFolded());
}

static TableDef readTableDef(sqlite3* h, const QString& name, const QString& createSql, int attributes)
{
    TableDef td;
    td.name = name;
    td.attributes = attributes;
    Statement st(h, QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdent(name)));
    struct Col {
        FieldDef f;
        QString decl;
        bool pk;
    };
    std::vector<Col> cols;
    int pkCount = 0;
    while (st.step()) {
        Col c;
        c.f.name = st.column(1).toString();
        c.decl = st.column(2).toString();
        c.f.required = st.column(3).toLongLong() != 0;
        c.f.defaultValue = st.column(4).toString();
        c.pk = st.column(5).toLongLong() != 0;
        pkCount += c.pk ? 1 : 0;
        cols.push_back(c);
    }
    const QSet<QString> constraints = constraintNames(createSql);
    for (Col& c : cols) {
        FieldDef f = c.f;
        f.type = typeFromDecl(c.decl, c.pk && pkCount == 1, &f.size);
        if (f.type == FieldType::Counter)
            f.defaultValue.clear();
        if (hasConstraint(constraints, QStringLiteral("req_"), f.name))
            f.required = true;
        f.allowZeroLength = !hasConstraint(constraints, QStringLiteral("zl_"), f.name);
        td.fields.push_back(f);
    }
    return td;
}

std::vector<TableDef> Database::TableDefs()
{
    sqlite3* h = require(d->conn);
    std::map<QString, int> attrs;
    if (TableExists(kAttributesTable)) {
        Statement a(h, QStringLiteral("SELECT name, attributes FROM %1").arg(quoteIdent(kAttributesTable)));
        while (a.step())
            attrs[a.column(0).toString().toLower()] = a.column(1).toInt();
    }
    std::vector<std::pair<QString, QString>> tables;
    {
        Statement st(h, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
        while (st.step()) {
            const QString n = st.column(0).toString();
            if (!isHiddenTable(n))
                tables.emplace_back(n, st.column(1).toString());
        }
    }
    std::vector<TableDef> out;
    for (const auto& [n, sql] : tables) {
        const auto it = attrs.find(n.toLower());
        out.push_back(readTableDef(h, n, sql, it == attrs.end() ? 0 : it->second));
    }
    return out;
}

static bool findTable(sqlite3* h, const QString& name, QString* exact, QString* sql)
{
    Statement st(h, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    st.bind({Value(name)});
    if (!st.step())
        return false;
    if (exact)
        *exact = st.column(0).toString();
    if (sql)
        *sql = st.column(1).toString();
    return true;
}

TableDef Database::GetTableDef(const QString& name)
{
    sqlite3* h = require(d->conn);
    QString exact, sql;
    if (isHiddenTable(name) || !findTable(h, name, &exact, &sql))
        throw Error(errTableNotFound, QStringLiteral("The database engine cannot find the input table or query '%1'. "
                                                     "Make sure it exists and that its name is spelled correctly.").arg(name));
    TableDef td = readTableDef(h, exact, sql, 0);
    td.attributes = TableAttributes(exact);
    return td;
}

bool Database::TableExists(const QString& name)
{
    require(d->conn);
    // sqlite_master compares names with their letter case.
    Statement st(*d->conn, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    st.bind({Value(name)});
    return st.step();
}

void Database::CreateTable(const TableLayout& layout)
{
    sqlite3* h = require(d->conn);
    if (findTable(h, layout.name, nullptr, nullptr))
        throw Error(errTableExists, QStringLiteral("Table '%1' already exists.").arg(layout.name));
    exec(h, QStringLiteral("SAVEPOINT create_table"));
    try {
        for (const QString& s : layout.createStatements())
            exec(h, s);
        // A table made anew starts as an ordinary table, whatever a dropped namesake was.
        if (TableExists(kAttributesTable))
            Execute(QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(quoteIdent(kAttributesTable)), {Value(layout.name)});
        exec(h, QStringLiteral("RELEASE create_table"));
    } catch (...) {
        sqlite3_exec(h, "ROLLBACK TO create_table; RELEASE create_table", nullptr, nullptr, nullptr);
        throw;
    }
}

void Database::DropTable(const QString& name)
{
    sqlite3* h = require(d->conn);
    QString exact;
    if (isHiddenTable(name) || !findTable(h, name, &exact, nullptr))
        throw Error(errTableNotFound, QStringLiteral("The database engine cannot find the input table or query '%1'. "
                                                     "Make sure it exists and that its name is spelled correctly.").arg(name));
    exec(h, QStringLiteral("DROP TABLE %1").arg(quoteIdent(exact)));
    if (TableExists(kAttributesTable))
        Execute(QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(quoteIdent(kAttributesTable)), {Value(exact)});
}

void Database::AddColumn(const QString& table, const FieldDef& field)
{
    sqlite3* h = require(d->conn);
    QString exact;
    if (isHiddenTable(table) || !findTable(h, table, &exact, nullptr))
        throw Error(errTableNotFound, QStringLiteral("The database engine cannot find the input table or query '%1'. "
                                                     "Make sure it exists and that its name is spelled correctly.").arg(table));
    for (const FieldDef& f : GetTableDef(exact).fields)
        if (f.name.compare(field.name, Qt::CaseInsensitive) == 0)
            throw Error(errFieldDefinedTwice, ErrorText(errFieldDefinedTwice));
    if (field.type == FieldType::Counter)
        throw Error(errInvalidOperation, ErrorText(errInvalidOperation), QStringLiteral("a counter cannot be added to a table"));
    // The required rule is a CHECK, not NOT NULL, so the engine accepts it on a table with rows;
    // the rows already there hold Null (or the default), as they did in the original.
    exec(h, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdent(exact), TableLayout::columnSql(field)));
}

void Database::RenameColumn(const QString& table, const QString& from, const QString& to)
{
    sqlite3* h = require(d->conn);
    TableDef td = GetTableDef(table);
    int at = -1;
    for (size_t i = 0; i < td.fields.size(); ++i) {
        if (td.fields[i].name.compare(from, Qt::CaseInsensitive) == 0)
            at = static_cast<int>(i);
        else if (td.fields[i].name.compare(to, Qt::CaseInsensitive) == 0)
            throw Error(errFieldDefinedTwice, ErrorText(errFieldDefinedTwice));
    }
    if (at < 0)
        throw Error(errItemNotFound, ErrorText(errItemNotFound), QStringLiteral("no column %1 in %2").arg(from, table));
    const QString oldName = td.fields[static_cast<size_t>(at)].name;

    // The indexes, to be made again on the new table with the column renamed.
    struct Ix {
        QString name;
        bool unique;
        QStringList cols;
    };
    std::vector<Ix> indexes;
    {
        Statement il(h, QStringLiteral("PRAGMA index_list(%1)").arg(quoteIdent(td.name)));
        std::vector<std::pair<QString, bool>> names;
        while (il.step()) {
            const QString origin = sqlite3_column_count(il.get()) > 3 ? il.column(3).toString() : QStringLiteral("c");
            if (origin == QLatin1String("c"))   // made by CREATE INDEX, not by a column constraint
                names.emplace_back(il.column(1).toString(), il.column(2).toLongLong() != 0);
        }
        for (const auto& [n, unique] : names) {
            Ix ix{n, unique, {}};
            Statement ii(h, QStringLiteral("PRAGMA index_info(%1)").arg(quoteIdent(n)));
            while (ii.step()) {
                QString c = ii.column(2).toString();
                if (c.compare(oldName, Qt::CaseInsensitive) == 0)
                    c = to;
                ix.cols << c;
            }
            indexes.push_back(ix);
        }
    }
    td.fields[static_cast<size_t>(at)].name = to;
    TableLayout layout;
    layout.name = QStringLiteral("_rebuild_") + td.name;
    layout.fields = td.fields;
    const QString tmp = quoteIdent(layout.name);

    Transaction work(this);
    if (!work.Active())
        throw Error(errInvalidOperation, ErrorText(errInvalidOperation), work.Error());
    try {
        exec(h, layout.createStatements().first());
        // Rows that an earlier added rule does not cover (a required column added to a table
        // with rows) are copied as they are.
        exec(h, QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        exec(h, QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(tmp, quoteIdent(td.name)));
        exec(h, QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
        exec(h, QStringLiteral("DROP TABLE %1").arg(quoteIdent(td.name)));
        exec(h, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tmp, quoteIdent(td.name)));
        for (const Ix& ix : indexes) {
            QStringList qc;
            for (const QString& c : ix.cols)
                qc << quoteIdent(c);
            exec(h, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                        .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdent(ix.name), quoteIdent(td.name),
                             qc.join(QStringLiteral(", "))));
        }
    } catch (...) {
        sqlite3_exec(h, "PRAGMA ignore_check_constraints = OFF", nullptr, nullptr, nullptr);
        throw;   // the unit of work undoes the rebuild
    }
    if (!work.Commit())
        throw Error(errInvalidOperation, ErrorText(errInvalidOperation), work.Error());
}

int Database::TableAttributes(const QString& table)
{
    sqlite3* h = require(d->conn);
    QString exact;
    if (isHiddenTable(table) || !findTable(h, table, &exact, nullptr))
        throw Error(errItemNotFound, ErrorText(errItemNotFound), QStringLiteral("no table %1").arg(table));
    if (!TableExists(kAttributesTable))
        return 0;
    return Scalar(QStringLiteral("SELECT attributes FROM %1 WHERE name = ?").arg(quoteIdent(kAttributesTable)), {Value(exact)}).toInt();
}

void Database::SetTableAttributes(const QString& table, int attributes)
{
    sqlite3* h = require(d->conn);
    QString exact;
    if (isHiddenTable(table) || !findTable(h, table, &exact, nullptr))
        throw Error(errItemNotFound, ErrorText(errItemNotFound), QStringLiteral("no table %1").arg(table));
    exec(h, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT PRIMARY KEY COLLATE NOCASE, attributes INTEGER NOT NULL)")
                .arg(quoteIdent(kAttributesTable)));
    Execute(QStringLiteral("INSERT OR REPLACE INTO %1 (name, attributes) VALUES (?, ?)").arg(quoteIdent(kAttributesTable)),
            {Value(exact), Value(attributes)});
}

// ---- query definitions -----------------------------------------------------------------------

void Database::CreateQueryDef(const QString& name, const QString& sql)
{
    sqlite3* h = require(d->conn);
    {
        Statement st(h, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ? COLLATE NOCASE"));
        st.bind({Value(name)});
        if (st.step())
            throw Error(errObjectExists, QStringLiteral("Object '%1' already exists.").arg(name));
    }
    QString body = sql.trimmed();
    while (body.endsWith(QLatin1Char(';')))
        body.chop(1);
    exec(h, QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteIdent(name), body));
}

void Database::DeleteQueryDef(const QString& name)
{
    sqlite3* h = require(d->conn);
    QString exact;
    {
        Statement st(h, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' AND name = ? COLLATE NOCASE"));
        st.bind({Value(name)});
        if (!st.step())
            throw Error(errItemNotFound, ErrorText(errItemNotFound), QStringLiteral("no query %1").arg(name));
        exact = st.column(0).toString();
    }
    exec(h, QStringLiteral("DROP VIEW %1").arg(quoteIdent(exact)));
}

QStringList Database::QueryDefNames()
{
    QStringList out;
    Statement st(require(d->conn), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY rowid"));
    while (st.step())
        out << st.column(0).toString();
    return out;
}

// ---- attached files, file care ---------------------------------------------------------------

// Attaches the file the engine knows as `name` under `alias` and reads its catalogue once, so that
// a wrong password or a file that is no database is said here, by the program's own number.
static void attachAs(sqlite3* h, const QString& name, const QString& password, const QString& alias)
{
    {
        Statement st(h, QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(quoteIdent(alias)));
        st.bind({Value(name), Value(password)});
        try {
            st.step();
        } catch (const Error& e) {
            if (e.number() == errUnrecognizedFormat || e.number() == errCorrupt)
                throw Error(errNotValidPassword, ErrorText(errNotValidPassword), e.detail());
            throw;
        }
    }
    const int rc = sqlite3_exec(h, QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(quoteIdent(alias)).toUtf8().constData(),
                                nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(h);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_exec(h, QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(alias)).toUtf8().constData(), nullptr, nullptr, nullptr);
        if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT)
            throw Error(errNotValidPassword, ErrorText(errNotValidPassword), msg);
        throw errorFromMessage(code, msg);
    }
}

void Database::Attach(const QString& path, const QString& password, const QString& alias)
{
    sqlite3* h = require(d->conn);
    d->conn->cache.clear();   // a kept text may name a table the new file has too
    if (!QFileInfo(path).isFile())
        throw Error(errFileNotFound, fileNotFound(path));
    EngineName engine = engineName(path);
    d->folders.push_back(std::move(engine.folder));
    attachAs(h, QFile::decodeName(engine.name), password, alias);
}

void Database::AttachReadOnly(const QString& path, const QString& password, const QString& alias)
{
    sqlite3* h = require(d->conn);
    d->conn->cache.clear();
    if (!QFileInfo(path).isFile())
        throw Error(errFileNotFound, fileNotFound(path));
    // With no log or journal of its own beside it, the file holds all its pages and is read as it
    // lies: without locks and without the log's index, so that nothing is made beside it.
    QStringList logs;
    for (const QString& ending : {QStringLiteral("-wal"), QStringLiteral("-journal")})
        if (QFileInfo(path + ending).size() > 0)
            logs << ending;
    std::shared_ptr<PrivateCopy> copy;
    QByteArray name;
    if (logs.isEmpty()) {
        EngineName engine = engineName(path);
        d->folders.push_back(std::move(engine.folder));
        name = immutableUri(engine.name);
    } else {
        // The log's pages (or the journal's) belong to the file: both are read from a copy, where
        // the engine may keep the index and settle the journal.
        copy = PrivateCopy::Make(path, logs);
        if (logs.contains(QStringLiteral("-journal")))
            OpenFile(copy->File(), password, SQLITE_OPEN_READWRITE, false)->Close();
        name = "file:" + QFile::encodeName(copy->File()).toPercentEncoding("/") + "?mode=ro";
    }
    attachAs(h, QString::fromUtf8(name), password, alias);
    if (copy)
        d->attachedCopies.emplace_back(alias, std::move(copy));
}

void Database::Detach(const QString& alias)
{
    sqlite3* h = require(d->conn);
    d->conn->cache.clear();
    exec(h, QStringLiteral("DETACH DATABASE %1").arg(quoteIdent(alias)));
    // The engine has let go of the file: its private copy goes.
    auto& copies = d->attachedCopies;
    copies.erase(std::remove_if(copies.begin(), copies.end(),
                                [&](const auto& c) { return c.first.compare(alias, Qt::CaseInsensitive) == 0; }),
                 copies.end());
}

void Database::Checkpoint()
{
    sqlite3* h = require(d->conn);
    const int rc = sqlite3_wal_checkpoint_v2(h, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw lastError(h, rc);
}

bool Database::IntegrityCheck()
{
    try {
        Statement st(require(d->conn), QStringLiteral("PRAGMA integrity_check"));
        return st.step() && st.column(0).toString() == QLatin1String("ok");
    } catch (const Error&) {
        return false;
    }
}

QString Database::CheckPages(bool full)
{
    sqlite3* h = require(d->conn);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, full ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)", -1, &st, nullptr);
    QString problem;
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        problem = text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QStringLiteral("no answer");
        if (problem == QLatin1String("ok"))
            problem.clear();
    } else {
        // A page that cannot be read (or decrypted) stops the check itself.
        problem = QString::fromUtf8(sqlite3_errmsg(h));
        if (problem.isEmpty() || problem == QLatin1String("not an error"))
            problem = QString::fromUtf8(sqlite3_errstr(rc));
    }
    sqlite3_finalize(st);
    return problem;
}

void Database::UseRollbackJournal(const QString& path, const QString& password)
{
    std::shared_ptr<const FolderHandle> folder;
    sqlite3* h = openKeyed(path, password, SQLITE_OPEN_READWRITE, &folder);
    QString mode;
    char* err = nullptr;
    const int rc = sqlite3_exec(
        h, "PRAGMA journal_mode=DELETE",
        [](void* out, int, char** values, char**) {
            *static_cast<QString*>(out) = QString::fromUtf8(values[0] ? values[0] : "");
            return 0;
        },
        &mode, &err);
    const QString msg = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    const int code = sqlite3_extended_errcode(h);
    sqlite3_close(h);
    if (rc != SQLITE_OK)
        throw errorFromMessage(code, msg);
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        throw Error(errInvalidOperation, ErrorText(errInvalidOperation), QStringLiteral("journal mode stays %1").arg(mode));
}

void Database::SettleCopy(const QString& path, const QString& password)
{
    {
        // Reading the schema rolls an interrupted change back; the checkpoint writes the log's
        // pages into the file. Neither changes the journal mode.
        std::unique_ptr<Database> d = OpenFile(path, password, SQLITE_OPEN_READWRITE, false);
        d->Checkpoint();
        const QString problem = d->CheckPages(false);
        if (!problem.isEmpty())
            throw Error(errCorrupt, ErrorText(errCorrupt), QStringLiteral("copy fails its check: %1").arg(problem));
    }
    // The last connection's close removes the log and its index; an empty journal may stay.
    for (const QString& ending : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        if (QFileInfo(path + ending).size() == 0 || ending == QLatin1String("-shm"))
            QFile::remove(path + ending);
}

void Database::Compact(const QString& sourceName, const QString& target, const QString& password)
{
    // Through a link, the file it leads to is compacted and replaced; the link stays.
    const QString source = QFileInfo(sourceName).isSymLink() ? QFileInfo(sourceName).canonicalFilePath() : sourceName;
    if (!QFileInfo(sourceName).isFile())
        throw Error(errFileNotFound, fileNotFound(sourceName));
    if (QFileInfo::exists(target))
        throw Error(errDatabaseExists, ErrorText(errDatabaseExists), QStringLiteral("%1 is there already").arg(target));
    // A file that cannot be written has not changed, and is not replaced (nor opened, which would
    // leave the engine's files beside it).
    if (!WriteBlocker(source).isEmpty())
        throw Error(errReadOnly, ErrorText(errReadOnly), QStringLiteral("%1 cannot be written").arg(source));
    {
        // The create flag lets the attached target come into being.
        std::unique_ptr<Database> src = OpenFile(source, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (src->IsReadOnly())
            throw Error(errReadOnly, ErrorText(errReadOnly), QStringLiteral("%1 cannot be written").arg(source));
        src->Checkpoint();
        sqlite3* h = src->d->conn->h;
        const EngineName engine = engineName(target);
        try {
            {
                Statement st(h, QStringLiteral("ATTACH DATABASE ? AS compacted KEY ?"));
                st.bind({Value(QFile::decodeName(engine.name)), Value(password)});
                st.step();
            }
            exec(h, QStringLiteral("PRAGMA compacted.journal_mode=DELETE"));
            // The export commits table by table; the copy is private until it is checked and put on
            // the disk once below, so a sync of each commit (four a table, seconds on a slow disk
            // for the program's hundred tables) only delays the close.
            exec(h, QStringLiteral("PRAGMA compacted.synchronous=OFF"));
            exec(h, QStringLiteral("SELECT sqlcipher_export('compacted')"));
            const int version = src->Scalar(QStringLiteral("PRAGMA user_version")).toInt();
            exec(h, QStringLiteral("PRAGMA compacted.user_version = %1").arg(version));
            exec(h, QStringLiteral("DETACH DATABASE compacted"));
        } catch (...) {
            src->Close();
            QFile::remove(target);
            throw;
        }
        src->Close();
    }
    // The copy must open and read back, and be on the disk, before it replaces the original.
    try {
        std::unique_ptr<Database> check = OpenReadOnly(target, password);
        const QString problem = check->CheckPages(true);
        check->Close();
        if (!problem.isEmpty())
            throw Error(errCorrupt, ErrorText(errCorrupt), QStringLiteral("compacted copy fails its check: %1").arg(problem));
        // The copy takes the original's place with the original's permissions.
        struct stat st {};
        if (::stat(QFile::encodeName(source).constData(), &st) == 0)
            ::chmod(QFile::encodeName(target).constData(), st.st_mode & 07777);
        if (!syncToDisk(target, false))
            throw Error(errDiskError, ErrorText(errDiskError), QStringLiteral("cannot write %1 to the disk").arg(target));
    } catch (...) {
        QFile::remove(target);
        throw;
    }
    if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(source).constData()) != 0) {
        QFile::remove(target);
        throw Error(errDiskError, ErrorText(errDiskError), QStringLiteral("cannot replace %1").arg(source));
    }
    syncToDisk(QFileInfo(source).absolutePath(), true);
}

} // namespace db
