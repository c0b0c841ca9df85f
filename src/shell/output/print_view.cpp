/*
 * Turns a view into one raster picture and paints it centred on a page for the printer, a PDF file
 * or the preview. The picture travels as a function, so it is rendered once the page size is known
 * and while the caller's print mode and option set are in force.
 */
#include "shell/output/print_view.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "shell/view/document_view.h"
#include "shell/output/print_option_set.h"

namespace shell {
namespace {

// The largest size of the page's proportions within the drawing limit.
QSize picture_size_for(const QRect& page)
{
    const double longer = std::max(page.width(), page.height());
    // The cap at 1 keeps smaller pages at their own size. A page of 4800 x 6000 gives 0.4 and a
    // picture of 1920 x 2400.
    const double scale = std::min(1.0, largest_printed_side / longer);
    return {std::max(1, int(page.width() * scale)), std::max(1, int(page.height() * scale))};
}

// Printing to the printer with the print option set and mode.
bool print_with_print_options(QPrinter& printer, const ViewPicture& picture)
{
    // Both guards must outlive the call below, since the view is rendered inside it.
    const ScopedPrintMode mode(print_mode_printing);
    const ScopedOutputOptionSet option_set(OutputOptionSet::print);
    return print_picture(printer, picture);
}

}  // namespace

ViewPicture picture_of(CPlakenorView& view)
{
    // Holds the view by reference, so the view must outlive the returned function.
    return [&view](QSize size) -> std::optional<QImage> {
        QImage image;
        if (!view.render_image(size, image))
            return std::nullopt;
        return image;
    };
}

bool print_picture(QPrinter& printer, const ViewPicture& picture)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    // The page has begun by now: without a picture it stays empty and the result is false.
    std::optional<QImage> image = picture ? picture(picture_size_for(page)) : std::nullopt;
    if (image && !image->isNull()) {
        // Scales back up to the page, so 1920 x 2400 fills 4800 x 6000 again.
        const QSize fitted = image->size().scaled(page.size(), Qt::KeepAspectRatio);
        const QRect target(page.x() + (page.width() - fitted.width()) / 2,
                           page.y() + (page.height() - fitted.height()) / 2, fitted.width(), fitted.height());
        painter.drawImage(target, *image);
    }
    painter.end();
    return image.has_value();
}

bool DoFilePrint(CPlakenorView& view, QWidget* parent, bool ask)
{
    QPrinter printer;
    printer.setDocName(view.windowTitle());
    if (ask) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    return print_with_print_options(printer, picture_of(view));
}

bool print_to_pdf(const ViewPicture& picture, const std::filesystem::path& pdf)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    return print_with_print_options(printer, picture);
}

bool DoFilePrintPreview(CPlakenorView& view, QWidget* parent)
{
    const ScopedPrintMode mode(print_mode_preview);
    QPrintPreviewDialog preview(parent);
    const ViewPicture picture = picture_of(view);
    // Rendered anew at each paint request. The captured picture stays valid because exec returns
    // after the dialog closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&picture](QPrinter* printer) { print_picture(*printer, picture); });
    return preview.exec() == QDialog::Accepted;
}

}  // namespace shell
