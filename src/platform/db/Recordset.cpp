#include "Recordset.h"
#include "DatabaseImpl.h"
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace db {

using namespace engine;

namespace {

enum EditMode { None, Adding, Editing };

const char* const kRowidName = "__rs_rowid";

Error noCurrent() { return Error(errNoCurrentRecord, ErrorText(errNoCurrentRecord)); }
Error readOnly() { return Error(errReadOnly, ErrorText(errReadOnly)); }

// Removes "table." qualifiers outside quoted texts ("PERSON.SSN = 'a.b'" -> "SSN = 'a.b'").
QString stripQualifiers(const QString& criteria)
{
    static const QRegularExpression qual(QStringLiteral("(\\[[^\\]]*\\]|\"[^\"]*\"|[A-Za-z_][A-Za-z0-9_]*)\\s*\\.\\s*(?=[\\[\"A-Za-z_])"));
    QString out;
    qsizetype i = 0;
    while (i < criteria.size()) {
        if (criteria[i] == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < criteria.size()) {
                if (criteria[j] == QLatin1Char('\'')) {
                    if (j + 1 < criteria.size() && criteria[j + 1] == QLatin1Char('\''))
                        j += 2;
                    else
                        break;
                } else {
                    ++j;
                }
            }
            out += criteria.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        qsizetype j = criteria.indexOf(QLatin1Char('\''), i);
        if (j < 0)
            j = criteria.size();
        QString chunk = criteria.mid(i, j - i);
        chunk.replace(qual, QString());
        out += chunk;
        i = j;
    }
    return out;
}

// "PERSON" or "[1095C]": a table's name alone.
bool isBareName(const QString& s)
{
    if (s.size() > 2 && s.front() == QLatin1Char('[') && s.back() == QLatin1Char(']'))
        return !QStringView(s).mid(1, s.size() - 2).contains(QLatin1Char(']'));
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.unicode() < 128 && (std::isalnum(static_cast<unsigned char>(c.unicode())) || c == QLatin1Char('_'))))
            return false;
    return true;
}

} // namespace

} // namespace db

namespace db::engine {

// What a record set knows of its statement's columns, made once per statement text.
struct RecordShape {
    struct Col {
        QString name;
        QString table;   // origin table, empty for an expression
        QString origin;  // origin column
        FieldType type = FieldType::Text;
        int size = 0;
        bool declared = false;
        bool isDate = false;
    };
    std::vector<Col> cols;
    bool withRowid = false;   // the statement's first column is the row id of the one table
    bool updatable = false;
    QString schema, table;    // the one table a dynaset changes
    int schemaVersion = 0;    // the file's schema when the shape was made
    // How much the statement read the last time it ran: the next run makes room for as much at
    // once instead of growing its store step by step (a company's list reads thousands of rows).
    mutable size_t lastCells = 0, lastText = 0;

    // The first field of the name (letter case ignored), or -1.
    int find(QStringView name) const
    {
        if (slots.empty())
            return -1;
        const uint h = foldedHash(name);
        const size_t mask = slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const int c = slots[i];
            if (c < 0)
                return -1;
            if (hashes[static_cast<size_t>(c)] != h)
                continue;
            // The program names its fields as the tables spell them: the exact comparison
            // settles nearly every look-up, the one ignoring case the rest.
            const QStringView known(cols[static_cast<size_t>(c)].name);
            if (known == name || known.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        }
    }

    void index()
    {
        size_t n = 8;
        while (n < cols.size() * 2)
            n *= 2;
        slots.assign(n, -1);
        hashes.clear();
        for (size_t c = 0; c < cols.size(); ++c) {
            const uint h = foldedHash(cols[c].name);
            hashes.push_back(h);
            if (find(cols[c].name) >= 0)
                continue;   // the first of equal names wins
            size_t i = h & (n - 1);
            while (slots[i] >= 0)
                i = (i + 1) & (n - 1);
            slots[i] = static_cast<int>(c);
        }
    }

private:
    // A hash that ignores letter case the way QString::compare does, without copying the name.
    static uint foldedHash(QStringView s)
    {
        uint h = 2166136261u;
        for (QChar ch : s) {
            char16_t u = ch.unicode();
            if (u >= 'A' && u <= 'Z')
                u = static_cast<char16_t>(u + 32);
            else if (u >= 128)
                u = ch.toCaseFolded().unicode();
            h = (h ^ u) * 16777619u;
        }
        return h;
    }
    std::vector<int> slots;   // open addressing: field index or -1
    std::vector<uint> hashes; // per field
};

} // namespace db::engine

namespace db {

namespace {

// One value of a row as read from the engine. Texts are kept as the engine's bytes, one after
// the other in the set's text store, and become QStrings only when a field is read: a set reads
// every column of every row, a program mostly a few of them.
struct Cell {
    int kind = SQLITE_NULL;   // SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT or SQLITE_TEXT (blobs as text)
    int len = 0;
    union {
        long long i;
        double d;
        size_t off;
    };
    Cell() : i(0) {}
};

// The file's schema version: a record shape made under another one is made again. When another
// handle changed the schema, the connection's own copy of it is read again first: a statement
// prepared meanwhile would describe the old columns (the engine prepares it again only when it
// runs).
int schemaVersion(Connection& c)
{
    int version = 0;
    {
        Statement st(c, QStringLiteral("PRAGMA schema_version"));
        version = st.step() ? sqlite3_column_int(st.get(), 0) : 0;
    }
    if (version != c.schemaVersion) {
        Statement touch(c, QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
        touch.step();
        c.schemaVersion = version;
    }
    return version;
}

// Memory of the row stores. A store of megabytes is mapped on its own and asked for in huge
// pages: filling a company's rows into fresh memory otherwise takes a page fault every 4 kB, and
// on a virtual machine those cost more than reading the rows from the file.
constexpr size_t kHugePage = size_t(2) << 20;

void* storeAllocate(size_t bytes)
{
    if (bytes < kHugePage)
        return ::operator new(bytes);
    const size_t size = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    // Keep the huge-page aligned part only.
    char* const base = static_cast<char*>(raw);
    char* const aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(base) + kHugePage - 1) & ~(uintptr_t(kHugePage) - 1));
    if (aligned > base)
        munmap(base, static_cast<size_t>(aligned - base));
    const size_t tail = static_cast<size_t>(base + size + kHugePage - (aligned + size));
    if (tail > 0)
        munmap(aligned + size, tail);
    madvise(aligned, size, MADV_HUGEPAGE);   // a hint: without huge pages it works as before
    return aligned;
}

void storeFree(void* p, size_t bytes) noexcept
{
    if (bytes < kHugePage)
        ::operator delete(p);
    else
        munmap(p, (bytes + kHugePage - 1) & ~(kHugePage - 1));
}

template <class T>
struct StoreAllocator {
    using value_type = T;
    StoreAllocator() noexcept = default;
    template <class U>
    StoreAllocator(const StoreAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(storeAllocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { storeFree(p, n * sizeof(T)); }
    friend bool operator==(const StoreAllocator&, const StoreAllocator&) { return true; }
    friend bool operator!=(const StoreAllocator&, const StoreAllocator&) { return false; }
};

template <class T>
using Store = std::vector<T, StoreAllocator<T>>;
using CellStore = Store<Cell>;

// Makes room for `more` elements. A store that outgrows its first megabyte gets room for
// `bigRoom` at once: the room is address space only until rows are written into it, so a company's
// thousands of rows are never copied to a larger store again and again as they arrive.
template <class T>
void makeRoom(Store<T>& v, size_t more, size_t bigRoom)
{
    if (v.capacity() - v.size() >= more)
        return;
    const size_t need = v.size() + more;
    if (need * sizeof(T) < (size_t(1) << 20))
        v.reserve(std::max(need, v.capacity() * 2));
    else
        v.reserve(std::max(need * 2, bigRoom));
}

// The stores of rows that closed sets leave behind, kept for the next set on this thread to fill
// again. A company's list fills megabytes; memory freed that large goes back to the system, and
// mapping it in again page by page cost more than reading the rows.
constexpr size_t kBigCellRoom = size_t(1) << 22;   // 64 MB of cells
constexpr size_t kBigTextRoom = size_t(1) << 27;   // 128 MB of texts

struct RowStore {
    Store<long long> rowids;
    CellStore cells;
    Store<char> text;
    size_t bytes() const { return rowids.capacity() * sizeof(long long) + cells.capacity() * sizeof(Cell) + text.capacity(); }
};

class StorePool {
public:
    // The largest store kept, emptied; an empty one when none is.
    RowStore take()
    {
        RowStore out;
        if (!kept_.empty()) {
            auto biggest = std::max_element(kept_.begin(), kept_.end(),
                                            [](const RowStore& a, const RowStore& b) { return a.bytes() < b.bytes(); });
            out = std::move(*biggest);
            kept_.erase(biggest);
            out.rowids.clear();
            out.cells.clear();
            out.text.clear();
        }
        return out;
    }
    void give(RowStore&& store)
    {
        const size_t size = store.bytes();
        if (size < kWorthKeeping || size > kMostKept)
            return;
        kept_.push_back(std::move(store));
        // Two stores serve a set read inside another one's loop; the smallest goes first.
        while (kept_.size() > 2 || total() > kMostKept) {
            auto smallest = std::min_element(kept_.begin(), kept_.end(),
                                             [](const RowStore& a, const RowStore& b) { return a.bytes() < b.bytes(); });
            kept_.erase(smallest);
        }
    }

private:
    static constexpr size_t kWorthKeeping = size_t(256) << 10;   // smaller ones come from the heap's own free lists
    // Mostly address space: only the part a set wrote into is in memory.
    static constexpr size_t kMostKept = size_t(1) << 30;
    size_t total() const
    {
        size_t t = 0;
        for (const RowStore& r : kept_)
            t += r.bytes();
        return t;
    }
    std::vector<RowStore> kept_;
};

thread_local StorePool tStorePool;

} // namespace

struct Recordset::Impl {
    using Col = RecordShape::Col;
    ConnectionPtr conn;
    QString sql;
    std::vector<Value> params;
    std::shared_ptr<const RecordShape> shape;
    // The rows, read when the set opens: one flat run of cells, row after row, and their texts.
    Store<long long> rowids;
    CellStore cells;
    Store<char> text;
    long cur = -1;
    bool bof = true, eof = true, curDeleted = false;
    long seenHigh = -1;
    long added = 0;
    EditMode mode = None;
    std::vector<Value> buf;
    std::vector<bool> dirty;

    ~Impl() { giveBackStore(); }
    void takeStore()
    {
        if (cells.capacity() > 0)
            return;   // a set read again keeps its own
        RowStore r = tStorePool.take();
        rowids = std::move(r.rowids);
        cells = std::move(r.cells);
        text = std::move(r.text);
    }
    void giveBackStore()
    {
        RowStore r;
        r.rowids = std::move(rowids);
        r.cells = std::move(cells);
        r.text = std::move(text);
        rowids.clear();
        cells.clear();
        text.clear();
        tStorePool.give(std::move(r));
    }
    const std::vector<Col>& cols() const { return shape->cols; }
    long n() const { return static_cast<long>(rowids.size()); }
    size_t nc() const { return shape->cols.size(); }
    const Cell& cellAt(long r, size_t c) const { return cells[static_cast<size_t>(r) * nc() + c]; }
    Value cell(long r, size_t c) const
    {
        static const char kEmpty[] = "";
        const Cell& x = cellAt(r, c);
        switch (x.kind) {
        case SQLITE_NULL: return Value();
        case SQLITE_INTEGER: return Value(x.i);
        case SQLITE_FLOAT: return Value(x.d);
        default: return textValue(x.len ? text.data() + x.off : kEmpty, x.len, shape->cols[c].isDate);
        }
    }
    std::vector<Value> rowValues(long r) const
    {
        std::vector<Value> v;
        v.reserve(nc());
        for (size_t c = 0; c < nc(); ++c)
            v.push_back(cell(r, c));
        return v;
    }
    // Appends the statement's current row (its columns from `first` on) to `into`.
    void readRow(sqlite3_stmt* s, int first, CellStore& into)
    {
        // Each column is taken once as the engine's value and read through it: the column_*
        // calls would look the column up again for its type, its text and its length. The
        // connection is used by one thread only, which is what reading such a value asks.
        const size_t count = nc();
        const size_t base = into.size();
        makeRoom(into, count, kBigCellRoom);
        into.resize(base + count);
        Cell* out = into.data() + base;
        for (size_t k = 0; k < count; ++k) {
            Cell& c = out[k];
            sqlite3_value* v = sqlite3_column_value(s, first + static_cast<int>(k));
            c.kind = sqlite3_value_type(v);
            switch (c.kind) {
            case SQLITE_NULL: break;
            case SQLITE_INTEGER: c.i = sqlite3_value_int64(v); break;
            case SQLITE_FLOAT: c.d = sqlite3_value_double(v); break;
            default: {
                c.kind = SQLITE_TEXT;
                const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
                c.len = sqlite3_value_bytes(v);
                c.off = text.size();
                if (c.len > 0) {
                    makeRoom(text, static_cast<size_t>(c.len), kBigTextRoom);
                    text.insert(text.end(), p, p + c.len);
                }
                break;
            }
            }
        }
    }
    void eraseRow(long r)
    {
        rowids.erase(rowids.begin() + r);
        const auto from = cells.begin() + static_cast<qsizetype>(r * static_cast<long>(nc()));
        cells.erase(from, from + static_cast<qsizetype>(nc()));
    }
    bool hasCurrent() const { return !bof && !eof && !curDeleted && cur >= 0 && cur < n(); }
    void at(long i)
    {
        cur = i;
        bof = eof = curDeleted = false;
        mode = None;
        if (i > seenHigh)
            seenHigh = i;
    }
    void load(int type);
    std::shared_ptr<RecordShape> describe(sqlite3* h, int type, sqlite3_stmt*& st);
    CellStore fetchRow(sqlite3* h, long long rowid);
    void find(const QString& criteria, long from, int step, bool& noMatch);
};

static QString qualifiedTable(const QString& schema, const QString& table)
{
    return (schema.isEmpty() || schema == QLatin1String("main") ? QString() : quoteIdent(schema) + QLatin1Char('.')) + quoteIdent(table);
}

// Prepares the set's statement and learns its columns: a dynaset over one table reads each row's
// id beside it, so that a change finds its row again.
std::shared_ptr<RecordShape> Recordset::Impl::describe(sqlite3* h, int type, sqlite3_stmt*& out)
{
    auto shape = std::make_shared<RecordShape>();
    std::unique_ptr<Statement> st;
    static const QRegularExpression selectHead(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b|ALL\\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression notUpdatable(QStringLiteral("\\b(GROUP\\s+BY|UNION|INTERSECT|EXCEPT|DISTINCT)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch head = selectHead.match(sql);
    if (type == dbOpenDynaset && head.hasMatch() && !notUpdatable.match(sql).hasMatch()) {
        const QString injected = sql.left(head.capturedEnd()) + QStringLiteral("rowid AS ") + QLatin1String(kRowidName)
                                 + QStringLiteral(", ") + sql.mid(head.capturedEnd());
        try {
            auto candidate = std::make_unique<Statement>(h, injected);
            sqlite3_stmt* s = candidate->get();
            const int count = sqlite3_column_count(s);
            QString t, db;
            bool single = count > 1;
            for (int i = 0; i < count && single; ++i) {
                const char* ct = sqlite3_column_table_name(s, i);
                const char* cd = sqlite3_column_database_name(s, i);
                if (!ct) {
                    if (i == 0)
                        single = false;
                    continue;
                }
                const QString tn = QString::fromUtf8(ct), dn = QString::fromUtf8(cd ? cd : "main");
                if (t.isEmpty()) {
                    t = tn;
                    db = dn;
                } else if (tn.compare(t, Qt::CaseInsensitive) != 0 || dn.compare(db, Qt::CaseInsensitive) != 0) {
                    single = false;
                }
            }
            if (single && !t.isEmpty()) {
                st = std::move(candidate);
                shape->withRowid = true;
                shape->updatable = true;
                shape->table = t;
                shape->schema = db;
            }
        } catch (const Error&) {
            // Not one table with a row id (a join, a view): read-only.
        }
    }
    if (!st)
        st = std::make_unique<Statement>(h, sql);
    sqlite3_stmt* s = st->get();
    const int count = sqlite3_column_count(s);
    if (count == 0)
        throw Error(errInvalidOperation, ErrorText(errInvalidOperation), QStringLiteral("not a query: %1").arg(sql));
    const int first = shape->withRowid ? 1 : 0;
    for (int i = first; i < count; ++i) {
        Col c;
        c.name = QString::fromUtf8(sqlite3_column_name(s, i));
        const char* ct = sqlite3_column_table_name(s, i);
        const char* co = sqlite3_column_origin_name(s, i);
        c.table = ct ? QString::fromUtf8(ct) : QString();
        c.origin = co ? QString::fromUtf8(co) : QString();
        const char* decl = sqlite3_column_decltype(s, i);
        c.declared = decl != nullptr;
        if (decl) {
            // An auto-numbered key of its table is a counter.
            bool counter = false;
            if (ct && co) {
                const char* cd = sqlite3_column_database_name(s, i);
                int notNull = 0, pk = 0, autoinc = 0;
                if (sqlite3_table_column_metadata(h, cd, ct, co, nullptr, nullptr, &notNull, &pk, &autoinc) == SQLITE_OK)
                    counter = autoinc || (pk && QString::fromUtf8(decl).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0);
            }
            c.type = typeFromDecl(QString::fromUtf8(decl), counter, &c.size);
        }
        c.isDate = c.type == FieldType::Date;
        shape->cols.push_back(c);
    }
    shape->index();
    out = st->release();
    return shape;
}

void Recordset::Impl::load(int type)
{
    sqlite3* h = require(conn);
    takeStore();
    rowids.clear();
    cells.clear();
    text.clear();

    // The statement and its shape come back from the connection when the text was opened before
    // under the same schema.
    const QString key = (type == dbOpenDynaset ? QStringLiteral("D:") : QStringLiteral("S:")) + sql;
    const int version = schemaVersion(*conn);
    std::shared_ptr<const RecordShape> kept;
    sqlite3_stmt* s = conn->cache.take(key, &kept);
    if (s && (!kept || kept->schemaVersion != version)) {
        sqlite3_finalize(s);   // its columns may have changed: described again below
        s = nullptr;
    }
    if (s) {
        shape = std::move(kept);
    } else {
        std::shared_ptr<RecordShape> made = describe(h, type, s);
        made->schemaVersion = version;
        shape = std::move(made);
    }
    struct GiveBack {
        Connection& c;
        const QString& key;
        sqlite3_stmt* s;
        std::shared_ptr<const RecordShape> shape;
        ~GiveBack() { c.cache.put(key, s, std::move(shape)); }
    } giveBack{*conn, key, s, shape};

    bindParams(s, params);
    const int first = shape->withRowid ? 1 : 0;
    constexpr size_t kMostCellsReserved = size_t(1) << 22;   // 64 MB of cells
    cells.reserve(std::min(shape->lastCells, kMostCellsReserved));
    text.reserve(std::min(shape->lastText, kMostCellsReserved * 8));
    if (nc() > 0)
        rowids.reserve(cells.capacity() / nc());
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        makeRoom(rowids, 1, kBigCellRoom / 8);
        rowids.push_back(first ? sqlite3_column_int64(s, 0) : 0);
        readRow(s, first, cells);
    }
    if (rc != SQLITE_DONE)
        throw lastError(h, rc);
    shape->lastCells = cells.size();
    shape->lastText = text.size();
    // The engine prepared the statement again as it ran (the schema changed in between): its
    // columns are no longer the ones described.
    if (sqlite3_column_count(s) != first + static_cast<int>(nc()))
        throw Error(errLocked, ErrorText(errLocked), QStringLiteral("the tables changed while the set was read"));
    mode = None;
    added = 0;
    seenHigh = -1;
    curDeleted = false;
    if (rowids.empty()) {
        cur = -1;
        bof = eof = true;
    } else {
        at(0);
    }
}

CellStore Recordset::Impl::fetchRow(sqlite3* h, long long rowid)
{
    QStringList sel;
    for (const Col& c : cols())
        sel << (c.origin.isEmpty() || c.table.isEmpty() ? QStringLiteral("NULL") : quoteIdent(c.origin));
    Q_UNUSED(h);
    Statement st(*conn, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(sel.join(QStringLiteral(", ")), qualifiedTable(shape->schema, shape->table)));
    st.bind({Value(rowid)});
    CellStore r;
    if (st.step())
        readRow(st.get(), 0, r);
    else
        r.assign(nc(), Cell());
    return r;
}

// ---- opening ---------------------------------------------------------------------------------

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sql, int type)
{
    return OpenRecordset(sql, {}, type);
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sql, const std::vector<Value>& params, int type)
{
    require(d->conn);
    if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot && type != dbOpenForwardOnly)
        throw Error(errInvalidArgument, ErrorText(errInvalidArgument));
    std::unique_ptr<Recordset> rs(new Recordset());
    rs->d = std::make_unique<Recordset::Impl>();
    rs->d->conn = d->conn;
    QString sqlText = sql.trimmed();
    // A bare table name opens the whole table, as the engine's table-type sets did.
    if (isBareName(sqlText))
        sqlText = QStringLiteral("SELECT * FROM ") + sqlText;
    while (sqlText.endsWith(QLatin1Char(';')))
        sqlText.chop(1);
    rs->d->sql = sqlText;
    rs->d->params = params;
    rs->type_ = type == dbOpenTable ? dbOpenDynaset : type;
    rs->d->load(rs->type_);
    rs->type_ = type;
    rs->open_ = true;
    return rs;
}

// ---- navigation ------------------------------------------------------------------------------

Recordset::~Recordset() = default;

static void requireOpen(bool open)
{
    if (!open)
        throw Error(errObjectInvalid, ErrorText(errObjectInvalid));
}

bool Recordset::Eof() const
{
    requireOpen(open_);
    return d->eof;
}

bool Recordset::Bof() const
{
    requireOpen(open_);
    return d->bof;
}

void Recordset::MoveFirst()
{
    requireOpen(open_);
    if (d->rowids.empty())
        throw noCurrent();
    if (type_ == dbOpenForwardOnly && d->cur > 0)
        throw Error(errNotSupported, ErrorText(errNotSupported));
    d->at(0);
}

void Recordset::MoveLast()
{
    requireOpen(open_);
    if (d->rowids.empty())
        throw noCurrent();
    d->at(d->n() - 1);
}

void Recordset::MoveNext()
{
    requireOpen(open_);
    if (d->eof)
        throw noCurrent();
    const long next = d->bof ? 0 : (d->curDeleted ? d->cur : d->cur + 1);
    if (next >= d->n()) {
        d->mode = None;
        d->cur = d->n();
        d->eof = true;
        d->bof = d->rowids.empty();
        d->curDeleted = false;
        return;
    }
    d->at(next);
}

void Recordset::MovePrevious()
{
    requireOpen(open_);
    if (type_ == dbOpenForwardOnly)
        throw Error(errNotSupported, ErrorText(errNotSupported));
    if (d->bof)
        throw noCurrent();
    const long prev = d->eof ? d->n() - 1 : d->cur - 1;
    if (prev < 0) {
        d->mode = None;
        d->cur = -1;
        d->bof = true;
        d->eof = d->rowids.empty();
        d->curDeleted = false;
        return;
    }
    d->at(prev);
}

long Recordset::RecordCount() const
{
    requireOpen(open_);
    return std::min(d->n(), d->seenHigh + 1 + d->added);
}

long Recordset::AbsolutePosition() const
{
    requireOpen(open_);
    return d->hasCurrent() ? d->cur : -1;
}

void Recordset::SetAbsolutePosition(long pos)
{
    requireOpen(open_);
    if (type_ == dbOpenForwardOnly)
        throw Error(errNotSupported, ErrorText(errNotSupported));
    if (pos < 0 || pos >= d->n())
        throw Error(errInvalidArgument, ErrorText(errInvalidArgument));
    d->at(pos);
}

// ---- finding ---------------------------------------------------------------------------------

namespace {

// Evaluates a criteria text against rows of the set, one row at a time, with SQLite itself:
// the row's values stand in a one-row table whose columns carry the set's names.
class CriteriaEvaluator {
public:
    CriteriaEvaluator(sqlite3* h, const QStringList& names, const std::vector<bool>& textual, const QString& alias,
                      const QString& criteria)
    {
        QStringList cols;
        QStringList used;
        for (int i = 0; i < names.size(); ++i) {
            QString n = names[i];
            if (used.contains(n, Qt::CaseInsensitive))
                n = QStringLiteral("%1:%2").arg(n).arg(i);
            used << n;
            const QString p = QStringLiteral("?%1").arg(i + 1);
            cols << (textual[static_cast<size_t>(i)] ? QStringLiteral("CAST(%1 AS TEXT) COLLATE NOCASE").arg(p) : p) + QStringLiteral(" AS ")
                        + quoteIdent(n);
        }
        if (cols.isEmpty())
            cols << QStringLiteral("NULL AS \"_\"");
        const QString inner = QStringLiteral("(SELECT %1) AS %2").arg(cols.join(QStringLiteral(", ")), quoteIdent(alias));
        try {
            st_ = std::make_unique<Statement>(h, QStringLiteral("SELECT (%1) FROM %2").arg(criteria, inner));
        } catch (const Error& e) {
            const QString stripped = stripQualifiers(criteria);
            if (stripped == criteria)
                throw;
            st_ = std::make_unique<Statement>(h, QStringLiteral("SELECT (%1) FROM %2").arg(stripped, inner));
        }
    }

    // Binds the value of one field; texts straight from the set's store (they stay put meanwhile).
    void bindCell(int index, const Cell& c, const char* text)
    {
        sqlite3_stmt* s = st_->get();
        switch (c.kind) {
        case SQLITE_NULL: sqlite3_bind_null(s, index); break;
        case SQLITE_INTEGER: sqlite3_bind_int64(s, index, c.i); break;
        case SQLITE_FLOAT: sqlite3_bind_double(s, index, c.d); break;
        default: sqlite3_bind_text(s, index, c.len ? text + c.off : "", c.len, SQLITE_STATIC); break;
        }
    }
    void bindValueAt(int index, const Value& v) { bindValue(st_->get(), index, v); }
    void reset() { sqlite3_reset(st_->get()); }

    bool matches()
    {
        if (!st_->step())
            return false;
        sqlite3_stmt* s = st_->get();
        const int t = sqlite3_column_type(s, 0);
        const bool hit = t != SQLITE_NULL && (t == SQLITE_TEXT ? Value(readValue(s, 0, false)).toDouble() != 0 : sqlite3_column_double(s, 0) != 0);
        sqlite3_reset(s);
        return hit;
    }

private:
    std::unique_ptr<Statement> st_;
};

} // namespace

void Recordset::Impl::find(const QString& criteria, long from, int step, bool& noMatch)
{
    Impl& d = *this;
    QStringList names;
    std::vector<bool> textual;
    for (const auto& c : d.cols()) {
        names << c.name;
        textual.push_back(!c.declared || c.type == FieldType::Text || c.type == FieldType::Memo || c.type == FieldType::Date);
    }
    const QString alias = d.shape->table.isEmpty() ? QStringLiteral("rs") : d.shape->table;
    CriteriaEvaluator eval(require(d.conn), names, textual, alias, criteria);
    for (long i = from; i >= 0 && i < d.n(); i += step) {
        eval.reset();
        for (size_t c = 0; c < d.nc(); ++c) {
            // A date is compared in the form it is read in.
            if (d.cols()[c].isDate)
                eval.bindValueAt(static_cast<int>(c) + 1, d.cell(i, c));
            else
                eval.bindCell(static_cast<int>(c) + 1, d.cellAt(i, c), d.text.data());
        }
        if (eval.matches()) {
            d.at(i);
            noMatch = false;
            return;
        }
    }
    noMatch = true;
}

void Recordset::FindFirst(const QString& criteria)
{
    requireOpen(open_);
    if (type_ == dbOpenForwardOnly)
        throw Error(errNotSupported, ErrorText(errNotSupported));
    d->find(criteria, 0, 1, noMatch_);
}

void Recordset::FindNext(const QString& criteria)
{
    requireOpen(open_);
    if (type_ == dbOpenForwardOnly)
        throw Error(errNotSupported, ErrorText(errNotSupported));
    const long from = d->bof ? 0 : (d->eof ? d->n() : (d->curDeleted ? d->cur : d->cur + 1));
    d->find(criteria, from, 1, noMatch_);
}

void Recordset::FindLast(const QString& criteria)
{
    requireOpen(open_);
    if (type_ == dbOpenForwardOnly)
        throw Error(errNotSupported, ErrorText(errNotSupported));
    d->find(criteria, d->n() - 1, -1, noMatch_);
}

void Recordset::FindPrevious(const QString& criteria)
{
    requireOpen(open_);
    if (type_ == dbOpenForwardOnly)
        throw Error(errNotSupported, ErrorText(errNotSupported));
    const long from = d->eof ? d->n() - 1 : d->cur - 1;
    d->find(criteria, from, -1, noMatch_);
}

// ---- fields ----------------------------------------------------------------------------------

int Recordset::FieldCount() const
{
    requireOpen(open_);
    return static_cast<int>(d->nc());
}

Field Recordset::Fields(int index)
{
    requireOpen(open_);
    if (index < 0 || index >= FieldCount())
        throw Error(errItemNotFound, ErrorText(errItemNotFound), QStringLiteral("field %1").arg(index));
    return Field(this, index);
}

Field Recordset::Fields(const QString& name)
{
    requireOpen(open_);
    // Called for every field of every row: the name is looked at in place, never copied.
    QStringView n(name);
    if (!n.isEmpty() && (n.front().isSpace() || n.back().isSpace()))
        n = n.trimmed();
    if (n.size() >= 2 && n.front() == QLatin1Char('[') && n.back() == QLatin1Char(']'))
        n = n.mid(1, n.size() - 2);
    const int hit = d->shape->find(n);
    if (hit >= 0)
        return Field(this, hit);
    // "TABLE.COLUMN", as joined sets name their fields.
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        QString t = n.left(dot).toString(), c = n.mid(dot + 1).toString();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            t = t.mid(1, t.size() - 2);
        if (c.startsWith(QLatin1Char('[')) && c.endsWith(QLatin1Char(']')))
            c = c.mid(1, c.size() - 2);
        const auto& cols = d->cols();
        for (size_t i = 0; i < cols.size(); ++i)
            if (cols[i].table.compare(t, Qt::CaseInsensitive) == 0
                && (cols[i].origin.compare(c, Qt::CaseInsensitive) == 0 || cols[i].name.compare(c, Qt::CaseInsensitive) == 0))
                return Field(this, static_cast<int>(i));
    }
    throw Error(errItemNotFound, ErrorText(errItemNotFound), QStringLiteral("field %1").arg(name));
}

QString Field::Name() const
{
    requireOpen(rs_->open_);
    return rs_->d->cols()[static_cast<size_t>(index_)].name;
}

FieldType Field::Type() const
{
    requireOpen(rs_->open_);
    const auto& c = rs_->d->cols()[static_cast<size_t>(index_)];
    if (c.declared)
        return c.type;
    const Recordset::Impl& d = *rs_->d;
    if (d.mode == None) {
        const int kind = d.hasCurrent() ? d.cellAt(d.cur, static_cast<size_t>(index_)).kind : SQLITE_NULL;
        return kind == SQLITE_INTEGER ? FieldType::Long : kind == SQLITE_FLOAT ? FieldType::Double : FieldType::Text;
    }
    const Value& v = d.buf[static_cast<size_t>(index_)];
    switch (v.kind()) {
    case Value::Kind::Integer: return FieldType::Long;
    case Value::Kind::Double: return FieldType::Double;
    case Value::Kind::Date: return FieldType::Date;
    default: return FieldType::Text;
    }
}

int Field::Size() const
{
    requireOpen(rs_->open_);
    const auto& c = rs_->d->cols()[static_cast<size_t>(index_)];
    return c.declared ? c.size : defaultSize(Type());
}

Value Field::value() const
{
    requireOpen(rs_->open_);
    const Recordset::Impl& d = *rs_->d;
    if (d.mode != None)
        return d.buf[static_cast<size_t>(index_)];
    if (d.curDeleted)
        throw Error(errRecordDeleted, ErrorText(errRecordDeleted));
    if (!d.hasCurrent())
        throw noCurrent();
    return d.cell(d.cur, static_cast<size_t>(index_));
}

// Most fields a program reads are texts and whole numbers of the current row, read once each:
// they are taken straight from the row as read, with no Value made in between.
QString Field::toString() const
{
    const Recordset::Impl& d = *rs_->d;
    if (rs_->open_ && d.mode == None && d.hasCurrent()) {
        const Cell& x = d.cellAt(d.cur, static_cast<size_t>(index_));
        if (x.kind == SQLITE_TEXT && !d.shape->cols[static_cast<size_t>(index_)].isDate)
            return QString::fromUtf8(x.len ? d.text.data() + x.off : "", x.len);
    }
    return value().toString();
}

long long Field::toLongLong() const
{
    const Recordset::Impl& d = *rs_->d;
    if (rs_->open_ && d.mode == None && d.hasCurrent()) {
        const Cell& x = d.cellAt(d.cur, static_cast<size_t>(index_));
        if (x.kind == SQLITE_INTEGER)
            return x.i;
    }
    return value().toLongLong();
}

void Field::setValue(const Value& v)
{
    requireOpen(rs_->open_);
    Recordset::Impl& d = *rs_->d;
    if (d.mode == None)
        throw Error(errUpdateWithoutEdit, ErrorText(errUpdateWithoutEdit));
    const auto& c = d.cols()[static_cast<size_t>(index_)];
    if (c.origin.isEmpty() || c.table.isEmpty())
        throw Error(3164, QStringLiteral("Field cannot be updated."));
    d.buf[static_cast<size_t>(index_)] = v;
    d.dirty[static_cast<size_t>(index_)] = true;
}

// ---- changes ---------------------------------------------------------------------------------

bool Recordset::Updatable() const
{
    return open_ && d->shape->updatable && (type_ == dbOpenDynaset || type_ == dbOpenTable);
}

QString Recordset::EditModeName() const
{
    if (!open_)
        return QString();
    return d->mode == Adding ? QStringLiteral("AddNew") : d->mode == Editing ? QStringLiteral("Edit") : QString();
}

void Recordset::AddNew()
{
    requireOpen(open_);
    if (!Updatable())
        throw readOnly();
    d->mode = Adding;
    d->buf.assign(d->nc(), Value());
    d->dirty.assign(d->nc(), false);
}

void Recordset::Edit()
{
    requireOpen(open_);
    if (!Updatable())
        throw readOnly();
    if (d->curDeleted)
        throw Error(errRecordDeleted, ErrorText(errRecordDeleted));
    if (!d->hasCurrent())
        throw noCurrent();
    d->mode = Editing;
    d->buf = d->rowValues(d->cur);
    d->dirty.assign(d->nc(), false);
}

void Recordset::Update()
{
    requireOpen(open_);
    if (d->mode == None)
        throw Error(errUpdateWithoutEdit, ErrorText(errUpdateWithoutEdit));
    sqlite3* h = require(d->conn);
    // The changed columns, once each (two fields of one column: the later one counts).
    QStringList names;
    std::vector<Value> values;
    for (size_t i = 0; i < d->nc(); ++i) {
        if (!d->dirty[i])
            continue;
        const QString col = d->cols()[i].origin;
        const qsizetype k = names.indexOf(col);
        if (k >= 0) {
            values[static_cast<size_t>(k)] = d->buf[i];
        } else {
            names << col;
            values.push_back(d->buf[i]);
        }
    }
    const QString target = qualifiedTable(d->shape->schema, d->shape->table);
    if (d->mode == Adding) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target);
        } else {
            QStringList q, marks;
            for (const QString& n : names) {
                q << quoteIdent(n);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(target, q.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        Statement st(*d->conn, sql);
        st.bind(values);
        st.step();   // a refusal leaves the new row in its buffer, as it was
        d->conn->changes = sqlite3_changes(h);
        const long long rowid = sqlite3_last_insert_rowid(h);
        const CellStore row = d->fetchRow(h, rowid);
        d->rowids.push_back(rowid);
        d->cells.insert(d->cells.end(), row.begin(), row.end());
        ++d->added;
        if (d->eof)
            d->cur = d->n();
    } else {
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << quoteIdent(n) + QStringLiteral(" = ?");
            values.push_back(Value(d->rowids[static_cast<size_t>(d->cur)]));
            Statement st(*d->conn, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(target, sets.join(QStringLiteral(", "))));
            st.bind(values);
            st.step();
            d->conn->changes = sqlite3_changes(h);
            const CellStore row = d->fetchRow(h, d->rowids[static_cast<size_t>(d->cur)]);
            std::copy(row.begin(), row.end(), d->cells.begin() + static_cast<qsizetype>(d->cur * static_cast<long>(d->nc())));
        }
    }
    d->mode = None;
}

void Recordset::CancelUpdate()
{
    requireOpen(open_);
    if (d->mode == None)
        throw Error(errUpdateWithoutEdit, ErrorText(errUpdateWithoutEdit));
    d->mode = None;
}

void Recordset::Delete()
{
    requireOpen(open_);
    if (!Updatable())
        throw readOnly();
    if (d->curDeleted)
        throw Error(errRecordDeleted, ErrorText(errRecordDeleted));
    if (!d->hasCurrent())
        throw noCurrent();
    sqlite3* h = require(d->conn);
    Q_UNUSED(h);
    Statement st(*d->conn, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(qualifiedTable(d->shape->schema, d->shape->table)));
    st.bind({Value(d->rowids[static_cast<size_t>(d->cur)])});
    st.step();
    d->conn->changes = sqlite3_changes(h);
    d->eraseRow(d->cur);
    if (d->cur <= d->seenHigh)
        --d->seenHigh;
    d->curDeleted = true;
    d->mode = None;
}

void Recordset::Requery()
{
    requireOpen(open_);
    d->load(type_ == dbOpenTable ? dbOpenDynaset : type_);
}

void Recordset::Close()
{
    if (!open_)
        return;
    open_ = false;
    d->giveBackStore();
    d->shape.reset();
    d->conn.reset();
}

} // namespace db
