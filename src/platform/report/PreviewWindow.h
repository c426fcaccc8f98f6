// The preview of a report in a window: pages at a zoom, paging, and (where the run allows it)
// printing and saving as PDF. It keeps its job, so it stays readable after the run's tables are
// emptied.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace report {

class ReportJob;

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool allowPrint = true;
        bool allowSave = true;
        QString printerName;               // offered first when printing from the preview
    };
    PreviewWindow(std::shared_ptr<const ReportJob> job, const Options& options, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int CurrentPage() const { return page_; }  // 0-based
    int PageCount() const;
    // The zoom the page is shown at; while the page fits the width, it follows the window's width.
    double Zoom() const { return zoom_; }
    bool FitsPageWidth() const { return fitWidth_; }

    void ShowPage(int index);               // clamped to the pages
    void FirstPage() { ShowPage(0); }
    void PreviousPage() { ShowPage(page_ - 1); }
    void NextPage() { ShowPage(page_ + 1); }
    void LastPage() { ShowPage(PageCount() - 1); }
    void SetZoom(double zoom);              // 1.0 shows the page at 96 dots per inch
    void FitPageWidth();                    // the whole width of the page in view (as it opens)
    // Covers the main window's client area, frame and all, so that the whole preview is in sight
    // on whatever screen the main window fits; without a shown main window it keeps its place.
    void PlaceInMainWindow();
    // Asks for a printer through the dialogs service and prints; false when cancelled or failed
    // (a failure is shown in a message box).
    bool PrintFromPreview();
    // Asked before a print from the preview, before the printer is chosen: false keeps the
    // report from printing (the check has said why).
    void SetBeforePrint(std::function<bool()> check) { beforePrint_ = std::move(check); }
    // Asks for a file name through the dialogs service and writes the PDF; false when cancelled
    // or failed.
    bool SaveAsPdf();

    QPushButton* printButton() const { return print_; }
    QPushButton* saveButton() const { return save_; }
    QLabel* pageLabel() const { return pageLabel_; }
    const QImage& shownImage() const { return shown_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    double widthZoom() const;

    std::shared_ptr<const ReportJob> job_;
    Options options_;
    std::function<bool()> beforePrint_;
    int page_ = 0;
    double zoom_ = 1.0;
    bool fitWidth_ = true;
    QImage shown_;
    QScrollArea* scroll_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace report
