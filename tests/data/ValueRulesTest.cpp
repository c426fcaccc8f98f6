// The one reader of each kind of value, over the list of good and bad values every route is tried
// with (support/ValueCases.h): what each text becomes (its stored layout) or that it is refused.
#include "DataFixture.h"
#include "data/DataTables.h"
#include "data/ValueRules.h"
#include "support/ValueCases.h"

using data_tests::OpenDatabaseTest;

using namespace value_cases;

TEST_F(OpenDatabaseTest, EachKindReadsATextAsStoredOrRefusesItWithAReason)
{
    handle().CreateTable(data::EINValidationLayout());
    for (const auto& e : data::EinPrefixes())
        handle().Execute("INSERT INTO EIN_Validation (Location, Prefixes) VALUES (?, ?)", {e.location, e.prefix});

    for (const ReadCase& c : Cases()) {
        const ValueReading r = ReadValue(c.kind, c.text);
        SCOPED_TRACE(ValueKindName(c.kind).toStdString() + " \"" + c.text.toStdString() + "\"");
        if (c.stored == kRefused) {
            EXPECT_FALSE(r.taken);
            EXPECT_TRUE(r.stored.isEmpty());
            EXPECT_FALSE(r.reason.isEmpty());
            if (!c.reasonPart.isEmpty()) {
                EXPECT_TRUE(r.reason.contains(c.reasonPart)) << r.reason.toStdString();
            }
        } else {
            EXPECT_TRUE(r.taken) << r.reason.toStdString();
            EXPECT_EQ(r.stored, c.stored);
            EXPECT_EQ(r.none, c.stored.isEmpty());
            EXPECT_TRUE(r.reason.isEmpty());
        }
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(ValueRules, AnAmountIsShownWithThousandsCommasAndEveryKindHasAName)
{
    EXPECT_EQ(ReadValue(ValueKind::Line15Amount, "1234.5").shown, "1,234.50");
    EXPECT_EQ(ReadValue(ValueKind::State, "oh").shown, "OH");
    for (ValueKind k : AllValueKinds())
        EXPECT_FALSE(ValueKindName(k).isEmpty());
}

// A box with a message of its own for a value below or above its kind's range tells them apart
// from a text that is not of the kind at all.
TEST(ValueRules, ARefusalSaysWhetherTheTextIsOutOfRangeOrNotOfTheKind)
{
    const struct {
        ValueKind kind;
        const char* text;
        ValueRefusal refusal;
    } cases[] = {
        {ValueKind::Line15Amount, "-1", ValueRefusal::BelowRange},
        {ValueKind::Line15Amount, "9999.995", ValueRefusal::AboveRange},
        {ValueKind::Line15Amount, "10,000", ValueRefusal::AboveRange},
        {ValueKind::Line15Amount, "1e5", ValueRefusal::NotOfKind},
        {ValueKind::BirthDate, "1/2/1914", ValueRefusal::BelowRange},
        {ValueKind::BirthDate, "1/2/2016", ValueRefusal::AboveRange},
        {ValueKind::BirthDate, "1980-01-02", ValueRefusal::NotOfKind},
        {ValueKind::State, "Ohio", ValueRefusal::NotOfKind},
        {ValueKind::State, "oh", ValueRefusal::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadValue(c.kind, c.text).refusal, c.refusal) << c.text;
}
