// A view asks its window for a paint when what it shows changes, once per
// change and never for what changes nothing; a frame never asks for the
// next; and the frame signature tells two pictures apart.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vm/display/display_object.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/props/props.h"
#include "platform/vm/view/frame_signature.h"
#include "platform/vm/view/view.h"

namespace {

// One line from a to b; with redisplay_from_draw, its Draw asks to be drawn
// again, as a display object that redisplays from its own Draw would.
class drawn_line : public vm_display_object {
public:
    drawn_line(vm_vec3 a, vm_vec3 b, bool redisplay_from_draw = false)
        : a_(a), b_(b), redisplay_from_draw_(redisplay_from_draw)
    {}
    void Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext*, IVMDisplayObjectFilter*, IVMDisplayObjectHost*) override
    {
        d->Line(a_, b_);
        // Runs while the view is still inside its frame, which is the moment
        // AFrameNeverAsksForTheNext puts to the test.
        if (redisplay_from_draw_)
            Redisplay();
    }
    // Changes the end points and tells nobody; a caller that wants a repaint has to call Redisplay
    // afterwards.
    void move_to(vm_vec3 a, vm_vec3 b)
    {
        a_ = a;
        b_ = b;
    }

private:
    vm_vec3 a_, b_;
    bool redisplay_from_draw_;
};

// A view of 200 by 100 pixels holding one line, drawn once, that counts the
// paints it asks of its window.
struct CountedView {
    InterfacePtr<vm_view> view = vm_make<vm_view>();
    InterfacePtr<drawn_line> held = vm_make<drawn_line>(vm_vec3{-1, 0, 0}, vm_vec3{1, 0, 0});
    // Made here but not added to the view, so tests can use it both as a new object and as one the
    // view does not hold.
    InterfacePtr<drawn_line> other = vm_make<drawn_line>(vm_vec3{0, -1, 0}, vm_vec3{0, 1, 0});
    int asked = 0;

    CountedView()
    {
        view->set_Size(200, 100);
        view->camera().set_PositionTargetUp({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
        view->host().AddDisplayObject(held.get());
        // The hook is set after the set-up calls, so those are not counted. It captures this, so a
        // CountedView must not be copied or moved, and its view must not be used after it is gone.
        view->set_invalidate_hook([this] { ++asked; });
        // Drawing one frame settles the repaint the set-up left pending, so each test starts with
        // needs_redraw() false.
        draw();
    }
    void draw()
    {
        vm_draw_recorder recorder(view->camera(), 200, 100);
        view->Render(recorder);
    }
};

}  // namespace

TEST(ViewRedraw, AsksForOnePaintForEachChangeOfWhatItShowsAndNoneForTheRest)
{
    struct Case {
        const char* change;
        std::function<void(CountedView&)> make;
        // Also decides the pending flag: with 0 the view must not need a redraw afterwards, with 1
        // it must.
        int asks;
    };
    // Each case is a change measured against the state the CountedView constructor leaves: 200 by
    // 100 pixels, eye at (0, 0, 10), target at the origin, and one held line.
    const std::vector<Case> cases = {
        {"the size it has", [](CountedView& v) { v.view->set_Size(200, 100); }, 0},
        {"a new size", [](CountedView& v) { v.view->set_Size(201, 100); }, 1},
        {"the eye put where it is",
         [](CountedView& v) {
             v.view->camera().set_Position({0, 0, 10});
         },
         0},
        {"the eye moved",
         [](CountedView& v) {
             v.view->camera().set_Position({0, 1, 10});
         },
         1},
        {"eye, target and up in one step",
         [](CountedView& v) {
             // Eye and target both move by 5 in x, but they arrive in one call and so may ask for
             // one paint only.
             v.view->camera().set_PositionTargetUp({5, 0, 10}, {5, 0, 0}, {0, 1, 0});
         },
         1},
        {"a zoom", [](CountedView& v) { v.view->camera().Zoom(2); }, 1},
        {"a zoom by nothing", [](CountedView& v) { v.view->camera().Zoom(-1); }, 0},
        {"perspective on", [](CountedView& v) { v.view->camera().set_Perspective(true); }, 1},
        {"a fit to a box",
         [](CountedView& v) {
             v.view->FitToBox(vm_box{{0, 0, 0}, {5, 5, 5}});
         },
         1},
        {"a pick and a projection (the clip range only)",
         [](CountedView& v) {
             (void)v.view->GetPickRay(10, 10);
             (void)v.view->project_to_view({1, 1, 0});
             (void)v.view->Pick(100, 50, 5, vm_pick_filter{});
             v.view->update_clip_range();
         },
         0},
        {"an object added", [](CountedView& v) { v.view->host().AddDisplayObject(v.other.get()); }, 1},
        {"the held object added again", [](CountedView& v) { v.view->host().AddDisplayObject(v.held.get()); }, 0},
        {"the held object removed", [](CountedView& v) { v.view->host().RemoveDisplayObject(v.held.get()); }, 1},
        {"an object it does not hold removed",
         [](CountedView& v) { v.view->host().RemoveDisplayObject(v.other.get()); }, 0},
        {"every object removed", [](CountedView& v) { v.view->host().RemoveAllDisplayObjects(); }, 1},
        {"the held object redisplays", [](CountedView& v) { v.held->Redisplay(); }, 1},
        {"an object it does not hold redisplays", [](CountedView& v) { v.other->Redisplay(); }, 0},
        {"a frame drawn", [](CountedView& v) { v.draw(); }, 0},
    };
    for (const Case& c : cases) {
        // A fresh view for each case keeps one change from leaving a pending redraw or a moved
        // camera to the next.
        CountedView v;
        // Stops the test at once, since the counts below mean nothing if a redraw is already
        // pending.
        ASSERT_FALSE(v.view->needs_redraw()) << c.change;
        v.asked = 0;
        c.make(v);
        EXPECT_EQ(v.asked, c.asks) << c.change;
        EXPECT_EQ(v.view->needs_redraw(), c.asks > 0) << c.change;
        // A change only marks the view and asks the window; the painting itself has to wait for a
        // later call.
        EXPECT_EQ(v.view->redraw_count(), 0) << c.change << ": nothing is drawn at once";
    }
}

TEST(ViewRedraw, AFrameNeverAsksForTheNext)
{
    CountedView v;
    auto looping = vm_make<drawn_line>(vm_vec3{0, 0, 0}, vm_vec3{1, 1, 0}, true);
    v.view->host().AddDisplayObject(looping.get());
    // Adding the object has just asked for a paint, which is not what this test counts.
    v.asked = 0;
    int painted_at_once = 0;
    v.view->set_redraw_hook([&] { ++painted_at_once; });
    // The constructor has already drawn a frame, so the frames below are counted as a difference
    // from here.
    const long frames = v.view->frames_drawn();
    for (int i = 0; i < 3; ++i)
        v.draw();
    EXPECT_EQ(v.view->frames_drawn() - frames, 3);
    EXPECT_EQ(v.asked, 0) << "the redisplay from Draw asks the window for nothing";
    EXPECT_EQ(painted_at_once, 0);
    // A request made inside a frame must not stay pending either, or a window that paints whenever
    // the flag is set would never come to rest.
    EXPECT_FALSE(v.view->needs_redraw());
    // Refused and counted: each frame draws the object for its clip range too.
    EXPECT_GE(v.view->asks_while_drawing(), 3);
    // Outside a frame the same object is heard again.
    looping->Redisplay();
    EXPECT_EQ(v.asked, 1);
}

// A view closed before what it showed: its camera and its display objects
// (a model's, kept by the document) change on without reaching it.
TEST(ViewRedraw, WhatOutlivesItsViewTellsNobody)
{
    InterfacePtr<IVMCamera> camera;
    InterfacePtr<drawn_line> shown;
    {
        // The view's owner ends with this block, while the two pointers outside keep the camera
        // and the line alive. The view itself is not kept, because its hook points into v.
        CountedView v;
        camera = v.view->get_Camera();
        shown = v.held;
    }
    // Little is compared from here on: what matters is that these calls return normally with the
    // view gone. The new position must still be stored, so the camera works on without its view.
    camera->set_Position({3, 2, 1});
    EXPECT_EQ(camera->get_Position(), (vm_vec3{3, 2, 1}));
    shown->move_to({0, 0, 0}, {2, 0, 0});
    shown->Redisplay();
    shown->UpdateDisplayObject();
}

TEST(ViewRedraw, AQuietExchangeOfTheCameraStateAsksNothingAndGivesTheOldBack)
{
    CountedView v;
    v.asked = 0;
    // A copy of the current state with only the eye changed, so target, up and the rest stay as
    // they were.
    vm_camera_state step = v.view->camera().state();
    step.position = {1, 1, 10};
    // The exchange returns the state it replaces: the eye goes from (0, 0, 10) to (1, 1, 10) and
    // end keeps the former. Handing end back below must return step and restore the start, with no
    // paint asked in either direction.
    const vm_camera_state end = v.view->camera().exchange_state_quietly(step);
    EXPECT_EQ(v.view->camera().get_Position(), (vm_vec3{1, 1, 10}));
    EXPECT_EQ(v.view->camera().exchange_state_quietly(end), step);
    EXPECT_EQ(v.view->camera().state(), end);
    EXPECT_EQ(v.asked, 0);
}

TEST(FrameSignature, TellsTwoPicturesApartAndCountsNoFrame)
{
    CountedView v;
    const long frames = v.view->frames_drawn();
    const std::uint64_t first = vm_frame_signature(*v.view, 200, 100);
    EXPECT_EQ(vm_frame_signature(*v.view, 200, 100), first) << "the same picture, the same number";
    // Working out a signature goes over the picture without counting as a frame, so frames_drawn()
    // must not move.
    EXPECT_EQ(v.view->frames_drawn(), frames);

    struct Change {
        const char* what;
        std::function<void(CountedView&)> make;
    };
    const std::vector<Change> changes = {
        {"the line moved",
         [](CountedView& c) {
             // No Redisplay follows, so the signature must come from what the line draws now and
             // not from a notice of change.
             c.held->move_to({-1, 0.5, 0}, {1, 0.5, 0});
         }},
        {"the line's colour",
         [](CountedView& c) {
             auto red = vm_make<vm_material_props>();
             red->set_BaseColor({1, 0, 0});
             c.held->PushMaterialProps(red.get());
         }},
        {"the camera turned",
         [](CountedView& c) {
             // Up turns from y to x, so the line along x, horizontal before, now stands upright in
             // the picture.
             c.view->camera().set_UpVector({1, 0, 0});
         }},
        {"the background",
         [](CountedView& c) {
             c.view->RenderingSettings().background = {0, 0, 0};
         }},
        {"another object", [](CountedView& c) { c.view->host().AddDisplayObject(c.other.get()); }},
    };
    for (const Change& change : changes) {
        // Starts from the same set-up that gave first, so the one change applied is all that can
        // set the two numbers apart.
        CountedView changed;
        change.make(changed);
        EXPECT_NE(vm_frame_signature(*changed.view, 200, 100), first) << change.what;
    }
}
