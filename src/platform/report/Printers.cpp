// The machine's printers through QPrinterInfo and QPrinter (CUPS on Linux).
#include "platform/report/Printers.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportError.h"
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

bool PrinterProvider::Find(const QString& name, PrinterInfo* info)
{
    if (name.isEmpty())
        return false;
    for (const PrinterInfo& p : Installed()) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            if (info)
                *info = p;
            return true;
        }
    }
    return false;
}

namespace {

class QtPrinters : public PrinterProvider {
public:
    QList<PrinterInfo> Installed() override
    {
        QList<PrinterInfo> out;
        const QString def = QPrinterInfo::defaultPrinterName();
        for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
            out.push_back({p.printerName(), p.makeAndModel(), p.location(), p.printerName() == def});
        return out;
    }

    QString DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }

    void Print(const Layout& layout, const QString& printerName, int copies, const QString& jobName) override
    {
        PrinterInfo info;
        if (!Find(printerName, &info))
            throw ReportError(errObjectNotSet, QStringLiteral("The printer \"%1\" is not installed.").arg(printerName));
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(info.name);
        if (!printer.isValid())
            throw ReportError(errObjectNotSet, QStringLiteral("The printer \"%1\" cannot be used.").arg(printerName));
        printer.setDocName(jobName);
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        printer.setPageOrientation(layout.tmpl().landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setCopyCount(qMax(1, copies));
        PaintAll(layout, printer, printer.resolution());
        if (printer.printerState() == QPrinter::Aborted || printer.printerState() == QPrinter::Error)
            throw ReportError(errCancelled, QStringLiteral("The printer \"%1\" did not accept the report.").arg(printerName));
    }
};

QtPrinters& machinePrinters()
{
    static QtPrinters p;
    return p;
}

PrinterProvider* gInstalled = nullptr;

} // namespace

PrinterProvider& printers() { return gInstalled ? *gInstalled : machinePrinters(); }

PrinterProvider* SetPrinters(PrinterProvider* provider)
{
    PrinterProvider* old = gInstalled;
    gInstalled = provider;
    return old;
}

} // namespace report
