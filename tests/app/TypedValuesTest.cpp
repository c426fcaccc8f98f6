// What a save writes back of a value the user left as loaded: the stored bytes where the text shown
// reads alike (by its kind's reader, or for a text of no kind by the entry step), else the text.
#include "app/TypedValues.h"
#include <gtest/gtest.h>
#include <optional>

namespace {

using K = ValueKind;

TEST(TypedValues, AStoredValueAndATextReadAlikeByTheirKindOrByTheEntryStep)
{
    const std::optional<ValueKind> text;
    const struct {
        const char* name;
        db::Value stored;
        QString shown;
        std::optional<ValueKind> kind;
        bool alike;
    } cases[] = {
        {"a Null and the empty text", db::Value(), "", text, true},
        {"a state with a leading blank", db::Value(" NY"), "NY", text, true},
        {"full-width letters", db::Value(QStringLiteral("\uFF21\uFF43\uFF4D\uFF45")), "Acme", text, true},
        {"a zero-width space inside", db::Value(QStringLiteral("Ac\u200Bme")), "Acme", text, true},
        {"another letter case is another text", db::Value("acme"), "Acme", text, false},
        {"another text", db::Value("Acme"), "Acne", text, false},
        {"a code in small letters", db::Value("1b"), "1B", K::Line14Code, true},
        {"an amount without cents", db::Value("100"), "100.00", K::Line15Amount, true},
        {"another amount", db::Value("100"), "101.00", K::Line15Amount, false},
        {"a plan start month of one digit", db::Value("1"), "01", K::PlanStartMonth, true},
        {"an SSN without dashes", db::Value("345678901"), "345-67-8901", K::Ssn, true},
        {"a date without its zeros", db::Value("1/5/1980"), "01/05/1980", K::BirthDate, true},
        {"a state its reader refuses", db::Value("ZZ"), "zz", K::State, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::ReadsAlike(c.stored, c.shown, c.kind), c.alike);
        // Left untouched, a value that reads alike keeps its bytes; typed over, the text is stored.
        const db::Value kept = app::ValueToStore(c.stored, false, c.shown, c.kind);
        EXPECT_TRUE(app::SameAsLoaded(c.alike ? c.stored : db::Value(c.shown), kept));
        EXPECT_TRUE(app::SameAsLoaded(db::Value(c.shown), app::ValueToStore(c.stored, true, c.shown, c.kind)));
    }
}

TEST(TypedValues, ANullIsTheSameOnlyAsANull)
{
    EXPECT_TRUE(app::SameAsLoaded(db::Value(), db::Value()));
    EXPECT_FALSE(app::SameAsLoaded(db::Value(), db::Value(QString())));
    EXPECT_FALSE(app::SameAsLoaded(db::Value(QString()), db::Value()));
    EXPECT_TRUE(app::SameAsLoaded(db::Value("NY"), db::Value("NY")));
    EXPECT_FALSE(app::SameAsLoaded(db::Value("NY"), db::Value("ny")));
}

} // namespace
