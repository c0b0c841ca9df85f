// Under a real display (xvfb-run): in the program's window, a 90 degree
// flange built on a 100 x 50 x 2 plate through the flange tool and its
// dialog's Apply stands up over the picked edge as a shaded face: the
// points inside the face the preview outlined are drawn over the
// background once it is built (before, only its outline was), and the
// space above the flange and the window's top corners stay empty.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>

#include "dialogs/create_flange/create_flange_settings_dialog.h"
#include "event_waits.h"
#include "features/flat_feature.h"
#include "features/feature_create_operations.h"
#include "features/register_feature_classes.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "objects_test_support.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/start/vm_start_up.h"
#include "platform/vm/view/view.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "tools/flange_tool.h"
#include "flange_plate_window.h"

namespace {

// Whether the model point shows something other than the background (the
// colour of the window's top left corner).
bool drawn_at(CPlakenorView& view, const QImage& picture, const SPAposition& p)
{
    const QPoint pixel = shell_test::pixel_of_model_point(view, picture, p);
    EXPECT_TRUE(picture.rect().contains(pixel)) << p.x() << " " << p.y() << " " << p.z();
    return picture.rect().contains(pixel) && picture.pixel(pixel) != picture.pixel(1, 1);
}

// A point of the quadrilateral a, b, c, d at fractions u (a to b) and v
// (a to d).
SPAposition inside(const std::array<SPAposition, 4>& q, double u, double v)
{
    const SPAvector along = q[1] - q[0], up = q[3] - q[0];
    return q[0] + along * u + up * v;
}

dialogs::CDialogCreateFlangeSettings* flange_dialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = dynamic_cast<dialogs::CDialogCreateFlangeSettings*>(w))
            return dialog;
    return nullptr;
}

// The program with a saved 100 x 50 x 2 plate open, seen from the front,
// the flange tool picking the plate's long edge with the dialog's defaults
// (90 degrees, "Along" 10 over the whole edge): the preview's outline is
// the face the flange will have.
class FlangeApplyGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell_test::use_program_data(folders_);
        vm_start_up();
        const std::filesystem::path file = folders_.user_folder() / "Plate.krv";
        {
            register_feature_classes();
            COptionsHolder::Create();
            CPlakenorDoc document;
            ASSERT_TRUE(document.OnNewDocument("Plate"));
            ASSERT_TRUE(shell_test::build_flange_test_plate(document));
            ASSERT_TRUE(document.OnSaveDocument(file));
            COptionsHolder::Destroy();
        }
        ASSERT_TRUE(app_.InitInstance({QString::fromStdString(file.string())}));
        view_ = app_.active_view();
        ASSERT_NE(view_, nullptr);
        app_.main_frame()->resize(900, 700);
        ASSERT_TRUE(test_support::run_events_until(
            [&] { return app_.main_frame()->windowHandle() && app_.main_frame()->windowHandle()->isExposed(); }));
        view_->ApplyPreset(5);  // from the front, z up
        view_->OnZoomExtents();

        vm_qvl_tool_manager& tools = view_->tool_manager();
        tools.ActivateTool(tool_flange, true);
        auto* tool = dynamic_cast<vm_qvl_flange_tool*>(tools.tool(tool_flange));
        ASSERT_NE(tool, nullptr);
        part_ = app_.active_document()->root()->get_FirstSMPart();
        EDGE* edge = shell_test::flange_test_plate_long_edge(part_);
        ASSERT_NE(edge, nullptr);
        tools.set_PickedEntity(edge);
        ASSERT_TRUE(tool->OnClick(ToolPoint{}));
        const std::optional<flange_preview::Preview> preview = tool->get_Preview();
        ASSERT_TRUE(preview);
        face_ = preview->outline;
        EXPECT_NEAR(std::fabs(face_[1].x() - face_[0].x()), 100.0, 1e-9);
        EXPECT_NEAR(std::max(face_[2].z(), face_[0].z()), 10.0, 1e-9);
    }

    void TearDown() override
    {
        if (view_ != nullptr)
            view_->tool_manager().ActivateTool(tool_none, true);
        app_.ExitInstance();
    }

    int feature_count() const
    {
        int n = 0;
        for (feature* f = part_->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            ++n;
        return n;
    }

    // Apply in the flange dialog, as the user presses it.
    void apply()
    {
        dialogs::CDialogCreateFlangeSettings* dialog = flange_dialog();
        ASSERT_NE(dialog, nullptr);
        auto* button = dialog->findChild<QPushButton*>("button1576");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        const int before = feature_count();
        button->click();
        EXPECT_GT(feature_count(), before);
    }

    // The face drawn shaded where the preview outlined it, and nothing above
    // it or in the window's top corners.
    void expect_shaded_face(const QImage& built)
    {
        for (const double u : {0.25, 0.5, 0.75})
            EXPECT_TRUE(drawn_at(*view_, built, inside(face_, u, 0.5))) << u;
        // Shaded: lit, not the black of an outline.
        const QRgb shade = built.pixel(shell_test::pixel_of_model_point(*view_, built, inside(face_, 0.5, 0.5)));
        EXPECT_GT(qRed(shade) + qGreen(shade) + qBlue(shade), 60);
        EXPECT_FALSE(drawn_at(*view_, built, inside(face_, 0.5, 3.0)));
        for (const QPoint corner : {QPoint(2, 2), QPoint(built.width() - 3, 2)})
            EXPECT_EQ(built.pixel(corner), built.pixel(1, 1));
    }

private:
    struct ApplicationFirst {
        ApplicationFirst() { ensure_test_application(); }
    } first_;
    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;

protected:
    CPlakenorApp app_;
    CPlakenorView* view_ = nullptr;
    smpart* part_ = nullptr;
    std::array<SPAposition, 4> face_;
};

// The preview only outlines the face; once built, the regenerated document
// (F5, as the user asks for it) shows the face shaded.
TEST_F(FlangeApplyGl, TheBuiltFlangeShowsAsAShadedFaceWhereThePreviewOutlinedIt)
{
    const QImage outlined = shell_test::window_picture(*view_, "flange_apply_gl_preview.png");
    EXPECT_FALSE(drawn_at(*view_, outlined, inside(face_, 0.5, 0.5)));
    EXPECT_FALSE(drawn_at(*view_, outlined, inside(face_, 0.25, 0.5)));
    apply();
    ASSERT_TRUE(view_->OnViewKey(Qt::Key_F5, Qt::NoModifier));
    expect_shaded_face(shell_test::window_picture(*view_, "flange_apply_gl_built.png"));
}

// Right after Apply the window shows the new flange without being asked
// (a regeneration through the model alone left the window's lists holding
// the plate's replaced bodies, so it showed nothing until F5).
TEST_F(FlangeApplyGl, TheWindowShowsTheBuiltFlangeRightAfterApply)
{
    apply();
    expect_shaded_face(shell_test::window_picture(*view_, "flange_apply_gl_at_once.png"));
}

// The length the user typed stays in the dialog after Apply, for the next
// flange, instead of going back to the stored one.
TEST_F(FlangeApplyGl, TheTypedLengthStaysAfterApply)
{
    dialogs::CDialogCreateFlangeSettings* dialog = flange_dialog();
    ASSERT_NE(dialog, nullptr);
    auto* length = dialog->findChild<QLineEdit*>("edit1853");
    ASSERT_NE(length, nullptr);
    length->setText("30");
    apply();
    EXPECT_EQ(length->text().toDouble(), 30.0) << length->text().toStdString();
}

}  // namespace
