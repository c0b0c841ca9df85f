// Under a real display (xvfb-run): each window keeps its own list of the
// reference dimensions it shows, and the dimension manager's update hands a
// dimension, with its end point's widget, to the windows that list it and
// takes it out of the others; a closed window is no longer counted; a window
// whose list dropped the dimension keeps it out, also when it picks its
// objects anew. A model saved and opened again shows its dimension, widget
// included, in the window that listed it.

#include <gtest/gtest.h>

#include <QMdiSubWindow>

#include <filesystem>

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/entities/reference_dimension_ids.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/operations/reference_dimension_operations.h"
#include "display/reference_dimension_display_object_maker.h"
#include "event_waits.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/vm/view/view.h"
#include "plate_window_gl.h"
#include "shell/view/view_kinds.h"

namespace dimension_views_gl {

using namespace dimensions;

class DimensionViewsGl : public shell_test::PlateWindowGl {
protected:
    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        maker_ = dynamic_cast<display::ReferenceDimensionDisplayObjectMaker*>(&reference_dimension_drawing());
        ASSERT_NE(maker_, nullptr);
    }

    static reference_dimension_manager* manager_of(CPlakenorView& view)
    {
        return dynamic_cast<reference_dimension_manager*>(view.document().root()->get_ReferenceDimensionManager());
    }

    // The horizontal dimension along the plate's front edge, its end
    // points' widgets shown.
    reference_dimension* make_front_edge_dimension()
    {
        if (!create_reference_dimension({0, 0, 2}, {100, 0, 2}, {50, -20, 2}, horizontal_dimension, plane_xy, 0.0,
                                        "<>"))
            return nullptr;
        reference_dimension* made = manager_of(*view_)->get_LastReferenceDimension();
        if (made == nullptr ||
            !api_run([&] { made->set_DisplayConfiguration(made->get_DisplayConfiguration() | 3); }).ok())
            return nullptr;
        made->update_display();
        test_support::settle_events();
        return made;
    }

    // Whether the window's view holds the dimension's own object, and the
    // widget of its end point.
    bool holds(CPlakenorView& window, const ENTITY* drawn_for, int widget = 0) const
    {
        EntityDisplayObject* object =
            widget == 0 ? maker_->object_of(drawn_for) : maker_->widget_of(drawn_for, widget);
        if (object == nullptr)
            return false;
        const auto as_drawn = InterfacePtr<EntityDisplayObject>(object).query<IVMDisplayObject>();
        return window.vis_view().host().HasDisplayObject(as_drawn.get());
    }
    bool holds_dimension_and_widget(CPlakenorView& window, reference_dimension* d) const
    {
        return holds(window, d) && holds(window, d->get_EndPoint(), parameter::snap_point_1);
    }
    bool holds_dimension_or_widget(CPlakenorView& window, reference_dimension* d) const
    {
        return holds(window, d) || holds(window, d->get_EndPoint(), parameter::snap_point_1);
    }

    display::ReferenceDimensionDisplayObjectMaker* maker_ = nullptr;
};

TEST_F(DimensionViewsGl, TheManagersUpdateHandsADimensionToTheWindowsThatListItOnly)
{
    reference_dimension* made = make_front_edge_dimension();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(maker_->widget_of(made->get_EndPoint(), parameter::snap_point_1), nullptr);
    CPlakenorView* second = app_.main_frame()->add_view(view_->shared_document(), shell::view_model);
    ASSERT_NE(second, nullptr);
    test_support::settle_events();
    EXPECT_EQ(reference_dimension_drawing().view_count(), 2);

    // Both windows list the dimension and draw it.
    view_->AddDimension(made);
    second->AddDimension(made);
    view_->UpdateDisplayedObjects();
    second->UpdateDisplayedObjects();
    ASSERT_TRUE(holds_dimension_and_widget(*view_, made));
    ASSERT_TRUE(holds_dimension_and_widget(*second, made));
    EXPECT_TRUE(reference_dimension_drawing().view_lists_dimension(1, made));

    // The second window drops it from its list: the next update takes the
    // dimension and its widget out of that window only.
    second->RemoveDimension(made);
    EXPECT_FALSE(reference_dimension_drawing().view_lists_dimension(1, made));
    ASSERT_TRUE(holds_dimension_and_widget(*second, made)) << "nothing changes before the update";
    manager_of(*view_)->update_views();
    EXPECT_TRUE(holds_dimension_and_widget(*view_, made));
    EXPECT_FALSE(holds_dimension_or_widget(*second, made));

    // Not updated there: a redraw of the dimension, the manager's rebuild or
    // the window's own choice of its objects leave it out.
    made->update_display();
    manager_of(*view_)->rebuild_dimensions();
    second->UpdateDisplayedObjects();
    test_support::settle_events();
    EXPECT_FALSE(holds_dimension_or_widget(*second, made));
    EXPECT_TRUE(holds_dimension_and_widget(*view_, made));

    // Listed again, the update brings it back.
    second->AddDimension(made);
    manager_of(*view_)->update_views();
    EXPECT_TRUE(holds_dimension_and_widget(*second, made));

    // A closed window drops out of the count; the update goes on with the rest.
    auto* frame = qobject_cast<QMdiSubWindow*>(second->parentWidget());
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->close());
    test_support::settle_events();
    ASSERT_EQ(app_.active_document(), &view_->document());
    EXPECT_EQ(reference_dimension_drawing().view_count(), 1);
    EXPECT_FALSE(reference_dimension_drawing().view_lists_dimension(1, made));
    view_->RemoveDimension(made);
    manager_of(*view_)->update_views();
    EXPECT_FALSE(holds_dimension_or_widget(*view_, made));
    view_->AddDimension(made);
    manager_of(*view_)->update_views();
    EXPECT_TRUE(holds_dimension_and_widget(*view_, made));
    app_.ExitInstance();
}

TEST_F(DimensionViewsGl, AReopenedModelShowsItsDimensionWithItsWidgetInTheWindowThatListedIt)
{
    reference_dimension* made = make_front_edge_dimension();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(view_->HasDimension(made)) << "a new dimension joins the active window's list";
    ASSERT_TRUE(holds_dimension_and_widget(*view_, made));
    const std::filesystem::path saved = std::filesystem::current_path() / "dimension_views_reopen.krv";
    ASSERT_TRUE(view_->document().OnSaveDocument(saved));

    CPlakenorView* reopened = app_.OpenDocumentFile(saved);
    ASSERT_NE(reopened, nullptr);
    test_support::settle_events();
    reference_dimension* read = manager_of(*reopened)->get_FirstReferenceDimension();
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read, made);
    EXPECT_TRUE(reopened->HasDimension(read));
    EXPECT_NEAR(std::fabs(read->compute_Value()), 100.0, 1e-9);
    EXPECT_TRUE(holds_dimension_and_widget(*reopened, read));
    EXPECT_EQ(reference_dimension_drawing().view_count(), 1) << "the reopened model's one window";
    manager_of(*reopened)->update_views();
    EXPECT_TRUE(holds_dimension_and_widget(*reopened, read));
    EXPECT_FALSE(holds_dimension_or_widget(*view_, read));
    app_.ExitInstance();
}

}  // namespace dimension_views_gl
