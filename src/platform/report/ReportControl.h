// The report component the report runners drive: they set its members (report file, data file
// and password, destination, printer, section heights, left margin, preview window) and run it;
// a run returns 0 or a failure number, also kept as the last error.
//
//   report::ReportControl& rpt = ...;
//   rpt.SetReportFileName(AppPath() + "Forms1/rpt95c_b_hor_p1_lazer.rpt");
//   rpt.SetDataFiles(0, gDatabase().GetDBName());
//   rpt.SetPassword("\n" + password);
//   rpt.SetDestination(report::crptToPrinter);
//   rpt.SetPrinterName(printer);
//   if (int failure = rpt.PrintReport()) ...   // 9, 91, 20533, ...
#pragma once
#include "platform/report/JobWatch.h"
#include "platform/report/ReportError.h"
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

namespace db {
class Database;
}

namespace report {

class PreviewWindow;
class ReportJob;

enum Destination : int { crptToWindow = 0, crptToPrinter = 1, crptToFile = 2 };

// Members the runners set by number. 119 and 125 (Boolean) say whether the preview window offers
// printing and saving as PDF; the others the engine accepts and keeps without further effect
// (the engine always reads fresh rows and prints every page).
enum ReportMember : int {
    memberDiscardSavedData = 34,
    memberStartPage = 50,
    memberStopPage = 51,
    memberWindowState = 67,
    memberPreviewPrint = 119,
    memberPreviewExport = 120,
    memberPreviewNavigation = 122,
    memberPreviewSave = 125,
};

class ReportControl {
public:
    ReportControl();
    ~ReportControl();
    ReportControl(const ReportControl&) = delete;
    ReportControl& operator=(const ReportControl&) = delete;

    void SetReportFileName(const QString& path) { reportFile_ = path; }
    QString ReportFileName() const { return reportFile_; }
    void SetDataFiles(int index, const QString& path) { dataFiles_[index] = path; }
    QString DataFiles(int index) const { return dataFiles_.value(index); }
    // The database password; a leading line feed, as the runners hand it over, is dropped.
    void SetPassword(const QString& password);
    // The program's open database: used in place of opening the data file again when it is that file.
    void SetConnection(db::Database* database) { connection_ = database; }

    void SetDestination(int destination) { destination_ = destination; }
    int Destination() const { return destination_; }
    void SetPrintFileName(const QString& path) { printFile_ = path; }   // destination file: a PDF
    void SetPrinterDriver(const QString& driver) { printerDriver_ = driver; }
    void SetPrinterName(const QString& name) { printerName_ = name; }
    void SetPrinterPort(const QString& port) { printerPort_ = port; }
    QString PrinterName() const { return printerName_; }
    void SetCopiesToPrinter(int copies) { copies_ = copies; }
    // How the job is known in the printer's queue; the template's file name when empty.
    void SetJobTitle(const QString& title) { jobTitle_ = title; }
    QString JobTitle() const { return jobTitle_; }

    // "GH1;780": the height of that section for the next runs, in twips. Index 0, 1, ...
    void SetSectionMinHeight(int index, const QString& text) { sectionHeights_[index] = text; }
    QString SectionMinHeight(int index) const { return sectionHeights_.value(index); }
    void SetLeftMargin(int twips) { leftMargin_ = twips; hasLeftMargin_ = true; }
    int LeftMargin() const { return leftMargin_; }
    // A value for the template's "${name}" in the next runs, over the template's own.
    void SetFormula(const QString& name, const QString& value) { formulas_.insert(name, value); }
    QString Formula(const QString& name) const { return formulas_.value(name); }
    void ClearFormulas() { formulas_.clear(); }

    // The preview window's place, in pixels of the screen. Unless all four are set, the preview
    // covers the main window's client area (PreviewWindow::PlaceInMainWindow).
    void SetWindowLeft(int v) { windowLeft_ = v; }
    void SetWindowTop(int v) { windowTop_ = v; }
    void SetWindowWidth(int v) { windowWidth_ = v; }
    void SetWindowHeight(int v) { windowHeight_ = v; }
    void SetWindowTitle(const QString& title) { windowTitle_ = title; }

    void SetMember(int member, const QVariant& value) { members_[member] = value; }
    QVariant Member(int member) const { return members_.value(member); }

    // Runs the report to its destination. Returns 0, or the failure's number (also LastErrorNumber).
    int PrintReport();
    void SetAction(int action) { if (action == 1) PrintReport(); }
    int LastErrorNumber() const { return lastError_; }
    QString LastErrorString() const { return lastErrorText_; }
    // Member 112: ends the run, releasing its data; the last error stays for the caller to read.
    void Reset();

    int LastPageCount() const { return lastPages_; }      // pages of the last run
    // The printing system's number of the last run's job (0: none, or none to follow); it says
    // only that the job was taken: the job watch (JobWatch.h) tells whether it printed. Kept over
    // Reset.
    int LastJobId() const { return lastJob_.id; }
    // That job with the queue and the title it went under, as the job watch follows it.
    WatchedJob LastJob() const { return lastJob_; }
    PreviewWindow* LastPreview() const { return preview_.data(); }

private:
    int fail(const ReportError& e);

    QString reportFile_, password_, printFile_;
    QMap<int, QString> dataFiles_;
    db::Database* connection_ = nullptr;
    int destination_ = crptToWindow;
    QString printerDriver_, printerName_, printerPort_;
    int copies_ = 1;
    QString jobTitle_;
    WatchedJob lastJob_;
    QMap<int, QString> sectionHeights_;
    int leftMargin_ = 0;
    bool hasLeftMargin_ = false;
    QHash<QString, QString> formulas_;
    int windowLeft_ = -1, windowTop_ = -1, windowWidth_ = -1, windowHeight_ = -1;
    QString windowTitle_;
    QMap<int, QVariant> members_;
    int lastError_ = 0;
    QString lastErrorText_;
    int lastPages_ = 0;
    std::unique_ptr<db::Database> ownConnection_;
    QPointer<PreviewWindow> preview_;
};

} // namespace report
