// Under a real display (xvfb-run): a model opened in the program fills its
// 3D window; the number pad and E move the camera, key 2 switches the
// window to the flat pattern, where an imported model never shows, and key
// 3 brings the model back. The screenshots are kept beside the test.

#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

#include <filesystem>

#include "options/options_holder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "event_waits.h"
#include "program_start.h"
#include "shell/frame/application.h"
#include "shell/view/document_view.h"
#include "shell/frame/main_frame.h"
#include "qt_test_application.h"

namespace {

QImage shot(CPlakenorView& view, const char* name)
{
    test_support::settle_events();
    QImage picture = view.gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    picture.save(QString::fromStdString((std::filesystem::current_path() / name).string()));
    return picture;
}

// The box of the pixels that differ from the corner's colour, as fractions
// of the picture's width and height.
QRectF model_box(const QImage& picture)
{
    const QRgb background = picture.pixel(1, 1);
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return {double(left) / picture.width(), double(top) / picture.height(), double(right - left + 1) / picture.width(),
            double(bottom - top + 1) / picture.height()};
}

int differing_pixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

TEST(ViewGl, AnOpenedModelFillsTheViewAndTheKeysMoveAndSwitchIt)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::use_program_data(folders);

    const std::filesystem::path file = shell_test::save_block(folders, "Bar", SPAposition(60, 20, 10));
    ASSERT_FALSE(file.empty());

    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(file.string())}));
    CPlakenorView* view = app.active_view();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->gl_widget(), nullptr);
    app.main_frame()->resize(900, 700);
    ASSERT_TRUE(test_support::run_events_until(
        [&] { return app.main_frame()->windowHandle() && app.main_frame()->windowHandle()->isExposed(); }));

    // Opened: the model fills the view (the fit leaves a tenth for margins).
    view->OnZoomExtents();
    const QImage opened = shot(*view, "view_gl_opened.png");
    const QRectF box = model_box(opened);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GT(std::max(box.width(), box.height()), 0.6) << box.width() << " x " << box.height();

    // Num 1 (ISO Left) turns the camera; the picture changes.
    ASSERT_TRUE(view->OnViewKey(Qt::Key_1, Qt::KeypadModifier));
    EXPECT_EQ(view->GetPresetView(), 7);
    const QImage iso = shot(*view, "view_gl_num1.png");
    EXPECT_GT(differing_pixels(opened, iso), opened.width() * opened.height() / 50);

    // Zoomed out by the wheel, E fits the model again.
    for (int i = 0; i < 6; ++i)
        view->OnWheel(-120);
    const QImage small = shot(*view, "view_gl_zoomed_out.png");
    ASSERT_TRUE(view->OnViewKey(Qt::Key_E, Qt::NoModifier));
    const QImage fitted = shot(*view, "view_gl_e.png");
    EXPECT_GT(differing_pixels(small, fitted), small.width() * small.height() / 50);
    EXPECT_GT(model_box(fitted).width(), model_box(small).width() * 1.5);

    // Key 2: the flat pattern, which never shows an imported model: nothing
    // but the 2D background.
    ASSERT_TRUE(view->OnViewKey(Qt::Key_2, Qt::NoModifier));
    EXPECT_EQ(view->GetDisplayType(), 2);
    const QImage flat = shot(*view, "view_gl_key2.png");
    EXPECT_TRUE(model_box(flat).isEmpty());
    const options::RgbColor background = COptionsHolder::GetGeneral().GetColor2DBackground();
    const QColor corner = flat.pixelColor(1, 1);
    EXPECT_NEAR(corner.redF(), background.red, 0.02);
    EXPECT_NEAR(corner.greenF(), background.green, 0.02);
    EXPECT_NEAR(corner.blueF(), background.blue, 0.02);

    // Key 3 brings the model back as it was.
    ASSERT_TRUE(view->OnViewKey(Qt::Key_3, Qt::NoModifier));
    const QImage back = shot(*view, "view_gl_key3.png");
    EXPECT_LT(differing_pixels(back, fitted), back.width() * back.height() / 200);

    // The same view drawn off-screen into an image of another size.
    QImage image;
    std::string why;
    ASSERT_TRUE(view->render_image(QSize(200, 150), image, &why)) << why;
    EXPECT_EQ(image.size(), QSize(200, 150));
    image.save(QString::fromStdString((std::filesystem::current_path() / "view_gl_render_image.png").string()));
    EXPECT_FALSE(model_box(image.convertToFormat(QImage::Format_RGB32)).isEmpty());
    app.ExitInstance();
}

}  // namespace
