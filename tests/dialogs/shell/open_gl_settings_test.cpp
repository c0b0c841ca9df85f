/*
 * Exercises the pixel format dialog: stepping through the formats, listing their properties, and
 * the three buttons that end it. A choice lands in two places, the profile entry and the value
 * behind vm_get_pixelformat, and the tests check both. exec() itself returns the chosen format, or
 * -1 for the system default.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "dialogs/shell/dialog_open_gl_settings.h"
#include "modal_driver.h"

namespace {

using dialogs::CDialogOpenGLSettings;

class OpenGLSettingsTest : public ShellDialogTest {
protected:
    // The pixel format outlives a single test, so it is put back to -1; the Cancel test relies on
    // starting from that value.
    ~OpenGLSettingsTest() override { vm_set_pixelformat(-1); }
    static QString label(QWidget& dialog, const char* name) { return dialog.findChild<QLabel*>(name)->text(); }
    static int stored() { return services::SettingsProfile::current().get_int("Open GL", "intSelectedPixelFormat", 0); }
};

// Steps are clamped, not wrapped: from 2, a step of -5 stops at 1, and a step of 100 stops at the
// last format.
TEST_F(OpenGLSettingsTest, StepsStayWithinTheFormatsTheDriverDescribes)
{
    CDialogOpenGLSettings dialog(nullptr, 2);
    const int count = dialog.FormatCount();
    ASSERT_GE(count, 2);
    EXPECT_EQ(label(dialog, "format"), QString("Pixel Format: 2 / %1").arg(count));
    dialog.StepBy(-5);
    EXPECT_EQ(dialog.ShownFormat(), 1);
    dialog.StepBy(100);
    EXPECT_EQ(dialog.ShownFormat(), count);
    EXPECT_EQ(label(dialog, "format"), QString("Pixel Format: %1 / %1").arg(count));
}

TEST_F(OpenGLSettingsTest, ListsTheBitCountsAndFlagsOfTheShownFormat)
{
    CDialogOpenGLSettings dialog(nullptr, 1);
    const QStringList lines = dialog.PropertyLines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[2], "DepthBits:\t\t\t24");
    EXPECT_TRUE(lines.contains("PFD_DOUBLEBUFFER:\t\tTRUE"));
    EXPECT_EQ(label(dialog, "preset"), "Preset: -1\nCurrent: 1");
}

TEST_F(OpenGLSettingsTest, SelectHandsTheShownFormatOnAndStoresIt)
{
    CDialogOpenGLSettings dialog(nullptr, 1);
    dialog.StepBy(1);
    when_modal([](QWidget& shown) { shown.findChild<QPushButton*>("select")->click(); });
    EXPECT_EQ(dialog.exec(), 2);
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(vm_get_pixelformat(), 2);
}

TEST_F(OpenGLSettingsTest, SystemDefaultStoresAndReturnsMinusOne)
{
    // Starts from 3 so that the -1 read at the end proves a change.
    vm_set_pixelformat(3);
    CDialogOpenGLSettings dialog(nullptr, 3);
    when_modal([](QWidget& shown) { shown.findChild<QPushButton*>("system_default")->click(); });
    EXPECT_EQ(dialog.exec(), -1);
    EXPECT_EQ(stored(), -1);
    EXPECT_EQ(vm_get_pixelformat(), -1);
}

TEST_F(OpenGLSettingsTest, CancelChangesNothing)
{
    CDialogOpenGLSettings dialog(nullptr, 1);
    when_modal([](QWidget& shown) { shown.findChild<QPushButton*>("cancel")->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // 0 is the fallback passed by stored(), so it shows that Cancel wrote no entry.
    EXPECT_EQ(stored(), 0);
    EXPECT_EQ(vm_get_pixelformat(), -1);
}

TEST_F(OpenGLSettingsTest, StoredFormatsOutsideTheListTakeTheSystemDefault)
{
    // Formats count from 1, so 0 and -7 lie below the list and 999 is expected to lie above it;
    // each gives -1, while 2 is kept.
    for (const auto& [value, expected] : {std::pair{2, 2}, {0, -1}, {-7, -1}, {999, -1}}) {
        services::SettingsProfile::current().set_int("Open GL", "intSelectedPixelFormat", value);
        EXPECT_EQ(dialogs::stored_pixel_format(), expected) << value;
        dialogs::apply_stored_pixel_format();
        EXPECT_EQ(vm_get_pixelformat(), expected) << value;
    }
}

}  // namespace
