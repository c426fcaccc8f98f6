#include "Recordset.h"
#include "DatabaseImpl.h"
#include <QHash>
#include <QRegularExpression>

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

} // namespace

struct Recordset::Impl {
    ConnectionPtr conn;
    QString sql;
    std::vector<Value> params;
    struct Col {
        QString name;
        QString table;   // origin table, empty for an expression
        QString origin;  // origin column
        FieldType type = FieldType::Text;
        int size = 0;
        bool declared = false;
    };
    std::vector<Col> cols;
    QHash<QString, int> byName;   // lower-case name -> first field of that name
    bool updatable = false;
    QString schema, table;   // the one table a dynaset changes
    // The rows, read when the set opens: one flat run of values, row after row.
    std::vector<long long> rowids;
    std::vector<Value> cells;
    long cur = -1;
    bool bof = true, eof = true, curDeleted = false;
    long seenHigh = -1;
    long added = 0;
    EditMode mode = None;
    std::vector<Value> buf;
    std::vector<bool> dirty;

    long n() const { return static_cast<long>(rowids.size()); }
    size_t nc() const { return cols.size(); }
    const Value& cell(long r, size_t c) const { return cells[static_cast<size_t>(r) * nc() + c]; }
    const Value* rowStart(long r) const { return cells.data() + static_cast<size_t>(r) * nc(); }
    std::vector<Value> rowValues(long r) const { return std::vector<Value>(rowStart(r), rowStart(r) + nc()); }
    void setRow(long r, const std::vector<Value>& v) { std::copy(v.begin(), v.end(), cells.begin() + static_cast<qsizetype>(r * static_cast<long>(nc()))); }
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
    std::vector<Value> fetchRow(sqlite3* h, long long rowid);
    void find(const QString& criteria, long from, int step, bool& noMatch);
};

static QString qualifiedTable(const QString& schema, const QString& table)
{
    return (schema.isEmpty() || schema == QLatin1String("main") ? QString() : quoteIdent(schema) + QLatin1Char('.')) + quoteIdent(table);
}

void Recordset::Impl::load(int type)
{
    sqlite3* h = require(conn);
    cols.clear();
    byName.clear();
    rowids.clear();
    cells.clear();
    updatable = false;
    schema.clear();
    table.clear();

    std::unique_ptr<Statement> st;
    bool withRowid = false;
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
                withRowid = true;
                updatable = true;
                table = t;
                schema = db;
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
    const int first = withRowid ? 1 : 0;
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
        cols.push_back(c);
    }
    for (int i = static_cast<int>(cols.size()) - 1; i >= 0; --i)
        byName.insert(cols[static_cast<size_t>(i)].name.toLower(), i);   // the first of equal names wins
    st->bind(params);
    while (st->step()) {
        rowids.push_back(withRowid ? sqlite3_column_int64(s, 0) : 0);
        for (int i = first; i < count; ++i)
            cells.push_back(readValue(s, i, cols[static_cast<size_t>(i - first)].type == FieldType::Date));
    }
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

std::vector<Value> Recordset::Impl::fetchRow(sqlite3* h, long long rowid)
{
    QStringList sel;
    for (const Col& c : cols)
        sel << (c.origin.isEmpty() || c.table.isEmpty() ? QStringLiteral("NULL") : quoteIdent(c.origin));
    Statement st(h, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(sel.join(QStringLiteral(", ")), qualifiedTable(schema, table)));
    st.bind({Value(rowid)});
    std::vector<Value> r;
    if (st.step())
        for (size_t i = 0; i < cols.size(); ++i)
            r.push_back(readValue(st.get(), static_cast<int>(i), cols[i].type == FieldType::Date));
    else
        r.assign(cols.size(), Value());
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
    static const QRegularExpression bareName(QStringLiteral("^(\\[[^\\]]+\\]|[A-Za-z_0-9]+)$"));
    if (bareName.match(sqlText).hasMatch())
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

    bool matches(const Value* row, size_t count)
    {
        sqlite3_reset(st_->get());
        for (size_t i = 0; i < count; ++i)
            bindValue(st_->get(), static_cast<int>(i) + 1, row[i]);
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
    for (const auto& c : d.cols) {
        names << c.name;
        textual.push_back(!c.declared || c.type == FieldType::Text || c.type == FieldType::Memo || c.type == FieldType::Date);
    }
    const QString alias = d.table.isEmpty() ? QStringLiteral("rs") : d.table;
    CriteriaEvaluator eval(require(d.conn), names, textual, alias, criteria);
    for (long i = from; i >= 0 && i < d.n(); i += step) {
        if (eval.matches(d.rowStart(i), d.nc())) {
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
    return static_cast<int>(d->cols.size());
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
    QString n = name.trimmed();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    const auto hit = d->byName.constFind(n.toLower());
    if (hit != d->byName.constEnd())
        return Field(this, hit.value());
    // "TABLE.COLUMN", as joined sets name their fields.
    const qsizetype dot = n.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        QString t = n.left(dot), c = n.mid(dot + 1);
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            t = t.mid(1, t.size() - 2);
        if (c.startsWith(QLatin1Char('[')) && c.endsWith(QLatin1Char(']')))
            c = c.mid(1, c.size() - 2);
        for (size_t i = 0; i < d->cols.size(); ++i)
            if (d->cols[i].table.compare(t, Qt::CaseInsensitive) == 0
                && (d->cols[i].origin.compare(c, Qt::CaseInsensitive) == 0 || d->cols[i].name.compare(c, Qt::CaseInsensitive) == 0))
                return Field(this, static_cast<int>(i));
    }
    throw Error(errItemNotFound, ErrorText(errItemNotFound), QStringLiteral("field %1").arg(name));
}

QString Field::Name() const
{
    requireOpen(rs_->open_);
    return rs_->d->cols[static_cast<size_t>(index_)].name;
}

FieldType Field::Type() const
{
    requireOpen(rs_->open_);
    const auto& c = rs_->d->cols[static_cast<size_t>(index_)];
    if (c.declared)
        return c.type;
    const Recordset::Impl& d = *rs_->d;
    const Value v = d.mode != None ? d.buf[static_cast<size_t>(index_)]
                                   : (d.hasCurrent() ? d.cell(d.cur, static_cast<size_t>(index_)) : Value());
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
    const auto& c = rs_->d->cols[static_cast<size_t>(index_)];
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

void Field::setValue(const Value& v)
{
    requireOpen(rs_->open_);
    Recordset::Impl& d = *rs_->d;
    if (d.mode == None)
        throw Error(errUpdateWithoutEdit, ErrorText(errUpdateWithoutEdit));
    const auto& c = d.cols[static_cast<size_t>(index_)];
    if (c.origin.isEmpty() || c.table.isEmpty())
        throw Error(3164, QStringLiteral("Field cannot be updated."));
    d.buf[static_cast<size_t>(index_)] = v;
    d.dirty[static_cast<size_t>(index_)] = true;
}

// ---- changes ---------------------------------------------------------------------------------

bool Recordset::Updatable() const
{
    return open_ && d->updatable && (type_ == dbOpenDynaset || type_ == dbOpenTable);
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
    d->buf.assign(d->cols.size(), Value());
    d->dirty.assign(d->cols.size(), false);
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
    d->dirty.assign(d->cols.size(), false);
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
    for (size_t i = 0; i < d->cols.size(); ++i) {
        if (!d->dirty[i])
            continue;
        const QString col = d->cols[i].origin;
        const qsizetype k = names.indexOf(col);
        if (k >= 0) {
            values[static_cast<size_t>(k)] = d->buf[i];
        } else {
            names << col;
            values.push_back(d->buf[i]);
        }
    }
    const QString target = qualifiedTable(d->schema, d->table);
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
        Statement st(h, sql);
        st.bind(values);
        st.step();   // a refusal leaves the new row in its buffer, as it was
        d->conn->changes = sqlite3_changes(h);
        const long long rowid = sqlite3_last_insert_rowid(h);
        const std::vector<Value> row = d->fetchRow(h, rowid);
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
            Statement st(h, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(target, sets.join(QStringLiteral(", "))));
            st.bind(values);
            st.step();
            d->conn->changes = sqlite3_changes(h);
            d->setRow(d->cur, d->fetchRow(h, d->rowids[static_cast<size_t>(d->cur)]));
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
    Statement st(h, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(qualifiedTable(d->schema, d->table)));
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
    d->rowids.clear();
    d->cells.clear();
    d->cols.clear();
    d->byName.clear();
    d->conn.reset();
}

} // namespace db
