#include "platform/report/PreviewWindow.h"
#include "platform/report/Printers.h"
#include "platform/report/SpoolerThread.h"
#include <QApplication>
#include "platform/report/ReportError.h"
#include "platform/report/ReportJob.h"
#include "platform/report/Renderer.h"
#include "platform/os/Files.h"
#include "platform/os/System.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include <QMainWindow>
#include <QMdiArea>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace report {

namespace {

// A box hands the focus back to the main window, which would come up over the previews: they come
// back in front, this one on top.
void BackInFront(PreviewWindow* self)
{
    if (!self->isVisible())
        return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* other = qobject_cast<PreviewWindow*>(w); other && other != self && other->isVisible())
            other->raise();
    self->raise();
    self->activateWindow();
}

} // namespace

PreviewWindow::PreviewWindow(std::shared_ptr<const ReportJob> job, const Options& options, QWidget* parent)
    : QWidget(parent, Qt::Window), job_(std::move(job)), options_(options)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Preview - %1").arg(job_->Name()));
    auto* bar = new QHBoxLayout;
    auto button = [&](const QString& caption, auto slot) {
        auto* b = new QPushButton(caption, this);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("|<"), [this] { FirstPage(); })->setToolTip(QStringLiteral("First page"));
    button(QStringLiteral("<"), [this] { PreviousPage(); })->setToolTip(QStringLiteral("Previous page"));
    pageLabel_ = new QLabel(this);
    bar->addWidget(pageLabel_);
    button(QStringLiteral(">"), [this] { NextPage(); })->setToolTip(QStringLiteral("Next page"));
    button(QStringLiteral(">|"), [this] { LastPage(); })->setToolTip(QStringLiteral("Last page"));
    zoomBox_ = new QComboBox(this);
    zoomBox_->addItem(QStringLiteral("Page Width"), 0.0);
    for (int z : {50, 75, 100, 125, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    zoomBox_->setCurrentIndex(0);
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) {
        const double z = zoomBox_->itemData(i).toDouble();
        if (z > 0)
            SetZoom(z);
        else
            FitPageWidth();
    });
    bar->addWidget(zoomBox_);
    bar->addStretch();
    print_ = button(QStringLiteral("&Print..."), [this] { PrintFromPreview(); });
    save_ = button(QStringLiteral("&Save as PDF..."), [this] { SaveAsPdf(); });
    button(QStringLiteral("&Close"), [this] { close(); });
    print_->setVisible(options_.allowPrint);
    save_->setVisible(options_.allowSave);

    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter);
    picture_ = new QLabel;
    scroll_->setWidget(picture_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_);
    render();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::PlaceInMainWindow()
{
    ui::MdiForm* main = ui::Forms::Main();
    if (!main || !main->Visible() || !main->MdiArea())
        return;
    const QWidget* client = main->MdiArea()->viewport();
    const QRect area(client->mapToGlobal(QPoint(0, 0)), client->size());
    // Our frame is not known before the window manager draws it: the main window's is the best
    // guess (the same manager draws both), else the frame of an ordinary sizable window.
    const QWidget* shell = main->MainWindow();
    const QRect outer = shell->frameGeometry(), inner = shell->geometry();
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (frame.isNull())
        frame = QMargins(4, 4 + 19, 4, 4);
    setGeometry(area.marginsRemoved(frame));
}

int PreviewWindow::PageCount() const { return job_->PageCount(); }

void PreviewWindow::ShowPage(int index)
{
    page_ = qBound(0, index, qMax(0, PageCount() - 1));
    render();
}

void PreviewWindow::SetZoom(double zoom)
{
    fitWidth_ = false;
    zoom_ = qBound(0.25, zoom, 4.0);
    render();
}

void PreviewWindow::FitPageWidth()
{
    fitWidth_ = true;
    zoomBox_->setCurrentIndex(0);
    render();
}

// The zoom at which the page's width fills the view, less the room of the vertical scroll bar.
double PreviewWindow::widthZoom() const
{
    // The page's width in pixels at zoom 1 (96 dpi), from its size in twips.
    const double pageWidth = job_->layout().pageSize().width() * 96.0 / kTwipsPerInch;
    if (pageWidth <= 0)
        return 1.0;
    const int room = scroll_->width() - 2 * scroll_->frameWidth() - scroll_->verticalScrollBar()->sizeHint().width() - 4;
    return qBound(0.25, double(qMax(room, 1)) / pageWidth, 4.0);
}

void PreviewWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (fitWidth_ && picture_)
        render();
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PreviewWindow::render()
{
    if (fitWidth_)
        zoom_ = widthZoom();
    shown_ = job_->PageImage(page_, 96.0 * zoom_);
    picture_->setPixmap(QPixmap::fromImage(shown_));
    picture_->resize(shown_.size());
    pageLabel_->setText(QStringLiteral("Page %1 of %2").arg(page_ + 1).arg(PageCount()));
}

bool PreviewWindow::PrintFromPreview()
{
    if (!options_.allowPrint)
        return false;
    if (beforePrint_ && !beforePrint_()) {
        BackInFront(this);
        return false;
    }
    // One listing, off the screen's thread, serves the choice and names the default.
    const QString printer = ChoosePrinter(options_.printerName, QStringLiteral("Print"));
    if (printer.isEmpty()) {
        BackInFront(this);
        return false;
    }
    // The print's waits (the queue's state, a long document going slowly) show over the preview,
    // with their Cancel: the printer choice may have handed the keyboard back to the main window,
    // which the preview covers, and a wait shown over that window would stand behind the preview.
    WaitOver(this);
    try {
        job_->Print(printer);
    } catch (const ReportError& e) {
        ui::MsgBox(e.text(), ui::vbCritical, QStringLiteral("Print"));
        BackInFront(this);
        return false;
    }
    return true;
}

bool PreviewWindow::SaveAsPdf()
{
    if (!options_.allowSave)
        return false;
    ui::FileDialogOptions o;
    o.title = QStringLiteral("Save as PDF");
    o.filter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
    o.defaultExt = QStringLiteral("pdf");
    QString name = job_->Name();
    o.fileName = name.left(name.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".pdf");
    const QString path = ui::dialogs().GetSaveFileName(o);
    if (path.isEmpty())
        return false;
    const QString why = os::WriteFileWhole(path, PdfDocument(job_->layout()));
    if (!why.isEmpty()) {
        ui::MsgBox(QStringLiteral("The PDF could not be saved as:\r\n") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + why,
                   ui::vbCritical, QStringLiteral("Save as PDF"));
        return false;
    }
    return true;
}

} // namespace report
