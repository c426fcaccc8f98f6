// Small text routines every screen and module shares: character filters, the stored-text quoting
// rule, the template tokenizer, string cutting and the increment of alphanumeric identifiers.
#pragma once
#include <QString>

// Character filters: the result keeps (or drops) the characters of the routine's set, in order.
QString DigitsOnly(const QString& text);
QString DigitsAndDotOnly(const QString& text);
QString StripSymbols(const QString& text);              // $<>?|*:~`!@%^({[)}]+=;#_
QString StripNameSymbols(const QString& text);          // the above and '  ,  -  &  \  /  .
QString StripNameSymbolsKeepDash(const QString& text);  // as StripNameSymbols, dashes kept
QString StripCommas(const QString& text);
QString StripDashes(const QString& text);

// The database never holds an apostrophe in user text: it is stored as a double quote and turned
// back for display and printing.
QString ApostropheToQuote(const QString& text);
QString QuoteToApostrophe(const QString& text);
QString SlashToDash(const QString& text);

// White space of every kind off both ends: blanks, tabs, line ends, and the non-breaking and other
// Unicode spaces that a copy from a web page or a word processor leaves in a cell, and the
// characters that take no room at all (zero-width spaces and joiners, the word joiner, a
// byte-order mark), and the marks of the writing direction (IsDirectionMark) a copied text ends
// with. A text of those alone is empty: exactly the texts the entry step of the value table
// (EnteredText) empties, so that a check "is anything given" never differs from what a reader
// makes of the text. Every import stores names and addresses trimmed by this one rule.
QString TrimWhiteSpace(const QString& text);
// Whether a character is a mark of the writing direction: the left-to-right and right-to-left
// marks (U+200E, U+200F), the Arabic letter mark (U+061C), the embeddings, overrides and their
// end (U+202A to U+202E) and the isolates (U+2066 to U+2069). Invisible, taking no room, but they
// turn the text around them as shown; neither a print nor the e-file can carry one.
bool IsDirectionMark(QChar c);
// Whether a character takes no room when shown: a zero-width space or joiner, the word joiner, a
// byte-order mark (U+FEFF, the zero-width no-break space) or a soft hyphen.
bool IsZeroWidth(QChar c);

// 0 for "NULL", "''" and "##"; otherwise the length without leading and trailing blanks.
short TextLength(const QString& text);
// Drops leading tabs and blanks and then one comma; bComma is set when a comma was dropped.
QString StripLeadingBlanks(const QString& text, bool& bComma);
// Returns the first n characters and removes them from text.
QString TakeLeft(QString& text, int n);

// The next token of a text cut at a delimiter. A non-empty text starts a new sequence, a
// non-empty delimiter replaces the kept one; two empty texts continue the sequence. There is one
// sequence for the whole program.
QString NextToken(const QString& text, const QString& delimiter);

// One step of an identifier over the wheels 0-9, a-z and A-Z.
QString IncrementChar(QChar c, bool& carry);
QString IncrementId(const QString& id);

// An id (COMPANYID, PERSID, ...) read from text: the trimmed text as a whole number within the
// 32-bit signed range. False, with id left as it was, for an empty text, a text that is not a
// whole number, or one beyond that range. Every list that takes an id back from its entries
// reads it through here.
bool IdFromText(const QString& text, qint32& id);

// The next COMPANYID, as text.
QString NextCompanyId();
// The next ID_Client of an employee's 1095-B / 1095-C: one more than the largest numeric form
// number the employee has, never one already stored. The arguments are the texts of the form
// screen's txtPersID and txtCompanyID boxes; "1" when either is not a number.
QString NextClientId1095B(const QString& persId, const QString& companyId);
QString NextClientId1095C(const QString& persId, const QString& companyId);

// Spreadsheet column name of 1..148 ("A", "AA", "ER"); empty otherwise.
QString ColumnLetters(short n);
// The line 14 codes with which a line 15 amount is entered.
bool IsOfferCode1Bto1E(const QString& code);
