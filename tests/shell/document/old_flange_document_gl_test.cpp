// Under a real display (xvfb-run): a document holding a plate with an
// older flange on its 100 edge (a bend zone of radius 3 and 90 degrees and
// a second flat of 20) is saved; the program opens the saved file and its
// 3D window shows the bend zone and the second flat standing up. Dragging
// the second flat's length handle in the window changes the length, and
// one Undo gives back the model's text exactly.

#include <gtest/gtest.h>

#include <QImage>
#include <QWindow>

#include <filesystem>

#include "display/flange_display_object_maker.h"
#include "event_waits.h"
#include "features/flange_feature.h"
#include "model/history/history_manager.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model_test_support.h"
#include "old_flange_test_support.h"
#include "options/options_holder.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/start/vm_start_up.h"
#include "platform/vm/view/view.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/document/document_commands.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"

namespace old_flange_gl {

namespace ids = services::ids;

constexpr double sheet = 2.0;
constexpr double radius = 3.0;
constexpr double flat2_length = 20.0;

QImage settled_picture(CPlakenorView& view, const char* name)
{
    test_support::settle_events();
    QImage picture = view.gl_widget()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    picture.save(QString::fromStdString((std::filesystem::current_path() / name).string()));
    return picture;
}

// Whether the model point is drawn over the background (the corner's colour).
bool drawn_at(CPlakenorView& view, const QImage& picture, double x, double y, double z)
{
    vm_gl_widget* gl = view.gl_widget();
    const double scale = picture.width() / double(std::max(1, gl->width()));
    const vm_view_point at = gl->view().project_to_view({x, y, z});
    const QPoint pixel(int(at.x * scale), int(at.y * scale));
    EXPECT_TRUE(picture.rect().contains(pixel)) << x << " " << y << " " << z;
    return picture.rect().contains(pixel) && picture.pixel(pixel) != picture.pixel(1, 1);
}

flange_feature* flange_of(CPlakenorDoc& document)
{
    smpart* part = document.root()->get_FirstSMPart();
    if (part == nullptr || part->get_FirstFeature() == nullptr)
        return nullptr;
    feature* f = part->get_FirstFeature()->get_NextFeature();
    return is_flange_feature(f) ? static_cast<flange_feature*>(f) : nullptr;
}

TEST(OldFlangeDocumentGl, TheSavedFlangeShowsItsBendAndSecondFlatAndAHandleDragIsOneUndoStep)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::use_program_data(folders);
    vm_start_up();

    const std::filesystem::path file = folders.user_folder() / "OldFlange.krv";
    {
        register_feature_classes();
        COptionsHolder::Create();
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = 50;
        CPlakenorDoc document;
        ASSERT_TRUE(document.OnNewDocument("OldFlange"));
        model_test::active_root active(document.root());
        smpart* part = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(document.root(), &part, sheet, radius, "").ok());
        const old_flange_test::OldFlangedPlate made = old_flange_test::make_old_flanged_plate(part, flat2_length);
        ASSERT_NE(made.flange, nullptr);
        ASSERT_NE(made.flange->get_Flat2Object()->get_Body3D(), nullptr);
        ASSERT_TRUE(document.OnSaveDocument(file));
        COptionsHolder::Destroy();
    }

    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(file.string())}));
    CPlakenorView* view = app.active_view();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->gl_widget(), nullptr);
    flange_feature* flange = flange_of(*app.active_document());
    ASSERT_NE(flange, nullptr);
    app.main_frame()->resize(900, 700);
    ASSERT_TRUE(test_support::run_events_until(
        [&] { return app.main_frame()->windowHandle() && app.main_frame()->windowHandle()->isExposed(); }));

    // Seen from the right (x towards the viewer, z up), the plate lying in
    // the part's frame from z = 0 to t: the bend turns up from the plate's
    // edge about the axis at y = 60, r above the top; the second flat
    // stands between y = 63 and 65 up to r + 20 above the top; above it
    // there is nothing.
    view->ApplyPreset(2);
    view->OnZoomExtents();
    const QImage side = settled_picture(*view, "old_flange_document_gl_right.png");
    const double mid = radius + sheet / 2.0;
    const double diagonal = mid * std::sqrt(0.5);
    EXPECT_TRUE(drawn_at(*view, side, 50, 60 + diagonal, sheet + radius - diagonal)) << "the bend zone";
    EXPECT_TRUE(drawn_at(*view, side, 50, 60 + mid, sheet + radius + flat2_length / 2.0)) << "the second flat";
    EXPECT_TRUE(drawn_at(*view, side, 50, 60 + mid, sheet + radius + flat2_length - 1.0)) << "the second flat's top";
    EXPECT_FALSE(drawn_at(*view, side, 50, 60 + mid, sheet + radius + flat2_length + 3.0));
    EXPECT_TRUE(drawn_at(*view, side, 50, 30, sheet / 2.0)) << "the plate";

    // The handles are shown with "Edit"; the length handle stands on the
    // second flat's far side and points up.
    smpart_manager* root = app.active_document()->root();
    history_manager* history = root->get_HistoryManager();
    ASSERT_NE(history, nullptr);
    const std::string before = model_test::save_text_undated(root);
    const event_qvl* newest = history->get_LastAddedUndoEvent();
    ASSERT_TRUE(flange->on_context_menu_command(nullptr, flange_feature::cmd_edit));
    const flange_feature::Handle& length_handle = flange->get_Handles()[4];
    ASSERT_EQ(length_handle.parameter, flange_outline::flat2_length);
    auto* maker = dynamic_cast<display::FlangeDisplayObjectMaker*>(NeighbourSlot<FlangeDisplayObjects>::installed());
    ASSERT_NE(maker, nullptr);
    EntityDisplayObject* handle = maker->handle_of(flange, 4);
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(handle->get_Visible());
    view->OnZoomExtents();
    test_support::settle_events();

    const vm_vec3 on_handle = handle->get_DragOrigin() + handle->get_DragDirection() * 0.5;
    const vm_view_point at = view->gl_widget()->view().project_to_view(on_handle);
    const int x = static_cast<int>(at.x + 0.5);
    const int y = static_cast<int>(at.y + 0.5);
    view->OnMouse(vm_mouse_press, vm_button_left, x, y, view_button_left);
    view->OnMouse(vm_mouse_move, vm_button_none, x, y - 4, view_button_left);
    view->OnMouse(vm_mouse_move, vm_button_none, x, y - 30, view_button_left);
    view->OnMouse(vm_mouse_release, vm_button_left, x, y - 40, 0);
    test_support::settle_events();

    const double dragged = flange->get_DoubleParameter(flange_outline::flat2_length);
    EXPECT_GT(dragged, flat2_length + 1.0) << "the handle was not dragged up";
    EXPECT_NE(history->get_LastAddedUndoEvent(), newest);
    EXPECT_FALSE(model_test::save_text_undated(root) == before);

    ASSERT_TRUE(shell::DocumentCommands(view).on_command(ids::ID_UNDO));
    history->clear_RedoList();
    EXPECT_EQ(flange->get_DoubleParameter(flange_outline::flat2_length), flat2_length);
    EXPECT_EQ(history->get_LastAddedUndoEvent(), newest);
    ASSERT_TRUE(flange->set_ShowDisplayObjects(false) == false);
    EXPECT_TRUE(model_test::save_text_undated(root) == before) << "one undo gives back the text exactly";
    app.ExitInstance();
}

}  // namespace old_flange_gl
