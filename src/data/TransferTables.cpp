// Layouts of the e-file transfer tables and of the record tables of the information-return file
// format. They sit beside the database object, whose creators make these tables on demand.
#include "data/TransferTables.h"

namespace data {

namespace {

// Builds the column lists of two families of tables and hands each back as a new db::TableLayout
// by value. The form tables combine their own columns with numbered blocks of covered individuals
// and key columns. The record tables come in pairs, IRS_x and Efile_IRS_x, which share helpers, so
// an edit to a helper changes both twins. In the Efile_ tables the text widths add up to one
// record of 750 characters, line end included. The only shared state is this constant month list,
// whose spellings become parts of column names (cJan1, offercodeJan).
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Every transfer column is optional text that may be empty.
void txt(db::TableLayout& t, const QString& name, int size, const QString& def = QString())
{
    // The default goes in as a quoted SQL literal: FALSE becomes 'FALSE'. An empty def passes a
    // null string instead, so an empty text cannot be asked for as a default. Quotes inside def
    // are not doubled, so callers must pass text without an apostrophe.
    t.text(name, size, false, true, def.isEmpty() ? QString() : "'" + def + "'");
}

// The sixteen columns of covered individual n; the 1095-B tables keep the birth date one wider.
void coveredIndividual(db::TableLayout& t, int n, int dobSize)
{
    // The number is appended last, directly after any digits of the name: individual 1 has cAll121
    // and individual 12 has cAll1212.
    const QString k = QString::number(n);
    txt(t, "cName" + k, 40);
    txt(t, "cTIN" + k, 11);
    txt(t, "cDOB" + k, dobSize);
    // Flags are stored as words, not as a yes/no type; width 5 is just enough for FALSE.
    txt(t, "cAll12" + k, 5, "FALSE");
    for (const char* m : kMonths)
        txt(t, QLatin1String("c") + QLatin1String(m) + k, 5, "FALSE");
}

// The form's keys. IDClient carries the form number (ID_CLIENT) so that a page 1 and its
// continuation page pair up by the whole key: an employee may have several forms. Being a Long
// column it never reaches the upload workbook, which writes text columns only.
void keys(db::TableLayout& t)
{
    t.longInt("PersID", QString(), true);
    t.longInt("COMPFEDID", QString(), true);
    // The default is bare here because this column is numeric; txt would have put it in quotes.
    t.longInt("IDClient", QStringLiteral("0"));
}

// Covered individuals 7 to 18 and the two keys: the continuation rows of both forms.
db::TableLayout continuation(const QString& name, int dobSize)
{
    db::TableLayout t;
    t.name = name;
    // Numbering goes on from the 6 individuals of page 1, so a covered person's column name tells
    // which page holds him and the two tables share no cName, cTIN or month column. Twelve
    // individuals of sixteen columns make 192 text columns before the keys.
    for (int n = 7; n <= 18; ++n)
        coveredIndividual(t, n, dobSize);
    keys(t);
    return t;
}

// The sixteen control totals of the end-of-payer and state-totals records.
QStringList controlTotals()
{
    QStringList names;
    // Nine numbered names and seven lettered ones make the sixteen. Only the lettered names have a
    // second underscore: Control_Total9, then Control_Total_A.
    for (int i = 1; i <= 9; ++i)
        names << "Control_Total" + QString::number(i);
    for (char c = 'A'; c <= 'G'; ++c)
        names << QString("Control_Total_") + QChar(c);
    return names;
}

// Rec_Type to Blank3_2 of the end-of-payer record, shared by its state-totals twin. The company
// tables carry the year and return type, and totals 19 wide holding "0.00".
void payerEndHead(db::TableLayout& t, const QString& recType, bool companyTable)
{
    txt(t, "Rec_Type", 1, recType);
    if (companyTable) {
        txt(t, "Pay_Year", 4);
        txt(t, "Return_Type", 2);
    }
    txt(t, "Payee_Count", 8);
    txt(t, "Blank1", 6);
    for (const QString& c : controlTotals()) {
        // The e-file default is eighteen zeros, filling the column exactly, so a total that is
        // never set still takes its full place in the record.
        if (companyTable)
            txt(t, c, 19, "0.00");
        else
            txt(t, c, 18, QString(18, '0'));
    }
    // Blank runs are split into columns of at most 100 characters. In the e-file twin the fields
    // up to here take 1 + 8 + 6 + 16 x 18 = 303, and these three add 196, so Rec_Sequence_Num
    // starts at position 500.
    txt(t, "Blank2_1", 100);
    txt(t, "Blank2_2", 64);
    txt(t, "Blank2_3", 32);
    txt(t, "Rec_Sequence_Num", 8);
    txt(t, "Blank3_1", 100);
    txt(t, "Blank3_2", 99);
}

// The widths add up to 750: 239 up to Payer_Phone, 260 of blanks, 8 for the sequence number, 241
// of blanks and 2 for the line end. A column made wider here has to be paid for by a neighbouring
// blank, or the record grows.
void payerRecord(db::TableLayout& t)
{
    txt(t, "Rec_Type", 1, "A");
    txt(t, "Pay_Year", 4, "2015");
    txt(t, "Fed_State", 1);
    txt(t, "Blank1", 5);
    txt(t, "Payer_TIN", 9);
    txt(t, "Name_Control", 4);
    txt(t, "Last_Filing", 1);
    txt(t, "Return_Type", 2);
    txt(t, "Amount_Code", 16);
    txt(t, "Blank2", 8);
    txt(t, "Foreign_Indicator", 1);
    txt(t, "Payer_Name1", 40);
    txt(t, "Payer_Name2", 40);
    txt(t, "Transfer_Agent", 1, "0");
    txt(t, "Payer_Address", 40);
    txt(t, "Payer_City", 40);
    txt(t, "Payer_State", 2);
    txt(t, "Payer_Zip", 9);
    txt(t, "Payer_Phone", 15);
    txt(t, "Blank3_1", 100);
    txt(t, "Blank3_2", 64);
    txt(t, "Blank3_3", 8);
    txt(t, "Blank3_4", 88);
    txt(t, "Rec_Sequence_Num", 8);
    txt(t, "Blank4_1", 100);
    txt(t, "Blank4_2", 100);
    txt(t, "Blank4_3", 41);
    txt(t, "CRLF", 2);
}

// Rec_Type is left to the callers because IRS_F puts Pay_Year between it and these columns. The
// widths here add up to 749, which the one-character type completes to 750.
void endOfTransmission(db::TableLayout& t)
{
    txt(t, "A_Count", 8, "00000001");
    // The zeros fill the whole width of 21, as the padded count above fills its 8.
    txt(t, "Zero_Field", 21, QString(21, '0'));
    txt(t, "Blank1", 19);
    txt(t, "Total_Payees", 8);
    txt(t, "Blank2_1", 100);
    txt(t, "Blank2_2", 100);
    txt(t, "Blank2_3", 100);
    txt(t, "Blank2_4", 100);
    txt(t, "Blank2_5", 42);
    txt(t, "Rec_Sequence_Num", 8);
    txt(t, "Blank3_1", 100);
    txt(t, "Blank3_2", 100);
    txt(t, "Blank3_3", 41);
    txt(t, "CRLF", 2);
}

// Both transmitter tables have the same columns and widths, 750 in all; they differ in name and in
// the default year. An empty payYearDefault leaves Pay_Year without a default, by the rule in txt.
db::TableLayout transmitter(const QString& name, const QString& payYearDefault)
{
    db::TableLayout t;
    t.name = name;
    txt(t, "Rec_Type", 1, "T");
    txt(t, "Pay_Year", 4, payYearDefault);
    txt(t, "Prior_Year_Indicator", 1);
    txt(t, "Trans_TIN", 9);
    txt(t, "TCC", 5);
    txt(t, "Blank1", 7);
    txt(t, "TestFile", 1);
    txt(t, "Foreign_Indicator", 1);
    txt(t, "Trans_Name1", 40);
    txt(t, "Trans_Name2", 40);
    txt(t, "Comp_Name1", 40);
    txt(t, "Comp_Name2", 40);
    txt(t, "Comp_Address", 40);
    txt(t, "Comp_City", 40);
    txt(t, "Comp_State", 2);
    txt(t, "Comp_Zip", 9);
    txt(t, "Blank2", 15);
    txt(t, "Payee_Count", 8);
    txt(t, "Comp_Contact_Name", 40);
    txt(t, "Comp_Contact_Phone", 15);
    txt(t, "Comp_Contact_Email", 50);
    txt(t, "Blank3", 91);
    txt(t, "Rec_Sequence_Num", 8);
    txt(t, "Blank4", 10);
    txt(t, "Vendor_Indicator", 1, "I");
    txt(t, "Vendor_Name", 40);
    txt(t, "Vendor_Address", 40);
    txt(t, "Vendor_City", 40);
    txt(t, "Vendor_State", 2);
    txt(t, "Vendor_Zip", 9);
    txt(t, "Vendor_Contact_Name", 40);
    txt(t, "Vendor_Contact_Phone", 15);
    txt(t, "Vendor_Email", 35);
    txt(t, "Vendor_Foreign", 1);
    txt(t, "Blank5", 8);
    txt(t, "CRLF", 2);
    return t;
}

} // namespace

db::TableLayout IRS1095BLayout()
{
    db::TableLayout t;
    t.name = "IRS_1095B";
    txt(t, "FormType", 6, "F1095B");
    txt(t, "ifin", 11);
    txt(t, "iname1", 40);
    txt(t, "iaddress1", 40);
    txt(t, "iaddress2", 40);
    txt(t, "icity", 29);
    txt(t, "istate", 2);
    txt(t, "izip", 50);
    txt(t, "iphone", 14);
    txt(t, "iphoneExt", 14);
    txt(t, "icountry", 2);
    txt(t, "rfin", 11);
    txt(t, "rname1", 40);
    txt(t, "rname2", 40);
    txt(t, "rdob", 10);
    txt(t, "raddress1", 40);
    txt(t, "raddress2", 40);
    txt(t, "rcity", 29);
    txt(t, "rstate", 2);
    txt(t, "rzip", 50);
    txt(t, "rcountry", 2);
    txt(t, "PolicyOrigin", 1);
    txt(t, "SHOPMarketplace", 1);
    txt(t, "pname", 40);
    txt(t, "pfin", 11);
    txt(t, "paddress1", 40);
    txt(t, "paddress2", 40);
    txt(t, "pcity", 29);
    txt(t, "pstate", 2);
    txt(t, "pcountry", 2);
    txt(t, "pzip", 50);
    // The width 11 has to agree with the one given to IRS_1095B2, so that birth dates fit alike on
    // both pages; the recipient's own rdob is 10.
    for (int n = 1; n <= 6; ++n)
        coveredIndividual(t, n, 11);
    keys(t);
    return t;
}

db::TableLayout IRS1095B2Layout() { return continuation("IRS_1095B2", 11); }

db::TableLayout IRS1095CLayout()
{
    db::TableLayout t;
    t.name = "IRS_1095C";
    txt(t, "FormType", 6, "F1095C");
    txt(t, "pfin", 11);
    txt(t, "pname", 40);
    txt(t, "paddress1", 40);
    txt(t, "paddress2", 40);
    txt(t, "pcity", 29);
    txt(t, "pstate", 2);
    txt(t, "pzip", 50);
    txt(t, "pphone", 14);
    txt(t, "pphoneext", 4);
    txt(t, "rfin", 11);
    txt(t, "rname1", 40);
    txt(t, "rname2", 40);
    txt(t, "remail", 40);
    txt(t, "raddress1", 40);
    txt(t, "raddress2", 40);
    txt(t, "rcity", 29);
    txt(t, "rstate", 2);
    txt(t, "rzip", 50);
    txt(t, "rcountry", 2);
    txt(t, "planStartMonth", 2);
    // Offer code, employee share and safe harbor each take thirteen columns: one for all twelve
    // months, then one per month.
    txt(t, "offercodeAll12", 2);
    for (const char* m : kMonths)
        txt(t, QLatin1String("offercode") + QLatin1String(m), 2);
    txt(t, "empshareAll12", 7);
    for (const char* m : kMonths)
        txt(t, QLatin1String("empshare") + QLatin1String(m), 7);
    txt(t, "safeharborAll12", 2);
    for (const char* m : kMonths)
        txt(t, QLatin1String("safeharbor") + QLatin1String(m), 2);
    txt(t, "EmployerProvidedSelfInsured", 5, "FALSE");
    // Birth dates are 10 wide here, as in IRS_1095C2, which holds individuals 7 to 18.
    for (int n = 1; n <= 6; ++n)
        coveredIndividual(t, n, 10);
    keys(t);
    return t;
}

db::TableLayout IRS1095C2Layout() { return continuation("IRS_1095C2", 10); }

db::TableLayout IRS1094CLayout()
{
    db::TableLayout t;
    t.name = "IRS_1094C";
    txt(t, "FormType", 6, "F1094C");
    txt(t, "pfin", 11);
    txt(t, "pname", 40);
    txt(t, "paddress1", 40);
    txt(t, "paddress2", 40);
    txt(t, "pcity", 29);
    txt(t, "pstate", 2);
    txt(t, "pzip", 50);
    txt(t, "Cname", 40);
    txt(t, "pphone", 14);
    txt(t, "pphoneext", 4);
    txt(t, "f9", 40);
    txt(t, "f10_enc", 11);
    txt(t, "f11", 40);
    txt(t, "f11a", 40);
    txt(t, "f12", 40);
    txt(t, "f13", 2);
    txt(t, "f14a", 50);
    txt(t, "f15", 40);
    txt(t, "f16", 15);
    txt(t, "f17", 1);
    txt(t, "TOTAL1095C", 15);
    txt(t, "f19_bit", 5, "FALSE");
    txt(t, "f20", 20);
    for (const char* b : {"f21a_bit", "f21b_bit", "f22a_bit", "f22b_bit", "f22c_bit", "f22d_bit"})
        txt(t, b, 5, "FALSE");
    // Part III: lines 23 (all 12 months) to 35 (December).
    for (int line = 23; line <= 35; ++line) {
        const QString f = "f" + QString::number(line);
        txt(t, f + "a1_bit", 5, "FALSE");
        txt(t, f + "a2_bit", 5, "FALSE");
        txt(t, f + "b", 10);
        txt(t, f + "c", 10);
        txt(t, f + "d_bit", 5, "FALSE");
        txt(t, f + "e", 1);
    }
    // Part IV: the other members of the aggregated group, name and EIN.
    for (int line = 36; line <= 65; ++line) {
        // Thirty lines of two columns each: f36 holds the name and f36_enc the EIN, whose width of
        // 10 fits dd-ddddddd.
        const QString f = "f" + QString::number(line);
        txt(t, f, 35);
        txt(t, f + "_enc", 10);
    }
    // The company key stands alone: keys() would also add PersID and IDClient, and this form has
    // no recipient columns.
    t.longInt("COMPFEDID", QString(), true);
    return t;
}

db::TableLayout IRSALayout()
{
    db::TableLayout t;
    t.name = "IRS_A";
    t.longInt("CompanyID", QString(), true);
    payerRecord(t);
    // CompanyID and Agency stand outside the 750 characters of the record, and the e-file twin has
    // neither.
    txt(t, "Agency", 3);
    return t;
}

db::TableLayout EfileIRSALayout()
{
    db::TableLayout t;
    t.name = "Efile_IRS_A";
    payerRecord(t);
    return t;
}

db::TableLayout IRSCLayout()
{
    db::TableLayout t;
    t.name = "IRS_C";
    t.longInt("CompanyID", QString(), true);
    payerEndHead(t, "C", true);
    txt(t, "Blank3_3", 18);
    txt(t, "Blank3_4", 24);
    txt(t, "CRLF", 2);
    txt(t, "Agency", 3);
    return t;
}

db::TableLayout EfileIRSCLayout()
{
    db::TableLayout t;
    t.name = "Efile_IRS_C";
    payerEndHead(t, "C", false);
    // With the 199 blanks that end payerEndHead these make 241 after the sequence number; the line
    // end then closes the record at 750.
    txt(t, "Blank3_3", 18);
    txt(t, "Blank3_4", 24);
    txt(t, "CRLF", 2);
    return t;
}

// Unlike the A, C and K tables, this one has no CompanyID; Pay_Year and Agency are what it adds to
// its e-file twin.
db::TableLayout IRSFLayout()
{
    db::TableLayout t;
    t.name = "IRS_F";
    txt(t, "Rec_Type", 1, "F");
    txt(t, "Pay_Year", 4);
    endOfTransmission(t);
    txt(t, "Agency", 3);
    return t;
}

db::TableLayout EfileIRSFLayout()
{
    db::TableLayout t;
    t.name = "Efile_IRS_F";
    txt(t, "Rec_Type", 1, "F");
    endOfTransmission(t);
    return t;
}

db::TableLayout IRSKLayout()
{
    db::TableLayout t;
    t.name = "IRS_K";
    t.longInt("CompanyID", QString(), true);
    payerEndHead(t, "K", true);
    txt(t, "State_Tax_Withheld", 19, "0.00");
    txt(t, "Local_Tax_Withheld", 19, "0.00");
    txt(t, "Blank4", 4);
    txt(t, "Fed_State", 2);
    txt(t, "CRLF", 2);
    txt(t, "Agency", 3);
    return t;
}

db::TableLayout EfileIRSKLayout()
{
    db::TableLayout t;
    t.name = "Efile_IRS_K";
    payerEndHead(t, "K", false);
    // The four columns before the line end take 18 + 18 + 4 + 2 = 42, the same as the 18 + 24
    // blanks of the C record, so both reach 750. The two tax columns have no default here, while
    // IRS_K starts them at 0.00.
    txt(t, "State_Tax_Withheld", 18);
    txt(t, "Local_Tax_Withheld", 18);
    txt(t, "Blank4", 4);
    txt(t, "Fed_State", 2);
    txt(t, "CRLF", 2);
    return t;
}

db::TableLayout IRSTLayout() { return transmitter("IRS_T", "2015"); }

db::TableLayout EfileIRSTLayout() { return transmitter("Efile_IRS_T", QString()); }

} // namespace data
