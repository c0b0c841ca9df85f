// A view's window on the screen: it paints what its view asks for and
// nothing more, and shows an animated camera move one step a frame, ending
// on the step where the camera already stands.

#include <gtest/gtest.h>

#include <QApplication>

#include "event_waits.h"
#include "platform/vm/display/display_object.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/frame_signature.h"
#include "qt_test_application.h"

namespace {

// Gives the view something to draw: a square of 10 by 10 units in the plane z = 0. The first
// corner is repeated as the fifth point to close the line.
class square_outline : public vm_display_object {
public:
    void Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext*, IVMDisplayObjectFilter*, IVMDisplayObjectHost*) override
    {
        const vm_vec3 corners[] = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}, {-5, -5, 0}};
        d->Polyline(corners, 5);
    }
};

// Base classes are built before members and destroyed after them, so the application from
// TestApplication exists for the whole life of widget_.
class GlWidgetRedraw : public ::testing::Test, private TestApplication {
protected:
    void SetUp() override
    {
        // Switched on before the window is shown, so that the first frame already has a signature.
        // The setting belongs to the class, not to one widget, which is why TearDown switches it
        // off again.
        vm_gl_widget::keep_frame_signatures(true);
        widget_.view().host().AddDisplayObject(vm_make<square_outline>().get());
        widget_.view().camera().set_PositionTargetUp({0, 0, 50}, {0, 0, 0}, {0, 1, 0});
        widget_.resize(240, 160);
        widget_.show();
        ASSERT_TRUE(test_support::run_events_until([this] { return widget_.view().frames_drawn() > 0; }))
            << "the window never drew";
        if (!widget_.failure().empty())
            GTEST_SKIP() << "no OpenGL here: " << widget_.failure();
        // Lets paints left over from showing the window finish, so that each test starts from a
        // steady frame count.
        test_support::settle_events();
    }
    void TearDown() override { vm_gl_widget::keep_frame_signatures(false); }

    long frames() { return widget_.view().frames_drawn(); }
    // Every event handled, and the ones they post in turn.
    long frames_after_settling()
    {
        test_support::settle_events();
        return frames();
    }

    vm_gl_widget widget_;
};

}  // namespace

TEST_F(GlWidgetRedraw, AShownWindowLeftAloneDrawsNothing)
{
    // The fixture has already settled the window, so any frame counted from here on was caused by
    // the window itself.
    const long before = frames();
    EXPECT_EQ(frames_after_settling(), before) << "a paint asked for another";
    EXPECT_EQ(widget_.view().asks_while_drawing(), 0);
}

TEST_F(GlWidgetRedraw, ManyAsksBeforeThePaintDrawOneFrame)
{
    const long before = frames();
    // Five camera moves and the Invalidate below make six asks with no event handled in between,
    // so they must merge into one paint, with the camera at z = 55.
    for (int i = 1; i <= 5; ++i)
        widget_.view().camera().set_Position({0, 0, 50.0 + i});
    widget_.view().Invalidate();
    EXPECT_EQ(frames_after_settling(), before + 1);
    ASSERT_TRUE(widget_.shown_signature());
    EXPECT_EQ(*widget_.shown_signature(), vm_frame_signature(widget_.view(), widget_.width(), widget_.height()))
        << "the window shows the camera where it stands";
}

TEST_F(GlWidgetRedraw, AnAnimationShowsEachStepOnceAndStopsOnItsEnd)
{
    // A single step is the edge case where the first frame is also the last. The round with six
    // steps starts where the first one ended.
    for (const int steps : {1, 6}) {
        vm_camera_state end = widget_.view().camera().state();
        end.position.x += 20;
        // Position and target move by the same amount, so the camera slides sideways and keeps its
        // direction.
        end.target.x += 20;
        const long before = frames();
        widget_.view().AnimateCamera(end, steps);
        EXPECT_EQ(widget_.view().camera().state(), end) << "the camera is at the end at once, for its callers";
        EXPECT_EQ(widget_.steps_to_show(), static_cast<std::size_t>(steps));
        ASSERT_TRUE(test_support::run_events_until([this] { return widget_.steps_to_show() == 0; }));
        const long drawn = frames_after_settling() - before;
        // Six steps may take 6 or 7 frames: fewer would mean a skipped step, while one extra paint
        // is allowed.
        EXPECT_GE(drawn, steps) << "every step was on the screen";
        EXPECT_LE(drawn, steps + 1);
        EXPECT_EQ(*widget_.shown_signature(), vm_frame_signature(widget_.view(), widget_.width(), widget_.height()))
            << "the last frame shows the end";
        EXPECT_EQ(frames_after_settling(), before + drawn) << "nothing drawn after the last step";
    }
}

TEST_F(GlWidgetRedraw, AHiddenWindowForgetsTheStepsItHadNotShown)
{
    vm_camera_state end = widget_.view().camera().state();
    end.position.y += 10;
    widget_.view().AnimateCamera(end, 8);
    // No events are run between the animation and this call, so steps are still waiting and must
    // be dropped here, not played when the window returns.
    widget_.hide();
    EXPECT_EQ(widget_.steps_to_show(), 0u);
    // The window system exposes a window shown again in its own time: wait
    // for that frame, then it must show where the camera stands, not a step.
    const long before_show = frames();
    // Since the count was taken after hiding, the wait below can end only on a frame drawn from
    // now on.
    widget_.show();
    ASSERT_TRUE(test_support::run_events_until([&] { return frames() > before_show; })) << "never drawn again";
    test_support::settle_events();
    EXPECT_EQ(*widget_.shown_signature(), vm_frame_signature(widget_.view(), widget_.width(), widget_.height()));
    EXPECT_EQ(widget_.steps_to_show(), 0u);
}
