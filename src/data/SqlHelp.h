// Small SQL text helpers of the binders: the "ends with =" test of a template segment and the
// making of safe SQL literals from what a control shows.
#pragma once
#include <QString>

namespace SqlHelp {

// True when the text, trailing blanks ignored, ends with "="; False for a text that counts as
// empty ("NULL", "''", "##", blanks).
bool EndsWithEquals(const QString& text);

// A text literal: the stored-text rule turns each apostrophe into a double quote, so the value
// can never end the literal early.
QString TextLiteral(const QString& v);

// A number as it stands when it is one; a text of blanks only as it stands (it counts as empty
// for the binders); anything else becomes a text literal, so no typed text reaches SQL as code.
QString NumberOrText(const QString& v);

// True when v (blanks around it allowed) is a plain decimal number.
bool IsNumber(const QString& v);

// An amount with two decimals and no thousands separators ("########0.00"); a leading "$" and
// thousands separators of a shown amount are accepted. ok tells whether v was an amount.
QString FixedTwo(const QString& v, bool* ok);

// A date typed as mm/dd/yyyy (optionally with a time) as the ISO text literal the date columns
// hold; a text that is no date becomes a text literal.
QString DateLiteral(const QString& v);

// A currency value shown as "$##,##0.00".
QString FormatCurrency(double v);

} // namespace SqlHelp
