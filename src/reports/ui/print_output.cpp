/*
 * Sends a laid-out PrintDocument to a printer or, when the platform lists no printer, to a PDF
 * file the person names. printDocument rejects an empty document, then either hands over to
 * printToPdf or runs the platform print dialog on a high-resolution printer set to the document's
 * page layout. It turns the chosen range and copy count into an ordered list of page indices and
 * paints them with paintPages. printerAvailable uses an override set through
 * setPrinterAvailableForTesting before the platform's printer list, so both paths can run without
 * real printers.
 */
#include "reports/ui/print_output.h"

#include "data/paths.h"
#include "reports/print_render.h"
#include "shell/app_context.h"
#include "shell/interaction.h"
#include "shell/ui/modal.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace pelora::reports {

namespace {

std::optional<bool> &printerOverride()
{
    // A function-local static, so the override exists on first use; while it is empty the platform
    // is asked.
    static std::optional<bool> o;
    return o;
}

// A title as a file name: no folder separators or characters file systems refuse.
QString fileNameOf(const QString &title)
{
    QString name = title.simplified();
    // Each separator or reserved character becomes an underscore after whitespace is collapsed, so
    // "工资  1/2" becomes "工资 1_2"; a blank title falls back to 报表.
    for (QChar &c : name)
        if (QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    return name.isEmpty() ? QStringLiteral("报表") : name;
}

bool printToPdf(const PrintDocument &doc, const QString &title)
{
    shell::FileRequest r;
    r.mode = shell::FileMode::Save;
    r.title = QStringLiteral("打印到 PDF 文件（系统中没有可用的打印机）");
    r.startFolder = data::reportFolder();
    r.filter = QStringLiteral("PDF 文件(*.pdf)|*.pdf");
    r.suggestedName = fileNameOf(title) + QStringLiteral(".pdf");
    std::optional<QString> path = shell::interaction().chooseFile(r);
    // A cancelled or empty choice counts as not printed and shows no message.
    if (!path || path->isEmpty())
        return false;
    QString file = *path;
    // The extension is compared case-insensitively, so "a.PDF" is kept as it is while "a" becomes
    // "a.pdf".
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    // writePdf gives an empty string on success; any other text is shown to the person as the
    // failure.
    if (const QString failure = writePdf(doc, file, title); !failure.isEmpty()) {
        shell::say(failure);
        return false;
    }
    return true;
}

} // namespace

bool printerAvailable()
{
    if (printerOverride())
        return *printerOverride();
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void setPrinterAvailableForTesting(std::optional<bool> available)
{
    printerOverride() = available;
}

bool printDocument(const PrintDocument &doc, const QString &title, QWidget *parent)
{
    // An empty document opens neither the print dialog nor the file dialog.
    if (doc.pageCount() == 0)
        return false;
    if (!printerAvailable())
        return printToPdf(doc, title);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(doc.setup().pageLayout());
    printer.setFullPage(true);
    printer.setDocName(title);
    printer.setCreator(QString::fromUtf16(shell::ProductName));
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setWindowTitle(QStringLiteral("打印"));
    // The dialog counts pages from 1 up to the page count.
    dialog.setMinMax(1, doc.pageCount());
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies
                      | QAbstractPrintDialog::PrintToFile);
    if (shell::runModal(&dialog) != QDialog::Accepted)
        return false;

    // The pages are laid out for this paper and orientation (chosen with
    // 边距/方向, so the dialog offers no paper size), whatever the chosen
    // printer starts with.
    printer.setPageLayout(doc.setup().pageLayout());
    printer.setFullPage(true);

    // The range becomes 0-based and inclusive: from 3 to 5 in a 4-page document gives first 2, and
    // last is clamped to 3.
    int first = 0;
    int last = doc.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, last);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : last, first, last);
    }
    // Copies the printer cannot make itself are painted one after the other.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> pages;
    // Collated copies repeat the whole range (0,1,2,0,1,2); uncollated ones repeat each page in
    // place (0,0,1,1,2,2).
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            for (int i = first; i <= last; ++i)
                pages.push_back(i);
    } else {
        for (int i = first; i <= last; ++i)
            for (int c = 0; c < copies; ++c)
                pages.push_back(i);
    }
    // paintPages reports false when output fails, and the message names the printer.
    if (!paintPages(printer, doc, pages)) {
        shell::say(QStringLiteral("无法打印到“") + printer.printerName() + QStringLiteral("”。"));
        return false;
    }
    return true;
}

} // namespace pelora::reports
