#pragma once
// Printing a document window: the view drawn with the print option set of
// the current units (print mode 4) onto one page, to a printer or a PDF file.
// The print preview draws with the option set in force (print mode 5).

#include <filesystem>
#include <functional>
#include <optional>

#include <QImage>
#include <QSize>

class CPlakenorView;
class QPrinter;
class QWidget;

namespace shell {

// The framework's print commands, in the view's command map.
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;  // in no menu: printing asked for from outside
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;

// The view drawn at a size in pixels; nothing when it cannot be drawn.
using ViewPicture = std::function<std::optional<QImage>(QSize size)>;
ViewPicture picture_of(CPlakenorView& view);

// Draws the picture onto the printer's page, fitted and centred. The
// picture is drawn at most this many pixels on its longer side.
inline constexpr int largest_printed_side = 2400;
bool print_picture(QPrinter& printer, const ViewPicture& picture);

// Print (57607) and direct print (57608): with the print option set and
// print mode 4, both put back afterwards. ask shows the print dialog first.
bool DoFilePrint(CPlakenorView& view, QWidget* parent, bool ask);
// One page of the view as a PDF file, as printing would draw it.
bool print_to_pdf(const ViewPicture& picture, const std::filesystem::path& pdf);
// Print Preview (57609): print mode 5, the option set unchanged.
bool DoFilePrintPreview(CPlakenorView& view, QWidget* parent);

}  // namespace shell
