// What the engine built from a file's schema, asked of the engine itself, and the text functions
// a caller adds to a connection.
#include "SchemaObjects.h"
#include "Database.h"
#include "Engine.h"

namespace db {

namespace {

// A statement prepared and finalised at once: empty when the engine takes it, else its reason.
QString Refusal(sqlite3* h, const QString& sql, const std::function<void(sqlite3_stmt*)>& use = nullptr)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(h, text.constData(), static_cast<int>(text.size()), &st, nullptr);
    QString why;
    if (rc != SQLITE_OK)
        why = QString::fromUtf8(sqlite3_errmsg(h));
    else if (use)
        use(st);
    sqlite3_finalize(st);
    return why;
}

struct TextFunction {
    std::function<QString(const QString&)> fn;
    QuickTextAnswer quick = nullptr;
};

void CallTextFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* f = static_cast<const TextFunction*>(sqlite3_user_data(ctx));
    if (f->quick && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        char room[kQuickAnswerRoom];
        const int n = f->quick(text, sqlite3_value_bytes(argv[0]), room);
        if (n == kQuickSameText) {
            sqlite3_result_value(ctx, argv[0]);
            return;
        }
        if (n >= 0) {
            sqlite3_result_text(ctx, room, n, SQLITE_TRANSIENT);
            return;
        }
    }
    try {
        const QByteArray t = f->fn(engine::fromSqlite(argv[0]).toString()).toUtf8();
        sqlite3_result_text(ctx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } catch (...) {
        sqlite3_result_error(ctx, "the function failed", -1);
    }
}

sqlite3* Handle(Database& db)
{
    if (!db.IsOpen())
        throw Error(errObjectInvalid, ErrorText(errObjectInvalid));
    return db.handle();
}

} // namespace

QString Bracketed(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QLatin1Char('[') + inner + QLatin1Char(']');
}

SchemaObject ObjectIn(Database& db, const QString& schema, const QString& name)
{
    sqlite3* h = Handle(db);
    // Reads the schema first, so that a schema the engine cannot read fails as an error of its own.
    db.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master").arg(Bracketed(schema)));
    const QString object = Bracketed(schema) + QLatin1Char('.') + Bracketed(name);
    const QByteArray schemaText = schema.toUtf8();
    const QByteArray nameText = name.toUtf8();
    // The engine's table list: a table or a virtual table, never a view (whatever the schema row says).
    const bool table = sqlite3_table_column_metadata(h, schemaText.constData(), nameText.constData(), nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr) == SQLITE_OK;
    SchemaObject found;
    if (!table) {
        // Something a statement reads that is no table: a view.
        if (Refusal(h, QStringLiteral("SELECT * FROM %1").arg(object)).isEmpty())
            found.kind = SchemaObject::Kind::View;
        return found;
    }
    // A table whose reading the engine refuses (a module it lacks), or one read through a module
    // rather than from its own pages.
    bool virtualTable = false;
    const QString why = Refusal(h, QStringLiteral("EXPLAIN SELECT * FROM %1").arg(object), [&](sqlite3_stmt* st) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* op = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            if (op && qstrcmp(op, "VOpen") == 0)
                virtualTable = true;
        }
    });
    if (!why.isEmpty() || virtualTable) {
        found.kind = SchemaObject::Kind::OtherTable;
        found.problem = why.isEmpty() ? QStringLiteral("a virtual table") : why;
        return found;
    }
    found.kind = SchemaObject::Kind::Table;
    return found;
}

bool HasColumn(Database& db, const QString& table, const QString& column)
{
    const QByteArray t = table.toUtf8(), c = column.toUtf8();
    return sqlite3_table_column_metadata(Handle(db), "main", t.constData(), c.constData(), nullptr, nullptr, nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

void CreateTextFunction(Database& db, const QString& name, std::function<QString(const QString&)> fn)
{
    CreateTextFunction(db, name, std::move(fn), nullptr);
}

void CreateTextFunction(Database& db, const QString& name, std::function<QString(const QString&)> fn, QuickTextAnswer quick)
{
    sqlite3* h = Handle(db);
    auto* held = new TextFunction{std::move(fn), quick};
    const QByteArray n = name.toUtf8();
    const int rc = sqlite3_create_function_v2(h, n.constData(), 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, held, CallTextFunction, nullptr,
                                              nullptr, [](void* p) { delete static_cast<TextFunction*>(p); });
    if (rc != SQLITE_OK)
        throw engine::engineError(h, rc, QString::fromUtf8(sqlite3_errmsg(h)));
}

} // namespace db
