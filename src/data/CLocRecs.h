// Two plain property records of the grid binder's family: a location record and the state of a
// code column shared between a grid and its caller.
#pragma once
#include <QString>

// A location's code, label and type with three flags. Each setter changes one value and checks
// nothing. Setting a flag starts no work here, so the holder of the record has to read it and act.
class CLocRecs {
public:
    void AddData(long nLCode, const QString& strLoc, const QString& strType, bool bNew, bool bHasAssets, bool bZapIt);

    bool IsNew() const { return isNew_; }
    void SetIsNew(bool v) { isNew_ = v; }
    bool HasAssets() const { return hasAssets_; }
    void SetHasAssets(bool v) { hasAssets_ = v; }
    bool ZapIt() const { return zapIt_; }
    void SetZapIt(bool v) { zapIt_ = v; }
    long LocCode() const { return locCode_; }
    void SetLocCode(long nLocCode) { locCode_ = nLocCode; }
    QString LocType() const { return locType_; }
    void SetLocType(const QString& strLocType) { locType_ = strLocType; }
    QString LocLabel() const { return locLabel_; }
    void SetLocLabel(const QString& strLocationLabel) { locLabel_ = strLocationLabel; }

private:
    long locCode_ = 0;
    QString locLabel_;
    QString locType_;
    bool isNew_ = false;
    bool hasAssets_ = false;
    bool zapIt_ = false;
};

// Carries an asset code, an active flag and a cell position. The values are not linked: a new code
// or position leaves the active flag as it was, so each must be set on its own.
class ColCodesComm {
public:
    QString AssetCode() const { return assetCode_; }
    void SetAssetCode(const QString& strAssetCode) { assetCode_ = strAssetCode; }
    bool CommActive() const { return commActive_; }
    void SetCommActive(bool bCommVal) { commActive_ = bCommVal; }
    long Row() const { return row_; }
    void SetRow(long inRow) { row_ = inRow; }
    long Col() const { return col_; }
    void SetCol(long inCol) { col_ = inCol; }

private:
    QString assetCode_;
    bool commActive_ = false;
    // Starts at -1 so that an unset position differs from row 0.
    long row_ = -1;
    long col_ = -1;
};
