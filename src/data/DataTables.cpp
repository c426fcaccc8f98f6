// Layouts of the tables this folder owns in the delivered database, and the field-append
// routines the table creators build them with.
#include "data/DataTables.h"
#include "data/TableCatalog.h"

namespace data {

namespace {

// Every Add...Field helper ends here, so the layout's columns follow the order of the calls. The
// default is SQL text and goes in as given, so a text value must already be quoted by textLiteral.
// The result is true on each call, which lets the layout functions ignore it.
bool append(db::TableLayout& td, const QString& name, db::FieldType type, int size, bool required,
            bool zeroLength = true, const QString& def = QString())
{
    db::FieldDef f;
    f.name = name;
    f.type = type;
    // A count of characters for text columns; the other helpers pass a fixed width, such as 2 for
    // Integer, 4 for Long and 8 for Currency.
    f.size = size;
    f.defaultValue = def;
    f.required = required;
    f.allowZeroLength = zeroLength;
    td.field(f);
    return true;
}

// Doubles each apostrophe and puts the whole in apostrophes, so that O'Neil becomes 'O''Neil' and
// cannot end the literal early. The replacing is done on a copy because QString::replace changes
// the string it is called on.
QString textLiteral(const QString& s)
{
    QString q = s;
    return QLatin1Char('\'') + q.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

db::TableLayout named(const char* name)
{
    db::TableLayout td;
    td.name = QString::fromLatin1(name);
    return td;
}

} // namespace

bool AddBooleanField(db::TableLayout& td, const QString& name, bool required)
{
    return append(td, name, db::FieldType::Boolean, 1, required);
}

bool AddSingleField(db::TableLayout& td, const QString& name, bool required)
{
    return append(td, name, db::FieldType::Single, 4, required);
}

bool AddTextField(db::TableLayout& td, const QString& name, short size, bool required, bool zeroLength)
{
    return append(td, name, db::FieldType::Text, size, required, zeroLength);
}

bool AddText6Field(db::TableLayout& td, const QString& name, bool required, bool zeroLength)
{
    return append(td, name, db::FieldType::Text, 6, required, zeroLength);
}

// An empty defaultText is handed on as a null QString, just as AddTextField does, so the column is
// described without a default, not with ''. A default of 0 becomes the quoted text '0'.
bool AddTextFieldDefault(db::TableLayout& td, const QString& name, short size, const QString& defaultText,
                         bool required, bool zeroLength)
{
    return append(td, name, db::FieldType::Text, size, required, zeroLength,
                  defaultText.isEmpty() ? QString() : textLiteral(defaultText));
}

bool AddCurrencyField(db::TableLayout& td, const QString& name, bool required, bool /*unused*/)
{
    return append(td, name, db::FieldType::Currency, 8, required);
}

bool AddDateField(db::TableLayout& td, const QString& name, bool required)
{
    return append(td, name, db::FieldType::Date, 8, required);
}

bool AddLongField(db::TableLayout& td, const QString& name, bool required)
{
    return append(td, name, db::FieldType::Long, 4, required);
}

bool AddIntegerField(db::TableLayout& td, const QString& name, bool required)
{
    return append(td, name, db::FieldType::Integer, 2, required);
}

// Unlike its siblings it answers -1, which still tests as true but does not equal true or 1 in a
// comparison.
int AddDoubleField(db::TableLayout& td, const QString& name, bool required)
{
    append(td, name, db::FieldType::Double, 8, required);
    return -1;
}

db::TableLayout IDLayout()
{
    db::TableLayout td = named("ID");
    AddTextField(td, "ProgramName", 50, true, false);
    AddSingleField(td, "Version", true);
    AddIntegerField(td, "NumberStarts", true);
    td.index("PrimaryKey", {"ProgramName", "Version"}, true, true);
    return td;
}

db::TableLayout EINValidationLayout()
{
    db::TableLayout td = named("EIN_Validation");
    AddTextFieldDefault(td, "Location", 50, "", false, true);
    AddTextFieldDefault(td, "Prefixes", 2, "", false, true);
    return td;
}

// The key pairs Entry with PartOf, so rows may share an Entry as long as their PartOf differs.
// strSQL and Error are 100 characters wide, so a text of 250 would need three such rows to be kept
// whole.
db::TableLayout SQLErrorsLayout()
{
    db::TableLayout td = named("SQLErrors");
    AddDateField(td, "When", true);
    AddLongField(td, "Entry", true);
    AddTextField(td, "CalledFrom", 50, false, true);
    AddIntegerField(td, "SQLNum", true);
    AddTextField(td, "strSQL", 100, false, true);
    AddTextField(td, "Procedure", 50, false, true);
    AddIntegerField(td, "Err", true);
    AddTextField(td, "Error", 100, false, true);
    AddIntegerField(td, "PartOf", true);
    td.index("PrimaryKey", {"Entry", "PartOf"}, true, true);
    return td;
}

// The first three columns are required yet accept zero-length text: an empty string may be stored,
// a null may not. Comp_ID is text, whereas CompanyID in EfileLog is a Long.
db::TableLayout StateIDLayout()
{
    db::TableLayout td = named("StateID");
    AddTextFieldDefault(td, "Comp_ID", 10, "", true, true);
    AddTextFieldDefault(td, "CompName", 50, "", true, true);
    AddTextFieldDefault(td, "State", 2, "", true, true);
    AddTextFieldDefault(td, "StateID", 20, "", false, true);
    return td;
}

db::TableLayout EfileAccountLayout()
{
    db::TableLayout td = named("EfileAccount");
    const struct {
        const char* name;
        short size;
    } cols[] = {
        {"Efile_FIRSTNAME", 40}, {"Efile_LASTNAME", 40}, {"Efile_COMPANY", 40}, {"Efile_ADDRESS1", 40},
        {"Efile_ADDRESS2", 40}, {"Efile_CITY", 40},     {"Efile_STATE", 2},     {"Efile_ZIP", 10},
        {"Efile_PHONE", 15},    {"Efile_PHONE_EXT", 10}, {"Efile_FAX", 15},     {"Efile_EMAIL", 40},
        {"Efile_PASSWORD", 14}, {"PRODUCTKEY", 14},     {"PRODUCTNAME", 3},    {"UserID", 40},
        {"PartnerWebAddress", 150},
    };
    for (const auto& c : cols)
        AddTextFieldDefault(td, c.name, c.size, "", false, true);
    // A text column, so its default is the character 0 in quotes and comparisons in SQL should be
    // made with text.
    AddTextFieldDefault(td, "AccountCreated", 2, "0", false, true);
    return td;
}

db::TableLayout EfileLogLayout()
{
    db::TableLayout td = named("EfileLog");
    AddLongField(td, "CompanyID", true);
    AddTextFieldDefault(td, "PayerName", 50, "", false, true);
    AddTextFieldDefault(td, "TaxForm", 15, "", false, true);
    AddTextFieldDefault(td, "FileIndicator", 25, "", false, true);
    AddTextFieldDefault(td, "Agency", 3, "", false, true);
    AddTextFieldDefault(td, "Pay_Year", 4, "", false, true);
    // Must stay the last column added before the default is set, since that goes through
    // fields.back(); a column added in between would take the 0 in its place.
    AddBooleanField(td, "Filed", false);
    // A row inserted without Filed holds False.
    td.fields.back().defaultValue = QStringLiteral("0");
    return td;
}

db::TableLayout IRSPostalLayout()
{
    db::TableLayout td = named("IRS_Postal");
    AddTextField(td, "Name", 50, false, true);
    AddTextField(td, "State", 2, false, true);
    AddTextField(td, "StateCode", 2, false, true);
    return td;
}

// The list is built on the first call and kept until the program ends, so callers may hold the
// reference.
const std::vector<EinPrefix>& EinPrefixes()
{
    static const std::vector<EinPrefix> rows = [] {
        // Prefixes are two characters each with exactly one space between them. The space that
        // ends the first Philadelphia piece matters too: joined as 8788, the walk below would read
        // 87, then an 8 with a space, and stay out of step for the rest of the group.
        const struct {
            const char* location;
            const char* prefixes;
        } groups[] = {
            {"Andover", "10 12"},
            {"Atlanta", "60 67"},
            {"Austin", "50 53"},
            {"Brookhaven", "01 02 03 04 05 06 11 13 14 16 21 22 23 25 34 51 52 54 55 56 57 58 59 65"},
            {"Cincinnati", "30 32 35 36 37 38 61"},
            {"Fresno", "15 24"},
            {"Internet", "20 26 27 45 46 69 70 96 97"},
            {"Kansas City", "40 44"},
            {"Memphis", "94 95"},
            {"Ogden", "80 90"},
            {"Philadelphia", "33 39 41 42 43 46 47 48 62 63 64 66 68 71 72 73 74 75 76 77 81 82 83 84 85 86 87 "
                             "88 91 92 93 98 99"},
            {"SBA", "31"},
        };
        std::vector<EinPrefix> out;
        // For "10 12" the walk takes 10, sees a space at p[2] and moves on 3, takes 12, finds the
        // terminator at p[2] and moves on only 2. It thus stops on the terminator; a step of 3
        // there would pass it.
        for (const auto& g : groups)
            for (const char* p = g.prefixes; *p; p += (p[2] ? 3 : 2))
                out.push_back({QString::fromLatin1(g.location), QString::fromLatin1(p, 2)});
        return out;
    }();
    return rows;
}

// Only EIN_Validation comes with rows, one INSERT for each location and prefix pair; the other
// tables are listed with no statements.
void AddDataTables(Catalog& c)
{
    QStringList einRows;
    // Both values go into a single arg call, which fills %1 and %2 together, so a percent sign
    // inside a value would not be taken for a placeholder.
    for (const EinPrefix& e : EinPrefixes())
        einRows << QStringLiteral("INSERT INTO EIN_Validation (Location, Prefixes) VALUES (%1, %2);")
                       .arg(textLiteral(e.location), textLiteral(e.prefix));

    c.push_back({QStringLiteral("data"), IDLayout(), {}});
    c.push_back({QStringLiteral("data"), EINValidationLayout(), einRows});
    c.push_back({QStringLiteral("data"), SQLErrorsLayout(), {}});
    c.push_back({QStringLiteral("data"), StateIDLayout(), {}});
    c.push_back({QStringLiteral("data"), EfileAccountLayout(), {}});
    c.push_back({QStringLiteral("data"), EfileLogLayout(), {}});
    c.push_back({QStringLiteral("data"), IRSPostalLayout(), {}});
}

} // namespace data
