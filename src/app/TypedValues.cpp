/*
 * Decides, for a column being saved, between the text in the box and the value loaded, and tells
 * afterwards whether a save changed a form. A load fills a LoadedRow, while TypedBoxes records the
 * boxes the user changes from then on; at the save both answers meet in ToStore, which hands them
 * to ValueToStore. FormChange works apart from these: it reads a form's rows before and after the
 * save and compares them. Values are kept by upper-case column name, so a lookup must use upper
 * case too.
 */
#include "app/TypedValues.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "data/DBObj.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Control.h"
#include <algorithm>
#include <utility>

namespace app {

bool ReadsAlike(const db::Value& stored, const QString& text, std::optional<ValueKind> kind)
{
    const QString held = stored.isNull() ? QString() : stored.toString();
    if (held == text)
        return true;
    if (!kind)
        return EnteredText(held) == EnteredText(text);
    const ValueReading a = ReadValue(*kind, held);
    const ValueReading b = ReadValue(*kind, text);
    // A text its reader refuses is like nothing but itself; identical texts have already returned
    // true above.
    if (!a.taken || !b.taken)
        return false;
    return a.none == b.none && a.stored == b.stored;
}

bool SameAsLoaded(const db::Value& loaded, const db::Value& value)
{
    // Null and the empty text differ here, unlike in ValuesChanged, which treats them as one
    // before it asks this function.
    if (loaded.isNull() || value.isNull())
        return loaded.isNull() && value.isNull();
    return loaded == value;
}

db::Value ValueToStore(const std::optional<db::Value>& loaded, bool typed, const QString& text,
                       std::optional<ValueKind> kind)
{
    // With "2134" loaded and "02134" shown for a kind that reads both as one value, an untouched
    // box writes back "2134", while a typed one writes "02134".
    if (!loaded || typed || !ReadsAlike(*loaded, text, kind))
        return db::Value(text);
    return *loaded;
}

namespace {
// Row 12 of client "A7" and company 3 gives "12|A7|3".
QString RowKey(long long persId, const QString& idClient, long long companyId)
{
    return QStringLiteral("%1|%2|%3").arg(persId).arg(idClient).arg(companyId);
}
} // namespace

void LoadedRow::Remember(const QString& table, const QStringList& columns, long long persId, const QString& idClient,
                         long long companyId)
{
    // Done before the read, so that a refused or empty read cannot leave the previous row's values
    // to be written into this one.
    Forget();
    RecordsetPtr rs;
    if (columns.isEmpty()
        || !gDatabase().OpenSnap(rs, QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                         + table + QStringLiteral(" WHERE PERSID = ? AND ID_CLIENT = ? AND COMPFEDID = ?"),
                                 {db::Value(persId), db::Value(idClient), db::Value(companyId)}))
        return;   // nothing remembered: the save writes what the boxes show
    if (!rs->Eof()) {
        key_ = RowKey(persId, idClient, companyId);
        // Field i belongs to columns[i] because the SELECT lists the columns in that same order.
        for (int i = 0; i < columns.size(); ++i)
            values_.emplace(columns[i].toUpper(), rs->Fields(i).value());
    }
    gDatabase().CloseSnap(rs);
}

void LoadedRow::RememberRecord(db::Recordset& rs)
{
    Forget();
    if (rs.Eof())
        return;
    // This key has no bars, so it never equals a RowKey: the overloads that take a row's key
    // ignore a remembered record, and only those without one use it.
    key_ = QStringLiteral("record");
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const db::Field f = rs.Fields(i);
        values_.emplace(f.Name().toUpper(), f.value());
    }
}

db::Value LoadedRow::ToStore(const QString& column, bool typed, const QString& text, std::optional<ValueKind> kind) const
{
    const auto at = values_.find(column.toUpper());
    if (key_.isEmpty() || at == values_.end())
        return db::Value(text);
    return ValueToStore(at->second, typed, text, kind);
}

std::optional<db::Value> LoadedRow::Loaded(const QString& column) const
{
    const auto at = values_.find(column.toUpper());
    if (key_.isEmpty() || at == values_.end())
        return std::nullopt;
    return at->second;
}

bool LoadedRow::Keeps(const QString& column, const db::Value& value) const
{
    const std::optional<db::Value> loaded = Loaded(column);
    return loaded && SameAsLoaded(*loaded, value);
}

bool LoadedRow::Keeps(const QString& column, const db::Value& value, long long persId, const QString& idClient,
                      long long companyId) const
{
    // Another row's key answers false even when the values are equal, so a value is never taken as
    // kept on the strength of a different row.
    return key_ == RowKey(persId, idClient, companyId) && Keeps(column, value);
}

void LoadedRow::Forget()
{
    key_.clear();
    values_.clear();
}

db::Value LoadedRow::ToStore(const QString& column, long long persId, const QString& idClient, long long companyId,
                             bool typed, const QString& text, std::optional<ValueKind> kind) const
{
    const auto at = values_.find(column.toUpper());
    if (key_.isEmpty() || key_ != RowKey(persId, idClient, companyId) || at == values_.end())
        return db::Value(text);
    return ValueToStore(at->second, typed, text, kind);
}

bool ReadRowValues(const QString& sql, const std::vector<db::Value>& params, RowValues& row, QString& error)
{
    // A statement that selects no row leaves the map empty, which ValuesChanged takes to mean that
    // the row does not exist.
    row.clear();
    db::Database* db = gDatabase().GetDBHandle();
    if (!db) {
        error = QStringLiteral("The database is not open.");
        return false;
    }
    try {
        auto rs = db->OpenRecordset(sql, params, db::dbOpenSnapshot);
        if (!rs->Eof())
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const db::Field f = rs->Fields(i);
                // Where two selected columns share a name, emplace keeps the first.
                row.emplace(f.Name().toUpper(), f.value());
            }
    } catch (const db::Error& e) {
        error = e.text();
        return false;
    }
    return true;
}

std::set<QString> ColumnsChanged(const RowValues& before, const RowValues& after)
{
    std::set<QString> changed;
    // Only the columns present afterwards are walked, so a row the write removed gives an empty
    // set.
    for (const auto& [column, value] : after) {
        const auto was = before.find(column);
        if (was == before.end() || !SameAsLoaded(was->second, value))
            changed.insert(column);
    }
    return changed;
}

bool ValuesChanged(const RowValues& before, const RowValues& after, const std::set<QString>& except)
{
    // Without this test, an added row holding only Nulls and empty texts would pass as unchanged.
    if (before.empty() != after.empty())
        return true;
    const auto none = [](const db::Value& v) { return v.isNull() || (v.kind() == db::Value::Kind::Text && v.toString().isEmpty()); };
    const auto differs = [&](const RowValues& a, const RowValues& b) {
        for (const auto& [column, value] : a) {
            if (except.count(column))
                continue;
            const auto other = b.find(column);
            // A column the other reading lacks counts as Null, so it makes a difference only when
            // this side holds a real value.
            const db::Value was = other == b.end() ? db::Value() : other->second;
            if (!(none(value) && none(was)) && !SameAsLoaded(was, value))
                return true;
        }
        return false;
    };
    // Each pass sees only the columns of its first map; the second finds a value whose column is
    // gone from the later reading.
    return differs(after, before) || differs(before, after);
}

FormChange::FormChange(const QString& table, const QString& keyWhere, std::vector<db::Value> key)
    : table_(table), keyWhere_(keyWhere), key_(std::move(key))
{
}

bool FormChange::Read(RowValues& page, RowValues& continuation, QString& error) const
{
    // For table "T" this reads [T], then [T2] with the same key. keyWhere_ is appended as it
    // stands, so it must bring its own WHERE. A refused first read skips the second and leaves its
    // message in error.
    return ReadRowValues(QStringLiteral("SELECT * FROM [%1]").arg(table_) + keyWhere_, key_, page, error)
           && ReadRowValues(QStringLiteral("SELECT * FROM [%1%2]").arg(table_, QStringLiteral("2")) + keyWhere_, key_, continuation,
                            error);
}

// Must run before the save writes anything: After compares against what is kept here.
bool FormChange::Before(QString& error) { return Read(page_, continuation_, error); }

bool FormChange::After(bool finished, bool& changed, QString& error) const
{
    RowValues page, continuation;
    if (!Read(page, continuation, error))
        return false;
    static const std::set<QString> marks = {QStringLiteral("FINISHED"), QStringLiteral("PRINTED"), QStringLiteral("YEAR")};
    const auto was = page_.find(QStringLiteral("FINISHED"));
    // A form with no page row yet counts as unfinished, so saving it as finished is a change. The
    // FINISHED column is left out of the value comparison and judged only through this flag.
    const bool wasFinished = was != page_.end() && was->second.toLongLong() != 0;
    changed = ValuesChanged(page_, page, marks) || ValuesChanged(continuation_, continuation, marks) || finished != wasFinished;
    return true;
}

void TypedBoxes::Watch(const std::vector<ui::Control*>& boxes)
{
    for (ui::Control* c : boxes) {
        // The capture copies the present handler before the assignment replaces it, so the
        // screen's own step still runs inside the wrapper. The wrappers also hold this object's
        // address, so it must outlive their use.
        c->OnGotFocus = [this, step = c->OnGotFocus] {
            // Shapings are counted, not flagged: one opened inside another leaves changes ignored
            // until the outermost ends.
            Shaping shaping(*this);
            if (step)
                step();
        };
        c->OnLostFocus = [this, step = c->OnLostFocus] {
            Shaping shaping(*this);
            if (step)
                step();
        };
        c->OnChange = [this, c, step = c->OnChange] {
            // Text the program puts into a box without the cursor is not noted. Noting comes
            // before the screen's step, so that the step already finds the box typed.
            if (shaping_ == 0 && c->HasFocus())
                Note(c);
            if (step)
                step();
        };
        // A pick from a list made with the mouse may leave the cursor where it was.
        if (!dynamic_cast<ui::ComboBox*>(c))
            continue;
        c->OnClick = [this, c, step = c->OnClick] {
            if (shaping_ == 0)
                Note(c);
            if (step)
                step();
        };
    }
}

bool TypedBoxes::Typed(const ui::Control* box) const { return std::find(typed_.begin(), typed_.end(), box) != typed_.end(); }

void TypedBoxes::Note(const ui::Control* box)
{
    // Keeps each box in the list once, however many keys are typed into it.
    if (!Typed(box))
        typed_.push_back(box);
}

} // namespace app
