// The e-file tables' upkeep at each visit of the e-file screen.
#include "efile/Globals.h"
#include "data/DBObj.h"
#include "data/Services.h"

namespace {

// The fill inserts every state and area; the trim then takes out those the upload does not
// accept, so that the table ends with the kept rows alone.
const std::vector<PostalState>& AllPostalStates()
{
    // The name is also the key: kTrimmed and the DELETE statements find a row by exactly this
    // text, so a name changed here must change there too, or its row stays in the table.
    static const std::vector<PostalState> rows = {
        {"Alabama", "AL", "01"}, {"Alaska", "AK", "02"}, {"Arizona", "AZ", "04"}, {"Arkansas", "AR", "05"},
        {"California", "CA", "06"}, {"Colorado", "CO", "07"}, {"Connecticut", "CT", "08"},
        {"Delaware", "DE", "10"}, {"District of Columbia", "DC", "11"}, {"Florida", "FL", "12"},
        {"Georgia", "GA", "13"}, {"Hawaii", "HI", "15"}, {"Idaho", "ID", "16"}, {"Illinois", "IL", "17"},
        {"Indiana", "IN", "18"}, {"Iowa", "IA", "19"}, {"Kansas", "KS", "20"}, {"Kentucky", "KY", "21"},
        {"Louisiana", "LA", "22"}, {"Maine", "ME", "23"}, {"Maryland", "MD", "24"},
        {"Massachusetts", "MA", "25"}, {"Michigan", "MI", "26"}, {"Minnesota", "MN", "27"},
        {"Mississippi", "MS", "28"}, {"Missouri", "MO", "29"}, {"Montana", "MT", "30"},
        {"Nebraska", "NE", "31"}, {"Nevada", "NV", "32"}, {"New Hampshire", "NH", "33"},
        {"New Jersey", "NJ", "34"}, {"New Mexico", "NM", "35"}, {"New York", "NY", "36"},
        {"North Carolina", "NC", "37"}, {"North Dakota", "ND", "38"}, {"Ohio", "OH", "39"},
        {"Oklahoma", "OK", "40"}, {"Oregon", "OR", "41"}, {"Pennsylvania", "PA", "42"},
        {"Rhode Island", "RI", "44"}, {"South Carolina", "SC", "45"}, {"South Dakota", "SD", "46"},
        {"Tennessee", "TN", "47"}, {"Texas", "TX", "48"}, {"Utah", "UT", "49"}, {"Vermont", "VT", "50"},
        {"Virginia", "VA", "51"}, {"Washington", "WA", "53"}, {"West Virginia", "WV", "54"},
        {"Wisconsin", "WI", "55"}, {"Wyoming", "WY", "56"},
        {"American Samoa", "AS", "AS"}, {"Guam", "GU", "GU"}, {"Puerto Rico", "PR", "PR"},
        {"Virgin Islands", "VI", "VI"}, {"Nothern Mariana Islands", "MP", "MP"},
        {"CANADA, Europe, Africa and the Middle East", "AE", "AE"}, {"Central and South America", "AA", "AA"},
        {"Alaska and the Pacific", "AP", "AP"}, {"Contingency Operations", "AC", "AC"},
        {"Federated States of Micronesia", "FM", "FM"}, {"Marshall Islands", "MH", "MH"},
    };
    return rows;
}

// In the order the trim deletes them.
const char* const kTrimmed[] = {
    "Alaska", "Florida", "Illinois", "Iowa", "Kentucky", "Nevada", "New Hampshire", "New York",
    "Oklahoma", "Oregon", "Pennsylvania", "Rhode Island", "South Dakota", "Tennessee", "Texas",
    "Washington", "West Virginia", "Wyoming", "American Samoa", "Guam", "Puerto Rico",
    "Virgin Islands", "Nothern Mariana Islands", "CANADA, Europe, Africa and the Middle East",
    "Central and South America", "Alaska and the Pacific", "Contingency Operations",
    "Federated States of Micronesia", "Marshall Islands",
};

// Compares the whole text, case included, so "Alaska" does not take "Alaska and the Pacific" with
// it; that row goes by its own entry in kTrimmed.
bool IsTrimmed(const char* name)
{
    for (const char* t : kTrimmed)
        if (qstrcmp(t, name) == 0)
            return true;
    return false;
}

// Makes an SQL text literal, doubling each apostrophe so that it cannot end the literal early:
// O'Hara becomes 'O''Hara'. The text is read as Latin-1, so the tables above should stay plain
// ASCII.
QString Literal(const char* text)
{
    return QLatin1Char('\'') + QString::fromLatin1(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

const std::vector<PostalState>& KeptPostalStates()
{
    // Worked out once, at the first call, from the same two lists the SQL steps use, and not read
    // from the database: 62 rows less 29 leaves 33. The reference stays valid for the rest of the
    // run.
    static const std::vector<PostalState> rows = [] {
        std::vector<PostalState> kept;
        for (const PostalState& s : AllPostalStates())
            if (!IsTrimmed(s.name))
                kept.push_back(s);
        return kept;
    }();
    return rows;
}

// Has to run before RebuildEfileTables, which makes only the transfer tables it finds missing and
// so empties none itself. The drops are a unit of work of their own: once committed they stand,
// even if the rebuild then fails. A failed commit is only logged, as the caller gets no answer.
void DropEfileTables()
{
    DBObj& d = gDatabase();
    db::Transaction work(d.GetDBHandle());
    for (const char* t : {"IRS_1095B", "IRS_1095B2", "IRS_1095C", "IRS_1095C2"})
        d.Execute(QStringLiteral("DROP table %1;").arg(QLatin1String(t)), QStringLiteral("Delete Efile Table"));
    if (!work.Commit())
        WriteErrorLog(false, QStringLiteral("DropEfileTables: ") + work.Error());
}

void FillPostalStates()
{
    // The code goes in as quoted text, which keeps its leading zero: the first statement ends in
    // VALUES ('Alabama', 'AL', '01').
    for (const PostalState& s : AllPostalStates())
        gDatabase().Execute(QStringLiteral("INSERT INTO IRS_Postal (Name, State, StateCode) VALUES (%1, %2, %3);")
                                .arg(Literal(s.name), Literal(s.state), Literal(s.stateCode)),
                            QStringLiteral("Fillup States"));
}

// Works on the rows FillPostalStates has just inserted, so it must come after it.
void TrimPostalStates()
{
    for (const char* name : kTrimmed)
        gDatabase().Execute(QStringLiteral("DELETE FROM IRS_Postal WHERE Name = %1;").arg(Literal(name)),
                            QStringLiteral("Fillup States"));
}

bool RebuildEfileTables(QString* error)
{
    DBObj& d = gDatabase();
    QString failure;
    try {
        // The unit of work lives inside the try block, so it has ended before a catch handler runs
        // and before the failure is logged below.
        db::Transaction work(d.GetDBHandle());
        d.Execute(QStringLiteral("DROP table IRS_Postal;"), QStringLiteral("Delete Postal Table"));
        d.CreateIRSPostal();
        FillPostalStates();
        TrimPostalStates();
        if (!d.TableExists(QStringLiteral("EfileLog")))
            d.CreateEfileLog();
        // Each name must be the table its creator makes, since the name alone decides whether the
        // creator is called.
        const struct {
            const char* name;
            bool (DBObj::*create)();
        } transfer[] = {{"IRS_1095B", &DBObj::CreateIRS1095B}, {"IRS_1095B2", &DBObj::CreateIRS1095B2},
                        {"IRS_1095C", &DBObj::CreateIRS1095C}, {"IRS_1095C2", &DBObj::CreateIRS1095C2}};
        for (const auto& t : transfer)
            if (!d.TableExists(QLatin1String(t.name)))
                (d.*t.create)();
        if (work.Commit())
            return true;
        // Reached only when the commit fails. The reason is copied here because the transaction
        // object is gone once the block ends.
        failure = work.Error();
    } catch (const db::Error& e) {
        failure = e.text();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    // The failed commit and both handlers meet here; success has already returned.
    WriteErrorLog(false, QStringLiteral("RebuildEfileTables: ") + failure);
    if (error)
        *error = failure;
    return false;
}
