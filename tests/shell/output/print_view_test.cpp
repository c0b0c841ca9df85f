/*
 * Checks the option set names built from a purpose and a units value, then prints one picture to a
 * PDF to see which option set and print mode are in force while it is drawn. The picture callback
 * is the observation point: it copies the shared option name and print mode during the print, and
 * the test compares them afterwards. The options holder has to be created before the general
 * options are touched, and is destroyed at the end.
 */
#include "unique_temp_folder.h"
#include "shell/output/print_view.h"

#include "output_test_support.h"
#include "qt_test_application.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <fstream>

#include "options/options_holder.h"
#include "platform/services/application_globals.h"
#include "platform/services/settings_profile.h"
#include "shell/output/print_option_set.h"

using namespace shell;

namespace {

// Each search starts one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

}  // namespace

TEST(OutputOptionSets, NamesByPurposeAndUnits)
{
    const struct {
        OutputOptionSet purpose;
        int units;
        const char* name;
    } cases[] = {
        {OutputOptionSet::print, 1, "Korvane_mm_print"},
        {OutputOptionSet::print, 0, "Korvane_in_print"},
        {OutputOptionSet::thumbnail, 1, "Korvane_mm_preview"},
        {OutputOptionSet::thumbnail, 0, "Korvane_in_preview"},
        {OutputOptionSet::tool_pictures, 1, "Korvane_mm_tools"},
        {OutputOptionSet::tool_pictures, 0, "Korvane_in_tools"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(output_option_set_name(c.purpose, c.units), c.name);
}

TEST(PrintToPdf, OnePageDrawnWithThePrintSetAndModeThenBothRestored)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    COptionsHolder::Create();
    // Units 1 select the mm names, which is why Korvane_mm_print is expected during drawing.
    // "Mine" is the name that has to come back afterwards.
    COptionsHolder::GetGeneral().m_intUnitsType = 1;
    COptionsHolder::GetGeneral().SetCurrentOptionsName("Mine");
    services::set_print_mode(print_mode_screen);
    const std::filesystem::path folder = unique_temp_folder("korvane_print_test");
    std::filesystem::create_directories(folder);
    const std::filesystem::path pdf = folder / "view.pdf";

    std::string set_while_drawing;
    int mode_while_drawing = 0;
    QSize asked;
    const ViewPicture picture = [&](QSize size) -> std::optional<QImage> {
        set_while_drawing = COptionsHolder::GetGeneral().GetCurrentOptionsName();
        mode_while_drawing = services::get_print_mode();
        asked = size;
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so it has released the image
        // before the image is returned.
        QPainter(&image).fillRect(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2, Qt::red);
        return image;
    };
    ASSERT_TRUE(print_to_pdf(picture, pdf));
    EXPECT_EQ(set_while_drawing, "Korvane_mm_print");
    EXPECT_EQ(mode_while_drawing, print_mode_printing);
    EXPECT_EQ(COptionsHolder::GetGeneral().GetCurrentOptionsName(), "Mine");
    EXPECT_EQ(services::get_print_mode(), print_mode_screen);
    EXPECT_LE(std::max(asked.width(), asked.height()), largest_printed_side);
    // An untouched QSize is -1 wide and would pass the upper limit above, so this line shows that
    // a real size was asked for.
    EXPECT_GT(asked.width(), 0);

    const std::string bytes = output_test::read_bytes(pdf);
    ASSERT_EQ(bytes.substr(0, 5), "%PDF-");
    // The character after /Page may be a newline, a space or a slash. Spelling out the three forms
    // keeps a page tree's /Type /Pages from being counted as a page.
    EXPECT_EQ(count_of(bytes, "/Type /Page\n") + count_of(bytes, "/Type /Page ") + count_of(bytes, "/Type /Page/"), 1u);
    EXPECT_EQ(count_of(bytes, "/Subtype /Image"), 1u);  // the view's picture on it

    // A view that cannot be drawn prints nothing and says so.
    EXPECT_FALSE(print_to_pdf([](QSize) { return std::optional<QImage>(); }, folder / "empty.pdf"));
    COptionsHolder::Destroy();
    std::filesystem::remove_all(folder);
}
