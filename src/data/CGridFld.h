// One column of the grid binder, and the spreadsheet-style view of a grid control that the grid
// binder works through.
#pragma once
#include <QHash>
#include <QString>
#include <optional>

namespace ui {
class Grid;
}

// The spreadsheet-style grid the grid binder addresses, over the kit's Grid. Rows and columns
// count from 1 below and right of the headings (row and column 0 are the headings when the grid
// has one fixed row and column). Text lives in the kit grid; button texts, cell types and locks,
// which the kit's grid does not keep, are kept here per cell. With BlockMode set, Text,
// TypeButtonText, CellType and Lock act on the block Row..Row2 x Col..Col2.
class SpreadGrid {
public:
    enum : int { CellTypeButton = 7 };

    explicit SpreadGrid(ui::Grid* grid) : grid_(grid) {}
    ui::Grid* Control() const { return grid_; }

    int Row() const { return row_; }
    void SetRow(int row) { row_ = row; }
    int Col() const { return col_; }
    void SetCol(int col) { col_ = col; }
    int Row2() const { return row2_; }
    void SetRow2(int row) { row2_ = row; }
    int Col2() const { return col2_; }
    void SetCol2(int col) { col2_ = col; }
    bool BlockMode() const { return blockMode_; }
    void SetBlockMode(bool on) { blockMode_ = on; }
    int MaxRows() const;
    void SetMaxRows(int rows);
    int MaxCols() const;
    void SetMaxCols(int cols);

    QString Text() const;
    void SetText(const QString& text);
    QString TypeButtonText() const;
    void SetTypeButtonText(const QString& text);
    int CellType() const;
    void SetCellType(int type);
    bool Lock() const;
    void SetLock(bool lock);
    // 0 makes the current cell the grid's active cell.
    void SetAction(int action);

    // A cell by its row and column, whatever the current cell.
    QString CellText(int row, int col) const;
    bool CellLocked(int row, int col) const;

private:
    static quint64 Key(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }
    template <class F> void ForEachCell(F f);

    ui::Grid* grid_;
    int row_ = 1, col_ = 1, row2_ = 1, col2_ = 1;
    bool blockMode_ = false;
    QHash<quint64, QString> buttonText_;
    QHash<quint64, int> cellType_;
    QHash<quint64, bool> lock_;
};

class CGridFld {
public:
    // Display types of a grid column.
    enum : int { dtText = 1, dtButton = 2, dtCheck = 3, dtRowNumber = 7 };

    QString GetDataSql(SpreadGrid* pGrid) const;
    QString GetData(SpreadGrid* pGrid) const;
    void PutData(SpreadGrid* pGrid, const QString& strData);
    void SetField(const QString& strFName, int nFType, bool bKey, long nColumn, long nDisplayType,
                  std::optional<long> vSetting = std::nullopt, std::optional<long> vLockAlso = std::nullopt);
    QString PriorValue() const;
    void SetPriorValue(const QString& strPriorValue) { priorValue_ = strPriorValue; }
    bool ResetPriorValue(SpreadGrid* pGrid);
    void ClearPriorValue() { priorValue_.clear(); }
    bool KEY() const { return key_; }
    void SetKEY(bool bKey) { key_ = bKey; }
    short DisplayType() const { return displayType_; }
    void SetDisplayType(long v);
    short Column() const { return column_; }
    void SetColumn(long v);

    QString Name() const { return name_; }
    short FType() const { return fType_; }
    short Setting() const { return setting_; }
    short LockAlso() const { return lockAlso_; }

private:
    QString name_;
    short fType_ = 0;
    bool key_ = false;
    short column_ = 0;
    short displayType_ = 0;
    short setting_ = 0;
    short lockAlso_ = -1;
    QString priorValue_;
};
