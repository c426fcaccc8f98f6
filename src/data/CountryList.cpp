// The country list the company and employee screens offer, in the order of its numbers: name,
// code and the three-digit number that orders it. Three entries keep codes the standard has since
// withdrawn (EAST TIMOR, FRANCE, METROPOLITAN and NETHERLANDS ANTILLES), because stored rows use them.
#include "data/CountryList.h"
#include <QHash>


// Holds one fixed table of countries and answers look-ups into it by code, by name and for the
// United States. CountryList builds the table on first use, and the finders hand out pointers or
// references into that same table, so callers own nothing and must not free a row. Each finder
// builds its own index from the table on its first call and only reads it afterwards. CodeSlot and
// NameKey shape both the index entries and the texts asked for, so a change to either applies to
// both sides of a match at once.
const std::vector<CountryRow>& CountryList()
{
    // A const static vector neither grows nor moves once built, which keeps the row pointers held
    // by the indexes below valid for the rest of the run. A new row needs no change in the
    // finders, but its code must be two Latin letters to be found by code.
    static const std::vector<CountryRow> list = {
        {"AFGHANISTAN", "AF", "001"},
        {"ALBANIA", "AL", "002"},
        {"ALGERIA", "DZ", "003"},
        {"AMERICAN SAMOA", "AS", "004"},
        {"ANDORRA", "AD", "005"},
        {"ANGOLA", "AO", "006"},
        {"ANGUILLA", "AI", "007"},
        {"ANTARCTICA", "AQ", "008"},
        {"ANTIGUA AND BARBUDA", "AG", "009"},
        {"ARGENTINA", "AR", "010"},
        {"ARMENIA", "AM", "011"},
        {"ARUBA", "AW", "012"},
        {"AUSTRALIA", "AU", "013"},
        {"AUSTRIA", "AT", "014"},
        {"AZERBAIJAN", "AZ", "015"},
        {"BAHAMAS", "BS", "016"},
        {"BAHRAIN", "BH", "017"},
        {"BANGLADESH", "BD", "018"},
        {"BARBADOS", "BB", "019"},
        {"BELARUS", "BY", "020"},
        {"BELGIUM", "BE", "021"},
        {"BELIZE", "BZ", "022"},
        {"BENIN", "BJ", "023"},
        {"BERMUDA", "BM", "024"},
        {"BHUTAN", "BT", "025"},
        {"BOLIVIA", "BO", "026"},
        {"BOSNIA AND HERZEGOWINA", "BA", "027"},
        {"BOTSWANA", "BW", "028"},
        {"BOUVET ISLAND", "BV", "029"},
        {"BRAZIL", "BR", "030"},
        {"BRITISH INDIAN OCEAN TERRITORY", "IO", "031"},
        {"BRUNEI DARUSSALAM", "BN", "032"},
        {"BULGARIA", "BG", "033"},
        {"BURKINA FASO", "BF", "034"},
        {"BURUNDI", "BI", "035"},
        {"CAMBODIA", "KH", "036"},
        {"CAMEROON", "CM", "037"},
        {"CANADA", "CA", "038"},
        {"CAPE VERDE", "CV", "039"},
        {"CAYMAN ISLANDS", "KY", "040"},
        {"CENTRAL AFRICAN REPUBLIC", "CF", "041"},
        {"CHAD", "TD", "042"},
        {"CHILE", "CL", "043"},
        {"CHINA", "CN", "044"},
        {"CHRISTMAS ISLAND", "CX", "045"},
        {"COCOS (KEELING) ISLANDS", "CC", "046"},
        {"COLOMBIA", "CO", "047"},
        {"COMOROS", "KM", "048"},
        {"CONGO", "CG", "049"},
        {"CONGO, THE DRC", "CD", "050"},
        {"COOK ISLANDS", "CK", "051"},
        {"COSTA RICA", "CR", "052"},
        {"COTE DIVOIRE", "CI", "053"},
        {"CROATIA", "HR", "054"},
        {"CUBA", "CU", "055"},
        {"CYPRUS", "CY", "056"},
        {"CZECH REPUBLIC", "CZ", "057"},
        {"DENMARK", "DK", "058"},
        {"DJIBOUTI", "DJ", "059"},
        {"DOMINICA", "DM", "060"},
        {"DOMINICAN REPUBLIC", "DO", "061"},
        {"EAST TIMOR", "TP", "062"},
        {"ECUADOR", "EC", "063"},
        {"EGYPT", "EG", "064"},
        {"EL SALVADOR", "SV", "065"},
        {"EQUATORIAL GUINEA", "GQ", "066"},
        {"ERITREA", "ER", "067"},
        {"ESTONIA", "EE", "068"},
        {"ETHIOPIA", "ET", "069"},
        {"FALKLAND ISLANDS (MALVINAS)", "FK", "070"},
        {"FAROE ISLANDS", "FO", "071"},
        {"FIJI", "FJ", "072"},
        {"FINLAND", "FI", "073"},
        {"FRANCE", "FR", "074"},
        {"FRANCE, METROPOLITAN", "FX", "075"},
        {"FRENCH GUIANA", "GF", "076"},
        {"FRENCH POLYNESIA", "PF", "077"},
        {"FRENCH SOUTHERN TERRITORIES", "TF", "078"},
        {"GABON", "GA", "079"},
        {"GAMBIA", "GM", "080"},
        {"GEORGIA", "GE", "081"},
        {"GERMANY", "DE", "082"},
        {"GHANA", "GH", "083"},
        {"GIBRALTAR", "GI", "084"},
        {"GREECE", "GR", "085"},
        {"GREENLAND", "GL", "086"},
        {"GRENADA", "GD", "087"},
        {"GUADELOUPE", "GP", "088"},
        {"GUAM", "GU", "089"},
        {"GUATEMALA", "GT", "090"},
        {"GUINEA", "GN", "091"},
        {"GUINEA-BISSAU", "GW", "092"},
        {"GUYANA", "GY", "093"},
        {"HAITI", "HT", "094"},
        {"HEARD AND MC DONALD ISLANDS", "HM", "095"},
        {"HOLY SEE (VATICAN CITY STATE)", "VA", "096"},
        {"HONDURAS", "HN", "097"},
        {"HONG KONG", "HK", "098"},
        {"HUNGARY", "HU", "099"},
        {"ICELAND", "IS", "100"},
        {"INDIA", "IN", "101"},
        {"INDONESIA", "ID", "102"},
        {"IRAN (ISLAMIC REPUBLIC OF)", "IR", "103"},
        {"IRAQ", "IQ", "104"},
        {"IRELAND", "IE", "105"},
        {"ISRAEL", "IL", "106"},
        {"ITALY", "IT", "107"},
        {"JAMAICA", "JM", "108"},
        {"JAPAN", "JP", "109"},
        {"JORDAN", "JO", "110"},
        {"KAZAKHSTAN", "KZ", "111"},
        {"KENYA", "KE", "112"},
        {"KIRIBATI", "KI", "113"},
        {"KOREA, D.P.R.O.", "KP", "114"},
        {"KOREA, REPUBLIC OF", "KR", "115"},
        {"KUWAIT", "KW", "116"},
        {"KYRGYZSTAN", "KG", "117"},
        {"LAOS", "LA", "118"},
        {"LATVIA", "LV", "119"},
        {"LEBANON", "LB", "120"},
        {"LESOTHO", "LS", "121"},
        {"LIBERIA", "LR", "122"},
        {"LIBYAN ARAB JAMAHIRIYA", "LY", "123"},
        {"LIECHTENSTEIN", "LI", "124"},
        {"LITHUANIA", "LT", "125"},
        {"LUXEMBOURG", "LU", "126"},
        {"MACAU", "MO", "127"},
        {"MACEDONIA", "MK", "128"},
        {"MADAGASCAR", "MG", "129"},
        {"MALAWI", "MW", "130"},
        {"MALAYSIA", "MY", "131"},
        {"MALDIVES", "MV", "132"},
        {"MALI", "ML", "133"},
        {"MALTA", "MT", "134"},
        {"MARSHALL ISLANDS", "MH", "135"},
        {"MARTINIQUE", "MQ", "136"},
        {"MAURITANIA", "MR", "137"},
        {"MAURITIUS", "MU", "138"},
        {"MAYOTTE", "YT", "139"},
        {"MEXICO", "MX", "140"},
        {"MICRONESIA, FEDERATED STATES OF", "FM", "141"},
        {"MOLDOVA, REPUBLIC OF", "MD", "142"},
        {"MONACO", "MC", "143"},
        {"MONGOLIA", "MN", "144"},
        {"MONTENEGRO", "ME", "145"},
        {"MONTSERRAT", "MS", "146"},
        {"MOROCCO", "MA", "147"},
        {"MOZAMBIQUE", "MZ", "148"},
        {"MYANMAR (Burma)", "MM", "149"},
        {"NAMIBIA", "NA", "150"},
        {"NAURU", "NR", "151"},
        {"NEPAL", "NP", "152"},
        {"NETHERLANDS", "NL", "153"},
        {"NETHERLANDS ANTILLES", "AN", "154"},
        {"NEW CALEDONIA", "NC", "155"},
        {"NEW ZEALAND", "NZ", "156"},
        {"NICARAGUA", "NI", "157"},
        {"NIGER", "NE", "158"},
        {"NIGERIA", "NG", "159"},
        {"NIUE", "NU", "160"},
        {"NORFOLK ISLAND", "NF", "161"},
        {"NORTHERN MARIANA ISLANDS", "MP", "162"},
        {"NORWAY", "NO", "163"},
        {"OMAN", "OM", "164"},
        {"PAKISTAN", "PK", "165"},
        {"PALAU", "PW", "166"},
        {"PANAMA", "PA", "167"},
        {"PAPUA NEW GUINEA", "PG", "168"},
        {"PARAGUAY", "PY", "169"},
        {"PERU", "PE", "170"},
        {"PHILIPPINES", "PH", "171"},
        {"PITCAIRN", "PN", "172"},
        {"POLAND", "PL", "173"},
        {"PORTUGAL", "PT", "174"},
        {"PUERTO RICO", "PR", "175"},
        {"QATAR", "QA", "176"},
        {"REUNION", "RE", "177"},
        {"ROMANIA", "RO", "178"},
        {"RUSSIAN FEDERATION", "RU", "179"},
        {"RWANDA", "RW", "180"},
        {"SAINT KITTS AND NEVIS", "KN", "181"},
        {"SAINT LUCIA", "LC", "182"},
        {"SAINT VINCENT AND THE GRENADINES", "VC", "183"},
        {"SAMOA", "WS", "184"},
        {"SAN MARINO", "SM", "185"},
        {"SAO TOME AND PRINCIPE", "ST", "186"},
        {"SAUDI ARABIA", "SA", "187"},
        {"SENEGAL", "SN", "188"},
        {"SERBIA", "RS", "189"},
        {"SEYCHELLES", "SC", "190"},
        {"SIERRA LEONE", "SL", "191"},
        {"SINGAPORE", "SG", "192"},
        {"SLOVAKIA (Slovak Republic)", "SK", "193"},
        {"SLOVENIA", "SI", "194"},
        {"SOLOMON ISLANDS", "SB", "195"},
        {"SOMALIA", "SO", "196"},
        {"SOUTH AFRICA", "ZA", "197"},
        {"SOUTH SUDAN", "SS", "198"},
        {"SOUTH GEORGIA AND SOUTH S.S.", "GS", "199"},
        {"SPAIN", "ES", "200"},
        {"SRI LANKA", "LK", "201"},
        {"ST. HELENA", "SH", "202"},
        {"ST. PIERRE AND MIQUELON", "PM", "203"},
        {"SUDAN", "SD", "204"},
        {"SURINAME", "SR", "205"},
        {"SVALBARD AND JAN MAYEN ISLANDS", "SJ", "206"},
        {"SWAZILAND", "SZ", "207"},
        {"SWEDEN", "SE", "208"},
        {"SWITZERLAND", "CH", "209"},
        {"SYRIAN ARAB REPUBLIC", "SY", "210"},
        {"TAIWAN, PROVINCE OF CHINA", "TW", "211"},
        {"TAJIKISTAN", "TJ", "212"},
        {"TANZANIA, UNITED REPUBLIC OF", "TZ", "213"},
        {"THAILAND", "TH", "214"},
        {"TOGO", "TG", "215"},
        {"TOKELAU", "TK", "216"},
        {"TONGA", "TO", "217"},
        {"TRINIDAD AND TOBAGO", "TT", "218"},
        {"TUNISIA", "TN", "219"},
        {"TURKEY", "TR", "220"},
        {"TURKMENISTAN", "TM", "221"},
        {"TURKS AND CAICOS ISLANDS", "TC", "222"},
        {"TUVALU", "TV", "223"},
        {"UGANDA", "UG", "224"},
        {"UKRAINE", "UA", "225"},
        {"UNITED ARAB EMIRATES", "AE", "226"},
        {"UNITED KINGDOM", "GB", "227"},
        {"UNITED STATES", "US", "228"},
        {"U.S. MINOR ISLANDS", "UM", "229"},
        {"URUGUAY", "UY", "230"},
        {"UZBEKISTAN", "UZ", "231"},
        {"VANUATU", "VU", "232"},
        {"VENEZUELA", "VE", "233"},
        {"VIET NAM", "VN", "234"},
        {"VIRGIN ISLANDS (BRITISH)", "VG", "235"},
        {"VIRGIN ISLANDS (U.S.)", "VI", "236"},
        {"WALLIS AND FUTUNA ISLANDS", "WF", "237"},
        {"WESTERN SAHARA", "EH", "238"},
        {"YEMEN", "YE", "239"},
        {"ZAMBIA", "ZM", "240"},
        {"ZIMBABWE", "ZW", "241"},
    };
    return list;
}

// Recognises the row by its code, so the list can keep the plain spelling COTE DIVOIRE while
// callers get the apostrophe. The result still finds its row through FindCountryByName, because
// NameKey drops the apostrophe again.
QString CountryListName(const CountryRow& row)
{
    // The one name of the list written with an apostrophe, which the upkeep stores as COTE D"IVOIRE.
    if (qstrcmp(row.code, "CI") == 0)
        return QStringLiteral("COTE D'IVOIRE");
    // The row's bytes are read as Latin-1, one character per byte, so a name added with an accent
    // would have to be stored in that encoding and not in UTF-8.
    return QString::fromLatin1(row.name);
}

namespace {

// The slot of a two-letter code of the Latin alphabet, any letter case, in the table of codes; -1
// for any other text.
int CodeSlot(const QString& code)
{
    // Nothing is trimmed here: "US " has three characters and gives -1. The size counts UTF-16
    // units, so one character stored as a surrogate pair passes this test and is turned away by
    // the letter test below.
    if (code.size() != 2)
        return -1;
    int slot = 0;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        // Both cases map to 0 to 25, so "us" and "US" share a slot. The ranges are spelt out
        // because a general letter test would also accept accented or non-Latin letters, whose
        // values would fall outside the table.
        const int letter = u >= 'A' && u <= 'Z' ? u - 'A' : u >= 'a' && u <= 'z' ? u - 'a' : -1;
        if (letter < 0)
            return -1;
        // The two letters are read as digits in base 26: "US" is 20 * 26 + 18 = 538. "AA" gives 0
        // and "ZZ" gives 675, so two different codes cannot share a slot.
        slot = slot * 26 + letter;
    }
    return slot;
}

// The key a name is looked up by: letter case, apostrophes, the stored double quote and runs of
// blanks aside ("Canada", "COTE D\"IVOIRE").
QString NameKey(QString n)
{
    // The quotes are removed before the blanks are tidied, so a blank left bare by a removed quote
    // is trimmed or merged as well. Periods stay in the key, since names of the list such as "ST.
    // HELENA" contain them.
    n.remove(QLatin1Char('\''));
    n.remove(QLatin1Char('"'));
    // The list's own names need the upper case too: "MYANMAR (Burma)" is keyed as "MYANMAR
    // (BURMA)".
    return n.simplified().toUpper();
}

} // namespace

// Every row is found by its code in one step and by its name in a hash: the country of each row
// of an employee list and of each form the e-file copies is read through here.
const CountryRow* FindCountryByCode(const QString& code)
{
    // Built once, on the first call, and shared by later ones; initialisation of a local static is
    // also guarded when several threads arrive together.
    static const std::vector<const CountryRow*> byCode = [] {
        // One slot for each possible pair of letters, 676 in all, matching the range of CodeSlot.
        // Pairs that no country uses stay null, and that null is the answer for them.
        std::vector<const CountryRow*> slots(26 * 26, nullptr);
        // The loop variable must be a reference: the address stored is that of the row in the
        // list, and a copy would leave a dangling pointer. Should two rows share a code, the
        // earlier one keeps the slot.
        for (const CountryRow& c : CountryList())
            if (const int slot = CodeSlot(QLatin1String(c.code)); slot >= 0 && !slots[size_t(slot)])
                slots[size_t(slot)] = &c;
        return slots;
    }();
    const int slot = CodeSlot(code);
    // The sign is tested before the cast, because -1 turned into size_t would index far beyond the
    // table. "ZZ" passes the test and gives null from its empty slot.
    return slot < 0 ? nullptr : byCode[size_t(slot)];
}

// Returns a reference and not a pointer, so callers have no null to test for; the search below
// either finds the row or ends the program.
const CountryRow& UnitedStatesRow()
{
    // The search runs on the first call only. The lambda names its return type because a deduced
    // one would drop the reference, and the static would then be bound to a copy of the row.
    static const CountryRow& us = [] () -> const CountryRow& {
        for (const CountryRow& c : CountryList())
            if (qstrcmp(c.code, "US") == 0)
                return c;
        // qFatal does not return, which is why the lambda needs no return statement after it. It
        // is reached only if the "US" row is taken out of the list or its code is changed.
        qFatal("The country list has no row of the United States");
    }();
    return us;
}

// Tries the list's names first and the short table of other names second. The second step ends in
// FindCountryByCode, so both give a pointer to a row of the same list.
const CountryRow* FindCountryByName(const QString& name)
{
    static const QHash<QString, const CountryRow*> byName = [] {
        QHash<QString, const CountryRow*> names;
        for (const CountryRow& c : CountryList()) {
            const QString key = NameKey(QString::fromLatin1(c.name));
            // QHash::insert replaces the value of a key already present, so without this test the
            // last of two rows with equal keys would win. With it the earlier row wins, as in the
            // index by code.
            if (!names.contains(key))
                names.insert(key, &c);
        }
        return names;
    }();
    const QString wanted = NameKey(name);
    // A name that is empty, or made of blanks and quotes alone, has an empty key and names no
    // country.
    if (wanted.isEmpty())
        return nullptr;
    // Looked up with the periods still in place: "Virgin Islands (U.S.)" matches its row here,
    // whereas without them it would become "VIRGIN ISLANDS (US)", which neither table holds.
    if (const auto found = byName.constFind(wanted); found != byName.constEnd())
        return found.value();
    // The few names a country is as well known by as by the list's, periods aside ("U.K."): the
    // list writes the United Kingdom and the Virgin Islands of the United States otherwise.
    static const struct {
        // Compared with a key already made plain, so an entry must be in upper case, with single
        // blanks and without periods or quotes; otherwise it can never match.
        const char* name;
        // Must be a code of the list, or the name would be recognised and still give null.
        const char* code;
    } known[] = {{"GREAT BRITAIN", "GB"},         {"UK", "GB"},
                 {"US", "US"},                    {"USA", "US"},
                 {"UNITED STATES OF AMERICA", "US"},
                 {"VIRGIN ISLANDS", "VI"},        {"US VIRGIN ISLANDS", "VI"}};
    QString plain = wanted;
    // "U.S. Virgin Islands" becomes "US VIRGIN ISLANDS" and leads to "VI". A period is removed,
    // not turned into a blank, so "U.K." becomes "UK", while "U. K." becomes "U K" and is not
    // found.
    plain.remove(QLatin1Char('.'));
    // Removing a period can bare a blank at an end, as in "UK .", so the blanks are tidied a
    // second time.
    plain = plain.simplified();
    for (const auto& k : known)
        if (plain == QLatin1String(k.name))
            return FindCountryByCode(QLatin1String(k.code));
    return nullptr;
}
