/*
 * Stands between the database layer and SQLite: it chooses the name under which a file is opened,
 * prepares, binds, steps and reads statements, and turns engine failures into numbered Errors. A
 * Statement made on a Connection takes its prepared statement out of that connection's cache and
 * gives it back when destroyed, so the cache holds only idle ones. Failures in prepare and step
 * pass through lastError to engineError, which maps code and message and then looks for an
 * unwritable file or folder behind them. These read what the handle remembers of its last failure,
 * so they must run before another call on it.
 */
#include "Engine.h"
#include "platform/os/Files.h"
#include "platform/os/System.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db::engine {

// Closing the descriptor ends every name built on it: /proc/self/fd/7 then leads nowhere, or to
// whatever is opened next as 7. The handle must therefore outlive the engine's use of the name.
FolderHandle::~FolderHandle()
{
    if (fd >= 0)
        ::close(fd);
}

int engineMaxPath()
{
    // The default file layer is asked, since its limit differs between systems; 512 stands in when
    // none is registered, which gives 504 bytes.
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // The engine opens a database only where its journal's name, eight bytes longer
    // ("-journal"), fits the longest path its file layer takes.
    return (vfs ? vfs->mxPathname : 512) - 8;
}

namespace {

QByteArray procName(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

} // namespace

bool namesFoldersByHandle()
{
    // Probed once, with the root folder as a folder that is sure to exist, and remembered for the
    // life of the process. Mounting /proc later does not change the answer.
    static const bool works = [] {
        const int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        const bool ok = fd >= 0 && ::access(procName(fd).constData(), F_OK) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    }();
    return works;
}

// Short paths pass through unchanged with no folder held. For a long one the folder is opened and
// the file named through it: with descriptor 7 and a file data.db the engine gets
// /proc/self/fd/7/data.db, and the returned handle keeps that name valid.
EngineName engineName(const QString& path)
{
    const QFileInfo fi(path);
    // A link is followed to the file it leads to (or, leading nowhere, to where it points).
    QString target = fi.absoluteFilePath();
    // The bound of 40 hops ends the walk on links that lead in a circle; QFileInfo is made anew
    // for each hop because every target may itself be a link.
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    // Measured after encoding, because the engine's limit counts bytes and a letter outside ASCII
    // takes more than one in UTF-8.
    const QByteArray full = QFile::encodeName(target);
    if (full.size() <= engineMaxPath())
        return EngineName{full, nullptr};
    const QFileInfo t(target);
    auto folder = std::make_shared<FolderHandle>();
    // O_PATH gives a descriptor that only names the folder, so no permission to list it is needed.
    if (namesFoldersByHandle())
        folder->fd = ::open(QFile::encodeName(t.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Without the folder, or without /proc, the engine is given the long path and refuses it.
    if (folder->fd < 0)
        return EngineName{full, nullptr};
    // The braces fix the order of evaluation from left to right, so the descriptor is read before
    // the pointer is moved away.
    return EngineName{procName(folder->fd) + "/" + QFile::encodeName(t.fileName()), std::move(folder)};
}

bool writable(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return true;   // a missing file is the open's to report
    // With mode 0444 none of the three write bits is set and the answer is no before the system is
    // asked, since the system would let root through.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    // AT_EACCESS checks with the effective user and group, the ones a real open is judged by;
    // plain access() would use the real ones.
    return ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) == 0;
}

QString quoteIdent(const QString& name)
{
    // Doubling the inner quotes keeps the name one identifier: a"b becomes "a""b".
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString sqlText(const QString& s)
{
    QString t = s;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Gives the trimmed text after the prefix, wherever in the message the prefix stands. An empty
// result means either no prefix or nothing behind it, and callers treat both as no match.
static QString afterPrefix(const QString& msg, const QString& prefix)
{
    const qsizetype i = msg.indexOf(prefix, 0, Qt::CaseInsensitive);
    return i < 0 ? QString() : msg.mid(i + prefix.size()).trimmed();
}

// Tells constraint failures apart by message, since the caller has already reduced the code to its
// primary part. For CHECK constraints the start of the constraint's name chooses the error and the
// rest names the field: req_City reports that 'City' is required, zl_City that 'City' cannot be a
// zero-length string. Other names count as a validation rule.
static Error constraintError(const QString& msg)
{
    const QString check = afterPrefix(msg, QStringLiteral("CHECK constraint failed:"));
    if (!check.isEmpty()) {
        if (check.startsWith(QLatin1String("len_")))
            return Error(errFieldTooSmall, ErrorText(errFieldTooSmall), msg);
        if (check.startsWith(QLatin1String("req_")))
            return Error(errRequired, QStringLiteral("The field '%1' cannot contain a Null value because the Required "
                                                     "property for this field is set to True. Enter a value in this field.")
                                          .arg(check.mid(4)), msg);
        if (check.startsWith(QLatin1String("zl_")))
            return Error(errZeroLength, QStringLiteral("Field '%1' cannot be a zero-length string.").arg(check.mid(3)), msg);
        return Error(errValidationRule, ErrorText(errValidationRule), msg);
    }
    const QString notNull = afterPrefix(msg, QStringLiteral("NOT NULL constraint failed:"));
    if (!notNull.isEmpty())
        return Error(errRequired, QStringLiteral("The field '%1' cannot contain a Null value because the Required "
                                                 "property for this field is set to True. Enter a value in this field.")
                                      .arg(notNull), msg);
    if (msg.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive) || msg.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive)
        || msg.contains(QLatin1String("not unique"), Qt::CaseInsensitive))
        return Error(errDuplicateKey, ErrorText(errDuplicateKey), msg);
    return Error(errValidationRule, ErrorText(errValidationRule), msg);
}

// Works from the most specific evidence to the least: a number given by our own functions, the
// disk-full wording, the result code, and last the wording of messages under codes the switch does
// not settle. The engine's message always goes along as the detail. A text matched by nothing
// becomes errReserved.
Error errorFromMessage(int rc, const QString& msg)
{
    // Our own functions report "#<number> text".
    static const QRegularExpression own(QStringLiteral("^#(\\d{4}) (.*)$"));
    // Exactly four digits and a space are needed: "#3021 No current record." gives number 3021 and
    // the words after the space.
    const QRegularExpressionMatch m = own.match(msg);
    if (m.hasMatch())
        return Error(m.captured(1).toInt(), m.captured(2), msg);

    // A step that runs statements of its own (the export of a compaction) passes a full disk on
    // in words only.
    if (msg.contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive))
        return Error(errDiskFull, ErrorText(errDiskFull), msg);
    // The low byte is the primary code; extended codes add their detail above it.
    // SQLITE_CONSTRAINT_UNIQUE, 2067, gives 19, which is SQLITE_CONSTRAINT.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT: return constraintError(msg);
    case SQLITE_NOTADB: return Error(errUnrecognizedFormat, ErrorText(errUnrecognizedFormat), msg);
    case SQLITE_CORRUPT: return Error(errCorrupt, ErrorText(errCorrupt), msg);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Error(errLocked, ErrorText(errLocked), msg);
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return Error(errReadOnly, ErrorText(errReadOnly), msg);
    case SQLITE_CANTOPEN: return Error(errInvalidPath, ErrorText(errInvalidPath), msg);
    case SQLITE_FULL: return Error(errDiskFull, ErrorText(errDiskFull), msg);
    case SQLITE_IOERR: return Error(errDiskError, ErrorText(errDiskError), msg);
    case SQLITE_TOOBIG: return Error(errFieldTooSmall, ErrorText(errFieldTooSmall), msg);
    case SQLITE_MISMATCH: return Error(errTypeMismatch, ErrorText(errTypeMismatch), msg);
    case SQLITE_RANGE: return Error(errInvalidArgument, ErrorText(errInvalidArgument), msg);
    default: break;
    }

    // From here on the engine's English wording decides, because SQLite reports unknown names and
    // bad syntax alike as the general SQLITE_ERROR.
    QString name = afterPrefix(msg, QStringLiteral("no such table:"));
    if (!name.isEmpty() || msg.startsWith(QLatin1String("no such view"), Qt::CaseInsensitive)) {
        if (name.isEmpty())
            name = afterPrefix(msg, QStringLiteral("no such view:"));
        return Error(errTableNotFound, QStringLiteral("The database engine cannot find the input table or query '%1'. "
                                                      "Make sure it exists and that its name is spelled correctly.")
                                           .arg(name), msg);
    }
    // The engine takes a name it does not know for a column, so this is reported as a parameter
    // that was given no value.
    if (msg.startsWith(QLatin1String("no such column"), Qt::CaseInsensitive))
        return Error(errTooFewParameters, ErrorText(errTooFewParameters), msg);
    static const QRegularExpression exists(QStringLiteral("^(table|index|view|trigger) (.+) already exists$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch e = exists.match(msg);
    if (e.hasMatch()) {
        QString n = e.captured(2);
        // Takes off one pair of quotes or brackets, so "Orders" is told as Orders; the length test
        // keeps a lone quote character from being cut.
        if (n.size() > 1 && (n.startsWith(QLatin1Char('"')) || n.startsWith(QLatin1Char('['))))
            n = n.mid(1, n.size() - 2);
        if (e.captured(1).compare(QLatin1String("table"), Qt::CaseInsensitive) == 0)
            return Error(errTableExists, QStringLiteral("Table '%1' already exists.").arg(n), msg);
        return Error(errObjectExists, QStringLiteral("Object '%1' already exists.").arg(n), msg);
    }
    if (msg.contains(QLatin1String("already another table or index"), Qt::CaseInsensitive))
        return Error(errObjectExists, ErrorText(errObjectExists), msg);
    name = afterPrefix(msg, QStringLiteral("no such function:"));
    if (!name.isEmpty())
        return Error(errUndefinedFunction, QStringLiteral("Undefined function '%1' in expression.").arg(name), msg);
    if (msg.startsWith(QLatin1String("no such index"), Qt::CaseInsensitive))
        return Error(errItemNotFound, ErrorText(errItemNotFound), msg);
    if (msg.contains(QLatin1String("syntax error"), Qt::CaseInsensitive) || msg.contains(QLatin1String("incomplete input"), Qt::CaseInsensitive)
        || msg.contains(QLatin1String("wrong number of arguments"), Qt::CaseInsensitive)
        || msg.contains(QLatin1String("unrecognized token"), Qt::CaseInsensitive))
        return Error(errSyntax, ErrorText(errSyntax), msg);
    if (msg.contains(QLatin1String("cannot modify"), Qt::CaseInsensitive))
        return Error(errReadOnly, ErrorText(errReadOnly), msg);
    return Error(errReserved, ErrorText(errReserved), msg);
}

// Looks for the cause from the widest to the narrowest: read-only media, then the file, then its
// folder. The order matters because on read-only media the later checks would fail as well and
// blame the file or folder alone.
QString readOnlyCause(sqlite3* h, int rc)
{
    const int kind = rc & 0xff;
    if (!h || (kind != SQLITE_IOERR && kind != SQLITE_READONLY && kind != SQLITE_CANTOPEN))
        return QString();
    const char* name = sqlite3_db_filename(h, "main");
    if (!name || !*name)
        return QString();   // a database in memory
    // A file named through its folder's handle (a long path) is told by the path the user knows.
    QString path = QFile::decodeName(name);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        path = canonical;
    // The system's own error number behind the engine's last I/O failure on this handle; it
    // separates a refusal from a disk that fails.
    const int system = sqlite3_system_errno(h);
    if (system == EROFS || os::OnReadOnlyMedia(path))
        return os::FileWriteErrorText(EROFS, path);
    // A disk that fails to write (not a refusal) is the engine's to tell.
    if (kind == SQLITE_IOERR && system != EACCES && system != EPERM)
        return QString();
    if (QFileInfo::exists(path) && !writable(path))
        return QStringLiteral("The file ") + QDir::toNativeSeparators(path) + QStringLiteral(" is read-only.");
    const QString folder = QFileInfo(path).absolutePath();
    // The folder needs both write and search permission, as the journal is created in it.
    // SQLITE_READONLY is left out here, so an unwritable folder is not named as its cause.
    if (kind != SQLITE_READONLY && ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return os::FileWriteErrorText(EACCES, path);
    return QString();
}

Error engineError(sqlite3* h, int rc, const QString& message)
{
    Error e = errorFromMessage(rc, message);
    const QString cause = readOnlyCause(h, rc);
    // The number stays the one the callers test; the words say why the change could not be written.
    return cause.isEmpty() ? e : Error(e.number(), cause, message);
}

Error lastError(sqlite3* h, int rc)
{
    // The message is copied at once, because the engine's buffer is overwritten by later calls on
    // the handle. Without a handle only the general text for rc is to be had.
    const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
    // With a handle its extended code replaces rc, so the rc passed in counts only when h is null.
    return h ? engineError(h, sqlite3_extended_errcode(h), msg) : errorFromMessage(rc, msg);
}

sqlite3* require(const ConnectionPtr& c)
{
    if (!c || !c->h)
        throw Error(errObjectInvalid, ErrorText(errObjectInvalid));
    return c->h;
}

// The caller owns the result and must finalize it, or hand it to something that does.
sqlite3_stmt* prepare(sqlite3* h, const QString& sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(h, utf8.constData(), static_cast<int>(utf8.size()), &st, nullptr);
    if (rc != SQLITE_OK) {
        // Read before the finalize, which is another call on the handle and may change the error
        // it remembers.
        Error e = lastError(h, rc);
        sqlite3_finalize(st);
        throw e;
    }
    // The engine reports success with no statement for a text that is blank or only a comment.
    if (!st)   // blank statement
        throw Error(errSyntax, ErrorText(errSyntax), QStringLiteral("empty statement"));
    return st;
}

Statement::Statement(sqlite3* h, const QString& sql) : h_(h), st_(prepare(h, sql)) {}

// A cached statement comes back already reset and unbound, so both ways lead to the same starting
// state. The connection is held by plain pointer and must outlive this object.
Statement::Statement(Connection& c, const QString& sql) : h_(c.h)
{
    st_ = c.cache.take(sql);
    if (!st_)
        st_ = prepare(h_, sql);
    cache_ = &c;
    key_ = sql;
}

// A statement belongs to the handle it was prepared on. If the connection has since been closed or
// given another handle, it must not enter the cache and is finalized instead. After release() both
// pointers are null and finalizing null does nothing.
Statement::~Statement()
{
    if (cache_ && cache_->h == h_)
        cache_->cache.put(key_, st_);
    else
        sqlite3_finalize(st_);
}

// ---- the statement cache ---------------------------------------------------------------------

sqlite3_stmt* StatementCache::take(const QString& key, std::shared_ptr<const RecordShape>* shape)
{
    const auto it = kept_.find(key);
    if (it == kept_.end())
        return nullptr;
    // The entry leaves the cache with its statement, so no one else can be given it while it runs.
    // A caller that does not ask for the shape drops the cache's hold on it.
    sqlite3_stmt* st = it->st;
    if (shape)
        *shape = std::move(it->shape);
    kept_.erase(it);
    return st;
}

// Takes ownership of st in every case: it is either kept or finalized, and the caller must not
// touch it again. A text's first return only records its hash, the second keeps the statement, and
// a third run finds it ready.
void StatementCache::put(const QString& key, sqlite3_stmt* st, std::shared_ptr<const RecordShape> shape)
{
    if (!st)
        return;
    // A statement kept must hold no read of the file open and no values of its last run.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    // Only the hash is remembered, not the text. Two texts with the same hash merely let one be
    // kept a run early, since kept_ compares whole texts.
    const size_t h = qHash(key);
    if (!seen_.contains(h)) {
        // Emptying the set bounds its memory. Texts seen earlier then count as new, so even a kept
        // one is finalized at its next return.
        if (seen_.size() >= kSeenCapacity)
            seen_.clear();
        seen_.insert(h);
        sqlite3_finalize(st);
        return;
    }
    if (kept_.contains(key)) {   // a second statement of the text, made by a nested run
        sqlite3_finalize(st);
        return;
    }
    if (kept_.size() >= kCapacity) {
        // The stamp is set when a statement is put back, so the smallest belongs to the one left
        // idle longest. The scan covers at most kCapacity entries.
        auto oldest = kept_.begin();
        for (auto i = kept_.begin(); i != kept_.end(); ++i)
            if (i->used < oldest->used)
                oldest = i;
        sqlite3_finalize(oldest->st);
        kept_.erase(oldest);
    }
    kept_.insert(key, Entry{st, std::move(shape), ++clock_});
}

// Must run before the handle is closed, as SQLite will not close a connection that still has
// statements. The seen hashes stay, so a known text is kept again at its first return.
void StatementCache::clear()
{
    for (const Entry& e : std::as_const(kept_))
        sqlite3_finalize(e.st);
    kept_.clear();
}

void Statement::bind(const std::vector<Value>& params)
{
    // Values cannot be bound to a statement in the middle of a run, hence the reset. Clearing
    // makes places beyond the given values NULL instead of leaving those of the last run.
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    bindParams(st_, params);
}

void bindParams(sqlite3_stmt* st, const std::vector<Value>& params)
{
    if (static_cast<int>(params.size()) > sqlite3_bind_parameter_count(st))
        throw Error(errInvalidArgument, ErrorText(errInvalidArgument), QStringLiteral("too many parameters"));
    // The engine counts places from 1, so params[0] goes to place 1. Places without a value are
    // left as they were.
    for (size_t i = 0; i < params.size(); ++i)
        bindValue(st, static_cast<int>(i) + 1, params[i]);
}

bool Statement::step()
{
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // With prepare_v2, step reports the specific failure itself.
    Error e = lastError(h_, rc);
    // Comes after the error is read; it ends the failed run so that its locks are not held while
    // the exception travels.
    sqlite3_reset(st_);
    throw e;
}

Value Statement::column(int i, FieldType type) const
{
    return readValue(st_, i, type == FieldType::Date);
}

Value Statement::column(int i) const
{
    return readValue(st_, i, false);
}

void bindValue(sqlite3_stmt* st, int index, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: sqlite3_bind_null(st, index); break;
    case Value::Kind::Integer: sqlite3_bind_int64(st, index, v.toLongLong()); break;
    case Value::Kind::Double: sqlite3_bind_double(st, index, v.toDouble()); break;
    case Value::Kind::Text:
    case Value::Kind::Date: {
        const QByteArray t = v.isoText().toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, because t is gone before the statement
        // is stepped.
        sqlite3_bind_text(st, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

static QString textOf(const unsigned char* p, int n)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(p), n);
}

static Value dateOrText(const QString& s, bool isDate)
{
    if (isDate && !s.isEmpty()) {
        const QDateTime dt = Value(s).toDateTime();
        // Only a short text at midnight becomes a plain date: "2024-03-05" has 10 characters and
        // does, while "2024-03-05 00:00:00" keeps its time. Text that does not read as a date
        // stays text.
        if (dt.isValid())
            return dt.time() == QTime(0, 0) && s.trimmed().size() <= 10 ? Value(dt.date()) : Value(dt);
    }
    return Value(s);
}

Value textValue(const char* p, qsizetype n, bool isDate)
{
    return dateOrText(QString::fromUtf8(p, n), isDate);
}

Value readValue(sqlite3_stmt* st, int i, bool isDate)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL: return Value();
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(st, i));
    default: {
        // The text is fetched before its length: the fetch may convert the value, and the length
        // then counts the converted UTF-8 bytes. Blobs come this way too and are read as UTF-8.
        const unsigned char* p = sqlite3_column_text(st, i);
        return dateOrText(textOf(p, sqlite3_column_bytes(st, i)), isDate);
    }
    }
}

// For arguments of SQL functions, which carry no column type, so date text stays text here.
Value fromSqlite(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return Value();
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return Value(sqlite3_value_double(v));
    default: {
        const unsigned char* p = sqlite3_value_text(v);
        return Value(textOf(p, sqlite3_value_bytes(v)));
    }
    }
}

int defaultSize(FieldType t)
{
    switch (t) {
    case FieldType::Boolean:
    case FieldType::Byte: return 1;
    case FieldType::Integer: return 2;
    case FieldType::Long:
    case FieldType::Counter:
    case FieldType::Single: return 4;
    case FieldType::Currency:
    case FieldType::Double:
    case FieldType::Date: return 8;
    case FieldType::Text: return 255;
    case FieldType::Memo: return 0;
    }
    return 0;
}

// The order of the tests decides. SMALLINT must be caught before the test for any name containing
// INT, which makes BIGINT a Long. INTEGER is a Counter only as the primary key and otherwise falls
// through to Long.
FieldType typeFromDecl(const QString& declIn, bool primaryKeyInteger, int* size)
{
    const QString decl = declIn.trimmed().toUpper();
    FieldType t = FieldType::Text;
    // -1 marks that no size was declared, so TEXT(50) gives 50 and TEXT(0) gives 0, while plain
    // TEXT takes the default of 255.
    int sz = -1;
    static const QRegularExpression textSize(QStringLiteral("^(TEXT|VARCHAR|CHAR|NVARCHAR)\\s*\\(\\s*(\\d+)\\s*\\)$"));
    const QRegularExpressionMatch m = textSize.match(decl);
    if (m.hasMatch()) {
        t = FieldType::Text;
        sz = m.captured(2).toInt();
    } else if (decl == QLatin1String("INTEGER") && primaryKeyInteger) {
        t = FieldType::Counter;
    } else if (decl == QLatin1String("MEMOTEXT") || decl == QLatin1String("MEMO")) {
        t = FieldType::Memo;
    } else if (decl == QLatin1String("YESNO") || decl == QLatin1String("BOOLEAN") || decl == QLatin1String("BIT")) {
        t = FieldType::Boolean;
    } else if (decl == QLatin1String("BYTE")) {
        t = FieldType::Byte;
    } else if (decl == QLatin1String("SHORT") || decl == QLatin1String("SMALLINT")) {
        t = FieldType::Integer;
    } else if (decl == QLatin1String("LONG") || decl.contains(QLatin1String("INT"))) {
        t = FieldType::Long;
    } else if (decl == QLatin1String("CURRENCY")) {
        t = FieldType::Currency;
    } else if (decl == QLatin1String("SINGLE")) {
        t = FieldType::Single;
    } else if (decl == QLatin1String("DATETEXT") || decl == QLatin1String("DATETIME") || decl == QLatin1String("DATE")) {
        t = FieldType::Date;
    } else if (decl.contains(QLatin1String("REAL")) || decl.contains(QLatin1String("FLOA")) || decl.contains(QLatin1String("DOUB"))
               || decl == QLatin1String("NUM") || decl == QLatin1String("NUMERIC")) {
        t = FieldType::Double;
    } else {
        t = FieldType::Text;   // TEXT, CHAR, CLOB or no type at all
    }
    if (size)
        *size = sz >= 0 ? sz : defaultSize(t);
    return t;
}

} // namespace db::engine
