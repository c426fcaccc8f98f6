// The one reader of each kind of value, over the list of good and bad values every route is tried
// with (support/ValueCases.h): what each text becomes (its stored layout) or that it is refused.
#include "DataFixture.h"
#include "data/DataTables.h"
#include "data/TextRoutines.h"
#include "data/ValueRules.h"
#include "support/RunApart.h"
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

// A refusal quotes the text as it was given: a "%" and a digit in it are no placeholder of the
// sentence around it.
TEST(ValueRules, ARefusalQuotesATextHoldingAPercentSignAsGiven)
{
    EXPECT_EQ(ReadValue(ValueKind::Province, "%1%2").reason, "\"%1%2\" is 4 characters long, and the e-file takes at most 2");
}

// An EIN or SSN box with one message for a wrong count of digits and another for a number the IRS
// never gives (the EIN prefixes are the database's) tells the two apart.
TEST_F(OpenDatabaseTest, AnEinOrSsnTheIrsNeverGivesIsToldApartFromAWrongCount)
{
    handle().CreateTable(data::EINValidationLayout());
    for (const auto& e : data::EinPrefixes())
        handle().Execute("INSERT INTO EIN_Validation (Location, Prefixes) VALUES (?, ?)", {e.location, e.prefix});
    const struct {
        ValueKind kind;
        const char* text;
        ValueRefusal refusal;
    } cases[] = {
        {ValueKind::Ein, "07-1234567", ValueRefusal::NotIssued},
        {ValueKind::Ein, "071234567", ValueRefusal::NotIssued},
        {ValueKind::Ein, "07-12345678", ValueRefusal::NotOfKind},
        {ValueKind::Ein, "12-345678O", ValueRefusal::NotOfKind},
        {ValueKind::Ein, "20-7654321", ValueRefusal::None},
        {ValueKind::Ssn, "666-12-3456", ValueRefusal::NotIssued},
        {ValueKind::Ssn, "123-45-678", ValueRefusal::NotOfKind},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadValue(c.kind, c.text).refusal, c.refusal) << c.text;
}

// The stored country (code and name) is read by one rule: a list code with the list's name, a
// name alone as its code, nothing as the United States; "abroad" is that reading not being US.
TEST(ValueRules, AStoredCountryIsReadAsTheListsCodeAndNameOrRefused)
{
    for (const CountryCase& c : CountryCases()) {
        SCOPED_TRACE(("\"" + c.code + "\" / \"" + c.name + "\"").toStdString());
        const CountryReading r = ReadCountry(c.code, c.name);
        if (c.readCode == kRefused) {
            EXPECT_FALSE(r.taken);
            EXPECT_FALSE(r.reason.isEmpty());
            EXPECT_TRUE(r.abroad());
        } else {
            EXPECT_TRUE(r.taken) << r.reason.toStdString();
            EXPECT_EQ(r.code, c.readCode);
            EXPECT_EQ(r.name, c.readName);
            EXPECT_EQ(IsAbroad(c.code, c.name), c.readCode != "US");
        }
    }
    // The code decides where a name says otherwise; a code off the list is not saved by its name.
    EXPECT_EQ(ReadCountry("MX", "CANADA").name, "MEXICO");
    EXPECT_FALSE(ReadCountry("XX", "CANADA").taken);
}

// One text that names a country (a box, a file's column) is read as a code or a name of the list in
// any letter case; a territory of the United States is an address in the United States whose state
// is the territory's code where none is given; any other text is refused, quoting it whole.
TEST(ValueRules, ACountryTextIsACodeOrANameOfTheListAndATerritoryIsAState)
{
    for (const CountryTextCase& c : CountryTextCases()) {
        SCOPED_TRACE(("\"" + c.text + "\"").toStdString());
        const CountryReading r = ReadCountryText(c.text);
        if (c.code == kRefused) {
            EXPECT_FALSE(r.taken);
            EXPECT_TRUE(r.abroad()) << "never the United States";
            EXPECT_TRUE(r.reason.startsWith("\"" + c.text.trimmed() + "\" is not a country")) << r.reason.toStdString();
            continue;
        }
        EXPECT_TRUE(r.taken) << r.reason.toStdString();
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.territoryState, c.state);
        EXPECT_EQ(r.abroad(), c.code != "US" && c.state.isEmpty());
        // The stored pair of code and name, and the name alone, read alike.
        const CountryReading stored = ReadCountry(c.code, c.name);
        EXPECT_EQ(stored.code, c.code);
        EXPECT_EQ(stored.territoryState, c.state);
        EXPECT_EQ(ReadCountry(QString(), c.name).code, c.code);
        // A territory's address takes the state given, or the territory's where none is.
        EXPECT_EQ(r.StateOf(""), c.state);
        EXPECT_EQ(r.StateOf(" NY "), "NY");
        if (!c.state.isEmpty()) {
            EXPECT_EQ(r.StateOf(" ST "), c.state) << "the state box's placeholder is no state";
        }
    }
    // The long reason quotes the whole text ("U.S." once came back cut to "U.").
    EXPECT_EQ(ReadCountryText("Untied States").reason, "\"Untied States\" is not a country of the program's list");
    EXPECT_EQ(ReadCountryText("xx").reason, "\"xx\" is not a country code of the program's list");
}

// A territory is the state of its address: none given, the placeholder, or its own code in any
// case is taken; another state beside it names two places and is refused with both named. Every
// other country takes any state (its own rules judge it).
TEST(ValueRules, ATerritorysAddressTakesNoStateButItsOwn)
{
    const struct {
        const char* country;
        const char* state;
        const char* refusal;
    } cases[] = {
        {"MP", "NY", "The state of an address in NORTHERN MARIANA ISLANDS is MP, not NY."},
        {"PR", " fl ", "The state of an address in PUERTO RICO is PR, not fl."},
        {"GU", "PR", "The state of an address in GUAM is GU, not PR."},
        {"AS", "XX", "The state of an address in AMERICAN SAMOA is AS, not XX."},
        {"MP", "MP", ""}, {"PR", "pr", ""}, {"VI", "", ""}, {"GU", " ST ", ""},
        {"US", "PR", ""}, {"", "NY", ""}, {"CA", "ON", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + "/" + c.state);
        EXPECT_EQ(ReadCountry(QString::fromLatin1(c.country), QString()).StateRefusal(QString::fromLatin1(c.state)),
                  QString::fromLatin1(c.refusal));
    }
    for (const char* code : {"PR", "gu", " VI ", "AS", "MP"})
        EXPECT_TRUE(IsTerritoryCode(QString::fromLatin1(code))) << code;
    for (const char* code : {"US", "NY", "FM", "CA", ""})
        EXPECT_FALSE(IsTerritoryCode(QString::fromLatin1(code))) << code;
}

// A form keeps an address abroad as the paper prints it, the country before the postal code; the
// e-file takes the postal code back out of any layout a form has held it in.
TEST(ValueRules, TheFormsPostalColumnAbroadGivesBackItsPostalCode)
{
    EXPECT_EQ(ForeignPostalColumn("CANADA", "M5V 2T6"), "CANADA M5V 2T6");
    EXPECT_EQ(ForeignPostalColumn("HONG KONG", ""), "HONG KONG");
    const struct {
        const char* column;
        const char* country;
        const char* postal;
    } cases[] = {
        {"CANADA M5V 2T6", "CANADA", "M5V 2T6"},
        {"CANADA, M5V 2T6", "CANADA", "M5V 2T6"},
        {"canada m5v 2t6", "CANADA", "m5v 2t6"},
        {"M5V 2T6", "CANADA", "M5V 2T6"},
        {"UNITED KINGDOM, SW1A 1AA", "UNITED KINGDOM", "SW1A 1AA"},
        {"CONGO THE DRC 1234", "CONGO, THE DRC", "1234"},
        {"VIRGIN ISLANDS (U.S.) 00801", "VIRGIN ISLANDS (U.S.)", "00801"},
        {"COTE DIVOIRE 01 BP 1", "COTE D'IVOIRE", "01 BP 1"},
        {"HONG KONG", "HONG KONG", ""},
        {"CHADWICK 12", "CHAD", "CHADWICK 12"},   // a name ends where a word ends
        {"", "CANADA", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostalCodeOfColumn(c.column, c.country), c.postal) << c.column;
}

// The entry step alone, as a text of no kind of its own (a company's name, a contact) is stored:
// what the user saw where it was copied from. A word processor's dash is a dash only where the
// value has a layout of dashes; a tab or line break inside is left for a reader to refuse.
TEST(ValueRules, TheEntryStepReadsACopiedTextAsTheUserSawIt)
{
    const QString nbsp(QChar(0x00A0));
    const struct {
        QString text;
        QString entered;
    } cases[] = {
        {"  O'Brien & Sons, Inc.\r\n", "O'Brien & Sons, Inc."},
        {nbsp + "Acme" + nbsp + "Tools\t", "Acme Tools"},
        {QStringLiteral("\uFEFF\u200BAcme\u200C Tools\u2060\u200D"), "Acme Tools"},
        {QStringLiteral("O\u2019Brien\u2018s O\u201BHara \u02BCAli D\u2032Arcy"), "O'Brien's O'Hara 'Ali D'Arcy"},
        {QStringLiteral("\uFF21\uFF43\uFF4D\uFF45\u3000\uFF11\uFF12\uFF03"), "Acme 12#"},
        {QStringLiteral("Smith\u2013Jones"), QStringLiteral("Smith\u2013Jones")},
        {QStringLiteral("02134\u20131234\r\n"), "02134-1234"},   // a number with a layout: its dash
        {QStringLiteral("(614)\u00A0555\u20140100"), "(614) 555-0100"},
        {QStringLiteral("Ann\tLee"), QStringLiteral("Ann\tLee")},
        {QStringLiteral("soft\u00ADware"), "software"},
        {QStringLiteral("\u212A"), QStringLiteral("\u212A")},   // the Kelvin sign is no letter K
        {QStringLiteral("\u200B\uFEFF") + nbsp + "\r\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnteredText(c.text), c.entered) << c.text.toStdString();
    // The shared list every box of no kind is tried with.
    for (const EnteredCase& c : EnteredCases())
        EXPECT_EQ(EnteredText(c.text), c.entered) << c.text.toStdString();

    EXPECT_EQ(EnteredText(QStringLiteral("123\u201345\u20146789"), ValueKind::Ssn), "123-45-6789");
    EXPECT_EQ(EnteredText(QStringLiteral("1\u20112\u22121980"), ValueKind::BirthDate), "1-2-1980");
    EXPECT_EQ(EnteredText(QStringLiteral("Smith\u2013Jones"), ValueKind::Name), QStringLiteral("Smith\u2013Jones"));
    EXPECT_EQ(EnteredValue(ValueKind::Ssn, QStringLiteral("\uFF11\uFF12\uFF13\u201345\u20136789x ")), "123-45-6789x");

    // A key typed into a box with a layout, one at a time.
    EXPECT_EQ(EnteredKey(QChar(0xFF17)), QLatin1Char('7'));
    EXPECT_EQ(EnteredKey(QChar(0x2013)), QLatin1Char('-'));
    EXPECT_EQ(EnteredKey(QLatin1Char('a')), QLatin1Char('a'));
}

// Every invisible or line-breaking character a copy may bring, at either end and inside, on every
// character of the Basic Multilingual Plane: what the entry step gives back never holds a line or
// paragraph separator, a space other than the blank, a character that takes no room, nor at its
// ends a direction mark; a direction mark inside is left for the reader of a kind to refuse by
// name. A text with nothing to read is given back as it is, which is what the entry step's quick
// look must never get wrong: a character it lets by unread would be stored.
TEST(ValueRules, TheEntryStepLeavesNoInvisibleOrLineBreakingCharacterInAOneLineValue)
{
    const auto isDirectionMark = [](char16_t u) {
        return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
    };
    const auto neverInside = [](QChar c) {
        const auto cat = c.category();
        return cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph
            || (cat == QChar::Separator_Space && c != QLatin1Char(' ')) || IsZeroWidth(c);
    };
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;   // halves of a pair
        const QChar ch{char16_t(u)};
        for (const QString& text : {QStringLiteral("Ann") + ch + QStringLiteral("Lee"), ch + QStringLiteral("Ann"),
                                    QStringLiteral("Ann") + ch}) {
            const QString entered = EnteredText(text);
            for (const QChar e : entered)
                ASSERT_FALSE(neverInside(e)) << "U+" << std::hex << unsigned(u) << " in " << text.toStdString();
            ASSERT_FALSE(entered.isEmpty());
            ASSERT_FALSE(isDirectionMark(entered.front().unicode()) || isDirectionMark(entered.back().unicode()))
                << "U+" << std::hex << unsigned(u);
            ASSERT_FALSE(entered.front().isSpace() || entered.back().isSpace()) << "U+" << std::hex << unsigned(u);
            ASSERT_EQ(EnteredText(entered), entered) << "read once is read for good: U+" << std::hex << unsigned(u);
        }
    }
    const struct {
        QString text;
        QString entered;
    } cases[] = {
        {QStringLiteral("Ann\u200E"), "Ann"},
        {QStringLiteral("\u200FAnn Lee\u202C"), "Ann Lee"},
        {QStringLiteral("\u2066Ann\u2069 "), "Ann"},
        {QStringLiteral("Ann\u2028"), "Ann"},
        {QStringLiteral("12 Main St\u2029Apt 4"), "12 Main St Apt 4"},
        {QStringLiteral("Winston\u2028Salem"), "Winston Salem"},
        {QStringLiteral("Spring\u202Efield"), QStringLiteral("Spring\u202Efield")},   // for the reader to refuse
        {QStringLiteral("Ann Lee"), "Ann Lee"},
        {QStringLiteral("Jos\u00E9 N\u00FA\u00F1ez"), QStringLiteral("Jos\u00E9 N\u00FA\u00F1ez")},
    };
    for (const auto& k : cases)
        EXPECT_EQ(EnteredText(k.text), k.entered) << k.text.toStdString();
    // A name copied with a direction mark after it is a name; one holding such a mark inside is
    // refused by the name rule with its reason.
    EXPECT_EQ(ReadValue(ValueKind::Name, QStringLiteral("Ann\u200E")).stored, "Ann");
    EXPECT_FALSE(ReadValue(ValueKind::Name, QStringLiteral("An\u202En")).taken);
}

// What the entry step empties is no value given, on every reader and every check of "anything
// given": a text of one character is emptied by TrimWhiteSpace exactly when the entry step empties
// it, and then every kind reads it as none.
TEST(ValueRules, ATextTheEntryStepEmptiesIsNoneForEveryKindAndEveryTrim)
{
    for (char32_t u = 1; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QString text(QChar{char16_t(u)});
        const bool emptied = EnteredText(text).isEmpty();
        ASSERT_EQ(TrimWhiteSpace(text).isEmpty(), emptied) << "U+" << std::hex << unsigned(u);
        if (!emptied)
            continue;
        for (const ValueKind kind : AllValueKinds())
            ASSERT_TRUE(ReadValue(kind, text + text).none) << ValueKindName(kind).toStdString() << " U+" << std::hex << unsigned(u);
    }
}

// A country code of writing-direction marks alone (pasted from a page of mixed writing direction)
// is no code on every reader of a country: the country of the name, the United States where there
// is none, the name's refusal where the list does not know it. Each mark runs in a process of its
// own, so that a mark that ends the program fails alone.
TEST(ValueRules, ACountryCodeOfDirectionMarksAloneIsNoCode)
{
    for (const QChar mark : DirectionMarks()) {
        testing_support::ExpectRowEndsNormally("U+" + QString::number(mark.unicode(), 16).toUpper().toStdString(), [mark] {
            for (const QString& code : {QString(mark), QString(mark) + mark, QString(mark) + QStringLiteral(" ") + mark}) {
                const CountryReading none = ReadCountry(code, QString());
                EXPECT_TRUE(none.taken) << none.reason.toStdString();
                EXPECT_EQ(none.code, "US");
                EXPECT_EQ(none.name, "UNITED STATES");
                EXPECT_FALSE(IsAbroad(code, QString()));
                EXPECT_EQ(ReadCountry(code, QStringLiteral("CANADA")).code, "CA");
                EXPECT_EQ(ReadCountry(code, QStringLiteral("PUERTO RICO")).territoryState, "PR");
                const CountryReading unknown = ReadCountry(code, QStringLiteral("NARNIA"));
                EXPECT_FALSE(unknown.taken);
                EXPECT_TRUE(unknown.reason.contains("\"NARNIA\" is not a country")) << unknown.reason.toStdString();
                EXPECT_EQ(ReadCountryText(code).code, "US");
                EXPECT_TRUE(ReadValue(ValueKind::Country, code).none);
                // Around a code, the marks go; inside, they are named.
                EXPECT_EQ(ReadCountry(code + QStringLiteral("ca") + code, QString()).code, "CA");
                const CountryReading inside = ReadCountry(QStringLiteral("C") + mark + QStringLiteral("A"), QString());
                EXPECT_FALSE(inside.taken);
                EXPECT_TRUE(inside.reason.contains("writing-direction mark")) << inside.reason.toStdString();
            }
            const ValueReading name = ReadValue(ValueKind::Name, QStringLiteral("Ann") + mark + QStringLiteral("Marie"));
            EXPECT_FALSE(name.taken);
            EXPECT_EQ(name.reason, "\"AnnMarie\" holds a writing-direction mark (after \"Ann\"), a character that cannot be "
                                   "printed or e-filed");
            EXPECT_TRUE(HoldsUnprintedCharacter(QStringLiteral("Ann") + mark + QStringLiteral("Marie")));
            EXPECT_FALSE(HoldsUnprintedCharacter(mark + QStringLiteral("Ann") + mark));
        });
    }
    // The other characters no print carries are named too; a name without one holds none.
    EXPECT_TRUE(ReadValue(ValueKind::Name, "Ann\tLee").reason.contains("not printed"));
    EXPECT_TRUE(HoldsUnprintedCharacter("Ann\tLee"));
    EXPECT_FALSE(HoldsUnprintedCharacter("O'Brien-Lee & Co"));
    EXPECT_TRUE(ReadValue(ValueKind::Name, "Lee & Co").reason.contains("no \"&\", \"/\" or \"\\\""));
}

// The name boxes' key filter is the name rule's: every key it takes is one the rule keeps as
// typed, the signs of a written name among them, and every sign it drops is one the rule drops
// or refuses.
TEST(ValueRules, ANameBoxTakesTheKeysTheNameRuleKeeps)
{
    for (int key = 33; key <= 126; ++key) {
        const QString typed = QStringLiteral("Ann") + QChar(char16_t(key)) + QStringLiteral("Lee");
        const ValueReading r = ReadValue(ValueKind::Name, typed);
        if (IsNameKey(key)) {
            EXPECT_TRUE(r.taken && r.stored == typed) << char(key);
        } else if (key != '"') {   // the database's own sign of an apostrophe is never typed
            EXPECT_TRUE(!r.taken || r.stored != typed) << char(key);
        }
    }
    for (const char key : {'\'', '-', '.', ',', 'a', 'Z', '0', ' '})
        EXPECT_TRUE(IsNameKey(key)) << key;
    for (const char key : {'&', '/', '\\', '$', '#', '(', '"', '_'})
        EXPECT_FALSE(IsNameKey(key)) << key;
    // Backspace and Ctrl+V are the box's; an accented letter and a curly apostrophe are read by
    // the entry step when the box is left.
    for (const int key : {8, 22, 0x00E9, 0x2019})
        EXPECT_TRUE(IsNameKey(key)) << key;
}

// The entry step and every reader give a text that, entered again, stays as it is: one pass gives
// what two give. The table holds the texts where a second pass once read differently (a dash left
// beside symbols the name rule drops, which then stood in a number) and their neighbours: marks,
// spaces of every kind, full-width characters and look-alikes at the ends and inside.
TEST_F(OpenDatabaseTest, OnePassOfTheEntryStepAndOfEachReaderGivesWhatTwoGive)
{
    handle().CreateTable(data::EINValidationLayout());
    for (const auto& e : data::EinPrefixes())
        handle().Execute("INSERT INTO EIN_Validation (Location, Prefixes) VALUES (?, ?)", {e.location, e.prefix});

    QStringList texts = {
        QStringLiteral("0\u201312(]35"), QStringLiteral("0\u201312(35"), QStringLiteral("(0\u20131235)"),
        QStringLiteral("$12\u201434#"), QStringLiteral("12\u2013[34]"), QStringLiteral("Ann\u2013Lee(1)"),
        QStringLiteral("1\u00AD\u20132"), QStringLiteral("\u200E\u20135"), QStringLiteral("\u2013\u200E5"),
        QStringLiteral("5\u2013\u200B"), QStringLiteral("\uFF11\uFF12\u2013\uFF13"), QStringLiteral("\uFF08\uFF11\uFF09\u20132"),
        QStringLiteral("O\u2019Brien\u2013Smith"), QStringLiteral("\u00A0 0\u20131 \u3000"), QStringLiteral("\u2028 12\u201334 \u2029"),
        QStringLiteral("\u202BO\u2019Brien\u202C"), QStringLiteral("\u2067\u2069"), QStringLiteral("\u200F \u200E"),
        QStringLiteral("12\u2011345\u20116789"), QStringLiteral("123\u201345\u20136789"), QStringLiteral("\uFF10\uFF12\uFF11\uFF13\uFF14"),
        QStringLiteral("\u2212150.00"), QStringLiteral("$1,234\u2012"), QStringLiteral("01\u2015 02/1980"),
        QStringLiteral("(614)\u2013555\u20130100"), QStringLiteral("J.r."), QStringLiteral("\uFF2F\uFF28"),
        QStringLiteral("Jean\u2013Luc (#2)"), QStringLiteral("- 5 (x)"), QStringLiteral("1-2\u2013(3)"),
        QStringLiteral("@\u2013@"), QStringLiteral("\u2013(\u2013)"), QStringLiteral("12 Main St\u00A0#4"),
    };
    for (const ReadCase& c : Cases())
        texts << c.text;

    for (const QString& text : texts) {
        SCOPED_TRACE("\"" + text.toStdString() + "\"");
        const QString once = EnteredText(text);
        EXPECT_EQ(EnteredText(once), once);
        for (const ValueKind kind : AllValueKinds()) {
            SCOPED_TRACE(ValueKindName(kind).toStdString());
            const QString entered = EnteredText(text, kind);
            EXPECT_EQ(EnteredText(entered, kind), entered);
            const ValueReading first = ReadValue(kind, text);
            if (!first.taken)
                continue;
            const ValueReading second = ReadValue(kind, first.stored);
            EXPECT_TRUE(second.taken) << second.reason.toStdString();
            EXPECT_EQ(second.stored, first.stored);
            EXPECT_EQ(second.none, first.none);
        }
    }
}
