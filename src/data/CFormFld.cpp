/*
 * Moves one field's value between a control and SQL text. SetField binds a column name, a field
 * type and a display type to a control that stays the caller's. From then on the display type
 * decides which property is read or written, and the field type decides how the text becomes a
 * literal. The helpers at the top test the control's real class and raise BinderError when the
 * property is missing. A picture field is the exception on reading: its value is the remembered
 * image name, not anything asked of the control.
 */
#include "data/CFormFld.h"
#include "data/CSQL.h"
#include "data/SqlHelp.h"
#include "data/TextRoutines.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/Containers.h"
#include "platform/ui/TextBox.h"

namespace {

// The last step of every helper's chain of casts. A null control ends here too, because
// dynamic_cast of null gives null, and it is reported as "Nothing". The noreturn mark lets the
// value-returning helpers end with this call.
[[noreturn]] void NoSuchProperty(const ui::Control* c, const char* property)
{
    throw BinderError(BinderError::errNoSuchProperty,
                      QStringLiteral("Object doesn't support this property or method (%1.%2)")
                          .arg(c ? c->Name() : QStringLiteral("Nothing"), QLatin1String(property)));
}

QString ReadText(const ui::Control* c)
{
    if (auto* t = dynamic_cast<const ui::TextBox*>(c))
        return t->Text();
    if (auto* b = dynamic_cast<const ui::ComboBox*>(c))
        return b->Text();
    NoSuchProperty(c, "Text");
}

void WriteText(ui::Control* c, const QString& v)
{
    if (auto* t = dynamic_cast<ui::TextBox*>(c))
        return t->SetText(v);
    if (auto* b = dynamic_cast<ui::ComboBox*>(c))
        return b->SetText(v);
    NoSuchProperty(c, "Text");
}

QString ReadCaption(const ui::Control* c)
{
    if (auto* l = dynamic_cast<const ui::Label*>(c))
        return l->Caption();
    if (auto* b = dynamic_cast<const ui::CommandButton*>(c))
        return b->Caption();
    if (auto* k = dynamic_cast<const ui::CheckBox*>(c))
        return k->Caption();
    if (auto* o = dynamic_cast<const ui::OptionButton*>(c))
        return o->Caption();
    NoSuchProperty(c, "Caption");
}

void WriteCaption(ui::Control* c, const QString& v)
{
    if (auto* l = dynamic_cast<ui::Label*>(c))
        return l->SetCaption(v);
    if (auto* b = dynamic_cast<ui::CommandButton*>(c))
        return b->SetCaption(v);
    if (auto* k = dynamic_cast<ui::CheckBox*>(c))
        return k->SetCaption(v);
    if (auto* o = dynamic_cast<ui::OptionButton*>(c))
        return o->SetCaption(v);
    NoSuchProperty(c, "Caption");
}

// The check box's Value as the original's True/False: any value but 0 counts as ticked.
bool ReadTicked(const ui::Control* c)
{
    if (auto* k = dynamic_cast<const ui::CheckBox*>(c))
        return k->Value() != ui::vbUnchecked;
    if (auto* o = dynamic_cast<const ui::OptionButton*>(c))
        return o->Value();
    NoSuchProperty(c, "Value");
}

void WriteTicked(ui::Control* c, bool ticked)
{
    if (auto* k = dynamic_cast<ui::CheckBox*>(c))
        return k->SetValue(ticked ? ui::vbChecked : ui::vbUnchecked);
    if (auto* o = dynamic_cast<ui::OptionButton*>(c))
        return o->SetValue(ticked);
    NoSuchProperty(c, "Value");
}

// Type codes are held as double and compared exactly, so 2.5 matches no code and takes the
// fallback branch instead of being cut down to 2.
bool IsWhole(double v, int code) { return v == code; }

} // namespace

void CFormFld::SetField(const QString& strFName, double nFType, bool bKey, double nDisplayType, ui::Control* pControl,
                        const std::optional<QString>& vTrue, const std::optional<QString>& vFalse)
{
    name_ = strFName;
    fType_ = nFType;
    key_ = bKey;
    displayType_ = nDisplayType;
    control_ = pControl;
    vTrue_.clear();
    vFalse_.clear();
    // The false text counts only together with a true text; given alone it is dropped. Binding
    // again resets both texts but leaves the prior value and the image name as they were.
    if (vTrue) {
        vTrue_ = *vTrue;
        if (vFalse)
            vFalse_ = *vFalse;
    }
}

// Works in two stages: the display type fetches the raw text v, then the field type turns v into a
// literal. Pictures, amount captions and unlisted display types return before the second stage. An
// empty text box gives 0 as ftNumber, ## as ftDate and NULL as ftYesNo.
QString CFormFld::GetDataSql() const
{
    const double d = displayType_;
    QString v;
    if (IsWhole(d, dtTextBox) || IsWhole(d, dtComboBox)) {
        v = ReadText(control_);
    } else if (IsWhole(d, dtCheckBox)) {
        // Custom texts are judged by the false text in both states.
        const bool custom = TextLength(vFalse_) > 0;
        if (!ReadTicked(control_))
            v = custom ? vFalse_ : QStringLiteral("0");
        else
            v = custom ? vTrue_ : QStringLiteral("-1");
    } else if (IsWhole(d, dtPicture)) {
        return SqlHelp::TextLiteral(imageName_);
    } else if (IsWhole(d, dtCaption) || IsWhole(d, dtCaption6)) {
        v = ReadCaption(control_);
    } else if (IsWhole(d, dtAmountCaption)) {
        v = ReadCaption(control_);
        // For an amount caption only ftAmount8 produces a value; other field types give an empty
        // text.
        if (!IsWhole(fType_, ftAmount8))
            return QString();
        return v.isEmpty() ? QStringLiteral("0.00") : SqlHelp::NumberOrText(v);
    } else {
        return QString();
    }

    const double t = fType_;
    if (IsWhole(t, ftText))
        return SqlHelp::TextLiteral(v);
    if (IsWhole(t, ftDate))
        return v.isEmpty() ? QStringLiteral("##") : SqlHelp::DateLiteral(v);
    if (IsWhole(t, ftAmount)) {
        // An empty amount stays empty instead of becoming NULL. CGrid::ExecuteUpdate leaves an
        // assignment out when a form field's value comes back empty.
        if (v.isEmpty())
            return v;
        bool ok = false;
        const QString fixed = SqlHelp::FixedTwo(v, &ok);
        return ok ? fixed : SqlHelp::NumberOrText(v);
    }
    if (IsWhole(t, ftNumber))
        return v.isEmpty() ? QStringLiteral("0") : SqlHelp::NumberOrText(v);
    // What reaches this point is ftYesNo, ftAmount8 or an unlisted type, all of which give NULL
    // when empty, apart from the ftAmount8 cases below.
    if (v.isEmpty()) {
        if (IsWhole(t, ftAmount8)) {
            if (IsWhole(d, dtCheckBox))
                return QStringLiteral("0");
            if (IsWhole(d, dtCaption) || IsWhole(d, dtCaption6))
                return QStringLiteral("0.00");
        }
        return QStringLiteral("NULL");
    }
    if (IsWhole(t, ftYesNo)) {
        // A yes/no column holds -1 and 0; the words a load shows, or the field's own texts,
        // go back as those numbers.
        const QString s = v.trimmed();
        // The words True and False match in any case and with blanks around them, but the field's
        // own texts must match exactly. With "Yes" as true text, "Yes" gives -1 while "yes" falls
        // through to NumberOrText.
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || (!vTrue_.isEmpty() && v == vTrue_))
            return QStringLiteral("-1");
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || (!vFalse_.isEmpty() && v == vFalse_))
            return QStringLiteral("0");
    }
    return SqlHelp::NumberOrText(v);
}

// Captions and pictures give an empty text here without an error. A check box answers with its own
// texts and has no -1/0 fallback as in GetDataSql, so its two states differ only when the texts
// do.
QString CFormFld::GetData() const
{
    const double d = displayType_;
    if (IsWhole(d, dtTextBox) || IsWhole(d, dtComboBox))
        return ReadText(control_);
    if (IsWhole(d, dtCheckBox))
        return ReadTicked(control_) ? vTrue_ : vFalse_;
    return QString();
}

void CFormFld::PutData(const QString& strData)
{
    const double d = displayType_;
    if (IsWhole(d, dtTextBox) || IsWhole(d, dtCaption) || IsWhole(d, dtCaption6)) {
        QString shown = strData;
        if (IsWhole(fType_, ftYesNo)) {
            // "False" is what a load gives for an unticked yes/no column.
            const bool no = strData == QLatin1String("0") || strData == QLatin1String("False");
            shown = no ? vFalse_ : vTrue_;
        }
        if (IsWhole(d, dtTextBox))
            WriteText(control_, shown);
        else
            WriteCaption(control_, shown);
    } else if (IsWhole(d, dtComboBox)) {
        auto* box = dynamic_cast<ui::ComboBox*>(control_);
        if (!box)
            NoSuchProperty(control_, "ListIndex");
        // Clearing the selection first means a value missing from the list leaves nothing
        // selected. With duplicate entries the first match wins.
        box->SetListIndex(-1);
        for (int i = 0; i < box->ListCount(); ++i) {
            if (box->List(i) == strData) {
                box->SetListIndex(i);
                break;
            }
        }
    } else if (IsWhole(d, dtPicture)) {
        auto* pic = dynamic_cast<ui::PictureBox*>(control_);
        auto* img = dynamic_cast<ui::Image*>(control_);
        if (!pic && !img)
            NoSuchProperty(control_, "Picture");
        // An empty name and a failed load end the same way, with a blank picture and no image
        // name, so after this call GetDataSql gives a file name only for a picture that did load.
        const bool loaded = TextLength(strData) > 0 && (pic ? pic->LoadPicture(strData) : img->LoadPicture(strData));
        if (loaded) {
            imageName_ = strData;
        } else {
            if (pic)
                pic->SetPicture(QPixmap());
            else
                img->SetPicture(QPixmap());
            imageName_.clear();
        }
    } else if (IsWhole(d, dtCheckBox)) {
        // Without a true text of its own the field expects the word "True". The match is exact,
        // and any other value clears the tick.
        const QString yes = TextLength(vTrue_) > 0 ? vTrue_ : QStringLiteral("True");
        WriteTicked(control_, strData == yes);
    } else if (IsWhole(d, dtAmountCaption)) {
        // An amount caption shows the value as it is given.
        WriteCaption(control_, strData);
    }
}

QString CFormFld::PriorValue() const
{
    if (IsWhole(fType_, ftText))
        return SqlHelp::TextLiteral(priorValue_);
    return priorValue_;
}

bool CFormFld::ResetPriorValue()
{
    // The assignment happens only after GetData has returned, so a failed read keeps the old prior
    // value. Only BinderError is turned into false; other exceptions pass through.
    try {
        priorValue_ = GetData();
        return true;
    } catch (const BinderError&) {
        return false;
    }
}

void CFormFld::SetImageName(const QString& strImageName)
{
    // On other display types the stored pair of apostrophes is visible through ImageName() only,
    // since GetDataSql uses the image name for pictures alone.
    if (IsWhole(displayType_, dtPicture))
        imageName_ = strImageName;
    else
        imageName_ = QStringLiteral("''");
}
