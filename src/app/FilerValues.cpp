/*
 * Finds the first required company value that a stored form row fails to give, and words the
 * message about it. The form selects a constant list of columns, kinds and box names; each
 * column's text comes through the caller's function, goes to the reader of its kind and is judged
 * in list order. The EIN therefore comes before the state and ZIP code, and later problems stay
 * unreported until the first is mended.
 */
#include "app/FilerValues.h"

namespace app {

// Each list is built once and lives until the program ends, so the pointer a FilerValueProblem
// keeps into it stays valid.
const std::vector<FilerValue>& FilerValues(FilerForm form)
{
    // The box numbers as each form prints them (and its screen's own messages name them).
    static const std::vector<FilerValue> f1095c{{"FEDERALID", ValueKind::Ein, "EIN (box 8)", false},
                                                {"P_STATE", ValueKind::State, "state (box 12)", true},
                                                {"P_POSTALCODE", ValueKind::Zip, "ZIP code (box 13)", true}};
    static const std::vector<FilerValue> f1095b{{"FEDERALID", ValueKind::Ein, "EIN (box 17)", false},
                                                {"P_STATE", ValueKind::State, "state (box 21)", true},
                                                {"P_POSTALCODE", ValueKind::Zip, "ZIP code (box 22)", true}};
    static const std::vector<FilerValue> f1094c{{"FEDERALID", ValueKind::Ein, "EIN (line 2)", false},
                                                {"P_STATE", ValueKind::State, "state (line 5)", true},
                                                {"P_POSTALCODE", ValueKind::Zip, "ZIP code (line 6)", true}};
    static const std::vector<FilerValue> f1094b{{"FEDERALID", ValueKind::Ein, "EIN (line 2)", false},
                                                {"P_STATE", ValueKind::State, "state (line 7)", true},
                                                {"P_POSTALCODE", ValueKind::Zip, "ZIP code (line 8)", true}};
    switch (form) {
    case FilerForm::F1095C: return f1095c;
    case FilerForm::F1095B: return f1095b;
    case FilerForm::F1094C: return f1094c;
    case FilerForm::F1094B: return f1094b;
    }
    return f1095c;
}

namespace {

QString Whose(FilerForm form)
{
    switch (form) {
    case FilerForm::F1095C: return QStringLiteral("employer");
    case FilerForm::F1095B: return QStringLiteral("issuer");
    case FilerForm::F1094C:
    case FilerForm::F1094B: return QStringLiteral("filer");
    }
    return QStringLiteral("employer");
}

} // namespace

std::optional<FilerValueProblem> MissingFilerValue(FilerForm form, const std::function<QString(const char* column)>& stored,
                                                   bool inUnitedStates, bool refusedToo, const QString& then)
{
    for (const FilerValue& v : FilerValues(form)) {
        if (v.inUsOnly && !inUnitedStates)
            continue;
        const QString value = stored(v.column);
        // Passed over before the reader judges it, whatever refusedToo says.
        if (v.kind == ValueKind::Ein && IsAppliedFor(value))
            continue;
        const ValueReading r = ReadValue(v.kind, value);
        // Emptiness is reported in both modes; a 1095-B without its EIN yields "The issuer's EIN
        // (box 17) is empty". A state "ZZ" is given but not taken, so it is reported only with
        // refusedToo.
        if (r.none)
            return FilerValueProblem{&v, QStringLiteral("The %1's %2 is empty: the company has none this form can take. Please enter it "
                                                        "on the company screen (Edit Company), then %3.")
                                             .arg(Whose(form), QLatin1String(v.words), then)};
        if (refusedToo && !r.taken) {
            // The reader's reason quotes the value, or names the mark it holds; it ends without a stop.
            QString reason = r.reason;
            // The message puts its own stop after the reason; keeping this one would print two.
            if (reason.endsWith(QLatin1Char('.')))
                reason.chop(1);
            // One arg call fills all four places together, so a "%4" inside the quoted value stays
            // as text.
            return FilerValueProblem{&v, QStringLiteral("The %1's %2 is refused: %3. Please correct it on the company screen "
                                                        "(Edit Company), then %4.")
                                             .arg(Whose(form), QLatin1String(v.words), reason, then)};
        }
    }
    return std::nullopt;
}

} // namespace app
