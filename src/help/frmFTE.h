// The full-time-equivalent calculator: from the number of full-time employees and the hours the
// part-time employees worked in the year it works out the number of FTEs (part-time hours / 1440,
// truncated, added to the full-time count) and shows it on a result page.
#pragma once
#include "platform/ui/Ui.h"
#include <cstdint>

class frmFTE : public ui::Form {
public:
    frmFTE();

    ui::PictureBox* picCalculator;
    ui::PictureBox* picFTE;
    ui::Label* lblFTE;
    ui::Label* Label2;
    ui::TextBox* txtFullTime;
    ui::Label* lblFullTime;
    ui::Label* Label4;
    ui::TextBox* txtPartTime;
    ui::Label* lblPartTime;
    ui::Label* Label1;
    ui::CommandButton* cmdClear;
    ui::CommandButton* cmdCalculate;
    ui::Label* lblNote;
    ui::Label* Label3;
    ui::Label* lblEmployees;
    ui::Label* Label5;
    ui::CommandButton* cmdBack;
    ui::CommandButton* cmdClose;

    // The number a box's text begins with once its commas are removed (0 when none); a number too
    // large for 64 bits reads as the largest one.
    static std::int64_t FigureOf(const QString& text);
    // Full-time employees plus part-time hours / 1440 (truncated).
    static std::int64_t FullTimeEquivalents(std::int64_t fullTime, std::int64_t partTimeHours);
    // "#,###,###,##0": thousands separated by commas; an empty text stays empty.
    static QString Formatted(const QString& text);

private:
    void Form_Load();
    void ShowCalculatorPage();
    void ShowResultPage();
    void cmdCalculate_Click();
    void cmdClear_Click();
    void FilterDigits(int& keyAscii);
};

frmFTE* frmFTEForm();
