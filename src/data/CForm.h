// The record binder: ties the controls of a screen to the columns of one table row through SQL
// templates. A screen declares one field per control, gives a SELECT template in which each
// column is followed by a blank and its field name between "<<" and ">>", and loads a row:
//
//   binder = std::make_unique<CForm>();
//   binder->AddFields(rows);                       // a table of {name, control, type, ...}
//   binder->SetSelect("SELECT Name <<Name>>, PersID <<PersID>> FROM Person ");
//   binder->SetSelectWhere("PERSID = 12");
//   binder->ExecuteSelect();
//   binder->LoadToForm();
//
// It also reads a field's control as an SQL literal (GetFormData), writes a value into a field's
// control (PutDataToForm), and writes and navigates through UPDATE, INSERT, DELETE and find
// templates. Every statement runs through gDatabase().
#pragma once
#include "data/CFormFld.h"
#include "data/CSQL.h"
#include "data/DBObj.h"
#include <QHash>
#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class CGrid;
class CGridFields;

// One row of a field declaration table.
struct FieldRow {
    QString name;
    ui::Control* control = nullptr;
    double fType = ftText;
    bool key = false;
    double displayType = dtTextBox;
};

class CForm {
public:
    CForm();
    ~CForm();
    CForm(const CForm&) = delete;
    CForm& operator=(const CForm&) = delete;

    // Writes a value into the control of a declared field; an undeclared name does nothing.
    void PutDataToForm(const QString& strFName, const QString& strData);
    void SetImageName(const QString& strFName, const QString& strImageName);
    // Parses the SELECT template; the caller's variable receives it upper-cased.
    bool SetSelect(QString& strIn);
    bool SetSelect(const QString& strIn);
    // Declares a field. A name declared already raises BinderError 457.
    void AddField(QString& strFName, double nFType, bool bKey, double nDisplayType, ui::Control* pControl,
                  const std::optional<QString>& vTrue = std::nullopt,
                  const std::optional<QString>& vFalse = std::nullopt);
    void AddField(const QString& strFName, double nFType, bool bKey, double nDisplayType, ui::Control* pControl,
                  const std::optional<QString>& vTrue = std::nullopt,
                  const std::optional<QString>& vFalse = std::nullopt);
    // Declares the fields of a table, in its order.
    void AddFields(std::span<const FieldRow> rows);
    void AddFields(std::initializer_list<FieldRow> rows) { AddFields(std::span<const FieldRow>(rows.begin(), rows.size())); }
    // The SELECT template that lists the rows' columns in their order: "SELECT A <<A>>, B <<B>> FROM t ".
    static QString SelectTemplate(std::span<const FieldRow> rows, const QString& fromTable);

    bool ExecuteSelect();
    // True when the field is declared; otherwise shows its message and gives False.
    bool CheckFieldExists(const QString& strField);

    bool SetUpdate(QString& strIn);
    bool SetUpdate(const QString& strIn);
    bool ExecuteUpdate();
    bool SaveCurrentRow(int nRow);
    bool SetCriteria(QString& strIn);
    bool SetCriteria(const QString& strIn);
    bool RepositionRecordset();
    bool SetInsert(QString& strIn);
    bool SetInsert(const QString& strIn);
    bool ExecuteInsert();
    bool SetDelete(QString& strIn);
    bool SetDelete(const QString& strIn);
    bool ExecuteDelete();
    // Kept for the interface's sake: no grid control or grid collection is handed out.
    ui::Control* Grid() const { return nullptr; }
    void SetGrid(ui::Control*) {}
    std::shared_ptr<CGridFields> GridCollection() const { return nullptr; }
    void SetGridCollection(std::shared_ptr<CGridFields>) {}
    // The attached grid binder's literal of a grid field; flags untouched without a grid.
    QString GetGridData(const QString& strFName, bool& bGotIt, bool& bKey);

    // The SQL literal of a declared field; bGotIt False and an empty text when not declared.
    QString GetFormData(const QString& strFName, bool& bGotIt, bool& bKey);

    void SetGridObj(CGrid* pGridObj);
    void ClearGridObj();
    bool SaveCurrentRecord();
    short MoveToNext();
    short MoveToSearch(const QString& strSearch);

    // Fills the controls from the current row; False without an open record set or a current row.
    bool LoadToForm();

    bool MoveToLast();
    bool MoveToFirst();
    bool MoveToPrevious();

    void SetSelectWhere(const QString& strIn);
    void SetDeleteWhere(const QString& strIn);
    void SetUpdateWhere(QString& strIn);
    void SetUpdateWhere(const QString& strIn);
    bool CheckForward() const { return false; }
    bool CheckBackward() const { return false; }

    // The raw value of a declared field.
    QString GetFormDataNonSQL(const QString& strFName, bool& bGotIt, bool& bKey);

    long NumRecs() const { return numRecs_; }
    // Refused with a message: the count belongs to ExecuteSelect.
    void SetNumRecs(long nNumRecs);

    short GetRecordNum();
    // Empties every declared control.
    void ClearFields();

    // The last refusal of an Execute operation.
    QString ErrorText() const { return errorText_; }
    short ErrorCode() const { return errorCode_; }
    // For the grid binder and for looking into the binder.
    CFormFld* Field(const QString& name) const;
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const CSQLList& SelectSegments() const { return selectSegments_; }
    const CSQLList& UpdateSegments() const { return updateSegments_; }
    const CSQLList& InsertColumnSegments() const { return insertColumns_; }
    const CSQLList& InsertValueSegments() const { return insertValues_; }
    const CSQLList& DeleteSegments() const { return deleteSegments_; }
    const CSQLList& CriteriaSegments() const { return criteriaSegments_; }
    QString SelectWhere() const { return selectWhere_; }
    QString UpdateHead() const { return updateHead_; }
    QString UpdateWhere() const { return updateWhere_; }
    QString DeleteWhere() const { return deleteWhere_; }
    short InsertKind() const { return insertKind_; }
    short SelectedColumns() const { return selCols_; }
    bool IsOpen() const { return open_; }
    db::Recordset* Recordset() const { return rs_.get(); }
    // The SELECT statement ExecuteSelect runs.
    QString SelectStatement() const;

private:
    // The placeholder name checks every template shares; fills grid name and field name.
    bool CheckName(const QString& op, const QString& name, bool lookInGrid, QString& gridName, QString& fieldName);
    // Cuts text at "<<" and ">>" into segments (the SELECT, UPDATE, DELETE and criteria way).
    bool CutSegments(const QString& op, const QString& text, CSQLList& list, bool equalsFlag, bool stripLeading,
                   bool lookInGrid, bool countFrom);
    void RequireRecordset() const;
    static QString ConditionAfterWhere(const QString& text);
    // The condition after " WHERE ": leading blanks off, up to a further " WHERE " or the end
    // without trailing blanks.
    static QString ConditionText(const QString& afterWhere);

    QString errorText_;
    short errorCode_ = 0;
    std::vector<std::unique_ptr<CFormFld>> fields_;
    QHash<QString, CFormFld*> byName_;
    bool gridFlag_ = false;
    CGrid* grid_ = nullptr;
    bool open_ = false;
    short selCols_ = 0;
    RecordsetPtr rs_;
    CSQLList selectSegments_;
    QString selectWhere_;
    long numRecs_ = 0;
    QString updateHead_;
    CSQLList updateSegments_;
    QString updateWhere_;
    short insertKind_ = 0;
    QString insertHead_;
    QString insertMiddle_;
    CSQLList insertColumns_;
    CSQLList insertValues_;
    CSQLList deleteSegments_;
    QString deleteWhere_;
    CSQLList criteriaSegments_;
};
