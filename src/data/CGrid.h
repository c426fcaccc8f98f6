// The grid variant of the record binder: moves the rows of a result set into the rows of a
// spreadsheet-style grid and writes single grid rows back, one CGridFld per grid column. A CForm
// can be attached, so that one template mixes screen fields and grid fields ("GRID.FIELD" names
// a grid field, a plain name a field of the attached CForm).
#pragma once
#include "data/CGridFld.h"
#include "data/CSQL.h"
#include "data/DBObj.h"
#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class CForm;

// The grid fields, keyed by upper-cased name, in declaration order.
class CGridFields {
public:
    CGridFld* find(const QString& name) const { return byName_.value(name.toUpper(), nullptr); }
    void add(std::unique_ptr<CGridFld> field);   // raises BinderError 457 for a name in use
    int count() const { return static_cast<int>(items_.size()); }
    const std::vector<std::unique_ptr<CGridFld>>& items() const { return items_; }

private:
    std::vector<std::unique_ptr<CGridFld>> items_;
    QHash<QString, CGridFld*> byName_;
};

class CGrid {
public:
    CGrid();
    ~CGrid();
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;

    // Puts a value into a field's cell of grid row nRow; quiet on any failure.
    void PutDataToGrid(const QString& strFName, const QString& strData, int nRow);
    void SetSelectOrderBy(const QString& strIn);
    void SetGrid(ui::Grid* pGrid, const QString& gridName);
    bool SetSelect(QString& strIn);
    bool SetSelect(const QString& strIn);
    // Always False; a name in use raises BinderError 457.
    bool AddField(const QString& strFName, int nFType, bool bKey, long nColumn, long nDisplayType,
                  std::optional<long> vSetting = std::nullopt, std::optional<long> vLockAlso = std::nullopt);
    bool ExecuteSelect();
    bool CheckFieldExists(const QString& strField);
    bool LoadToGrid(int nRow);
    bool SetUpdate(QString& strIn);
    bool SetUpdate(const QString& strIn);
    void ClearGrid();
    bool ExecuteUpdate(int nRow);
    bool SaveCurrentRow(int nRow);
    bool SetCriteria(QString& strIn);
    bool SetCriteria(const QString& strIn);
    bool SetNewRow(int nNewRow, int nNewCol);
    bool SetInsert(QString& strIn);
    bool SetInsert(const QString& strIn);
    bool ExecuteInsert(int nRow);
    std::shared_ptr<CGridFields> GridFieldCollection() const { return fields_; }
    void SetGridFieldCollection(std::shared_ptr<CGridFields> pGridCollection);
    QString GetGridData(const QString& strFName, bool& bFoundIt, bool& bKey);
    QString GetFormData(const QString& strFName, bool& bGotIt, bool& bKey);
    void SetFormObj(CForm* pFormObj);
    void ClearFormObj();
    void SetSelectWhere(const QString& strIn);
    long NumRecs() const { return numRecs_; }
    void SetNumRecs(long nNumRecs);

    // For looking into the binder.
    SpreadGrid* Spread() const { return spread_.get(); }
    int State() const { return state_; }
    short LoadedColumns() const { return loadedCols_; }
    QString SelectStatement() const;
    QString UpdateFailure() const { return updateFailure_; }
    QString UpdateWhere() const { return updateWhere_; }
    const CSQLList& SelectSegments() const { return selectSegments_; }
    const CSQLList& UpdateSegments() const { return updateSegments_; }
    const CSQLList& InsertSegments() const { return insertSegments_; }
    const CSQLList& CriteriaSegments() const { return criteriaSegments_; }

private:
    bool CutSegments(const QString& op, const QString& text, CSQLList& list, bool insertKind, bool stripLeading,
                   bool countFrom);
    QString FieldValue(const CSQL& segment, bool& got, bool& key);
    SpreadGrid& RequireGrid() const;

    std::unique_ptr<SpreadGrid> spread_;
    QString gridName_;
    bool gridSet_ = false;
    int state_ = 1;
    CForm* form_ = nullptr;
    bool formSet_ = false;
    std::shared_ptr<CGridFields> fields_;
    RecordsetPtr rs_;
    bool open_ = false;
    long numRecs_ = 0;
    short loadedCols_ = 0;
    CSQLList selectSegments_;
    CSQLList updateSegments_;
    CSQLList insertSegments_;
    CSQLList criteriaSegments_;
    QString selectWhere_;
    QString orderBy_;
    QString updateHead_;
    QString updateWhere_;
    QString updateFailure_;
};
