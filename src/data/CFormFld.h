// One bound field of the record binder: a column name, how its value reads as an SQL literal
// (field type) and which property of which control shows it (display type).
#pragma once
#include <QString>
#include <optional>

namespace ui {
class Control;
}

// Field type codes (how a value becomes an SQL literal).
enum FieldTypeCode : int {
    ftText = 2,      // between apostrophes
    ftNumber = 4,    // as it stands, "0" when empty
    ftDate = 5,      // a date literal, "##" when empty
    ftYesNo = 6,     // -1/0, "NULL" when empty
    ftAmount = 7,    // two decimals, empty when empty
    ftAmount8 = 8,   // as it stands, "0"/"0.00"/"NULL" when empty by control kind
};

// Display type codes (which property of the control shows the value).
enum DisplayTypeCode : int {
    dtTextBox = 1,   // Text
    dtCaption = 2,   // Caption of a label or button
    dtCheckBox = 3,  // Value
    dtPicture = 4,   // Picture, from a file
    dtComboBox = 5,  // Text read; ListIndex of the matching entry written
    dtCaption6 = 6,  // Caption
    dtAmountCaption = 8,
};

class CFormFld {
public:
    CFormFld() = default;

    // The value of the control as an SQL literal.
    QString GetDataSql() const;
    // The raw value of the control.
    QString GetData() const;
    // Shows a value in the control.
    void PutData(const QString& strData);
    void SetField(const QString& strFName, double nFType, bool bKey, double nDisplayType, ui::Control* pControl,
                  const std::optional<QString>& vTrue = std::nullopt,
                  const std::optional<QString>& vFalse = std::nullopt);
    // The value before editing; a text field gives it between apostrophes.
    QString PriorValue() const;
    void SetPriorValue(const QString& strPriorValue) { priorValue_ = strPriorValue; }
    // The prior value becomes the control's current value; false when the control could not be read.
    bool ResetPriorValue();
    void ClearPriorValue() { priorValue_.clear(); }
    bool KEY() const { return key_; }
    void SetKEY(bool bKey) { key_ = bKey; }
    void SetImageName(const QString& strImageName);

    QString Name() const { return name_; }
    double FType() const { return fType_; }
    double DisplayType() const { return displayType_; }
    ui::Control* Control() const { return control_; }
    QString ImageName() const { return imageName_; }
    QString TrueText() const { return vTrue_; }
    QString FalseText() const { return vFalse_; }

private:
    QString name_;
    double fType_ = 0;
    bool key_ = false;
    double displayType_ = 0;
    QString priorValue_;
    ui::Control* control_ = nullptr;
    QString vFalse_;
    QString vTrue_;
    QString imageName_;
};
