// What the reference dimension tool changes in the views for its life and
// gives back: the views' render state, the features' display objects, and
// the one view its previews are drawn in when a document has two.

#include "reference_dimension_tool_fixture.h"

#include "display/display_seams.h"
#include "display/plane_display_object.h"
#include "display/reference_dimension_display_object.h"
#include "model/design/feature.h"
#include "model/part/smpart.h"
#include "platform/services/application_globals.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/draw/recorder.h"

namespace {

using namespace reference_dimension_testing;
using namespace dimensions;

TEST_F(ReferenceDimensionTool, TheViewsDrawToTheScreenWhileTheToolIsActiveAndGetTheirStateBack)
{
    make_plate();
    // The state a print preview left, and the plain one.
    for (const int before : {5, 0}) {
        services::set_print_mode(before);
        start(horizontal_dimension);
        EXPECT_EQ(services::get_print_mode(), 3) << before;
        harness.tools().ActivateTool(tool_none, true);
        EXPECT_EQ(services::get_print_mode(), before);
    }
}

std::vector<feature*> features_of(smpart_manager* root)
{
    std::vector<feature*> found;
    for (smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            found.push_back(f);
    return found;
}

TEST_F(ReferenceDimensionTool, TheFeaturesDisplayObjectsAreOffWhileTheToolIsActiveAndTheShownOnesComeBack)
{
    make_plate();
    const std::vector<feature*> features = features_of(harness.root());
    ASSERT_GE(features.size(), 2u);
    // The user shows the first feature's widgets and not the others'.
    for (feature* f : features)
        (void)f->set_ShowDisplayObjects(f == features.front());
    start(horizontal_dimension);
    for (feature* f : features)
        EXPECT_FALSE(f->get_ShowDisplayObjects());
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_TRUE(features.front()->get_ShowDisplayObjects());
    for (std::size_t i = 1; i < features.size(); ++i)
        EXPECT_FALSE(features[i]->get_ShowDisplayObjects()) << i;
}

TEST_F(ReferenceDimensionTool, TheFeatureShownForADimensionToDriveGoesDarkWhenTheToolEnds)
{
    make_plate();
    const std::vector<feature*> features = features_of(harness.root());
    for (feature* f : features)
        (void)f->set_ShowDisplayObjects(false);
    start(horizontal_dimension);
    dialogs.dialog->drive = true;
    harness.click(at(50, 25));
    ASSERT_EQ(prompt(), "Select sketch dimension");
    const auto shown = [&] {
        return std::count_if(features.begin(), features.end(), [](feature* f) { return f->get_ShowDisplayObjects(); });
    };
    // The sketch and its sketch plane, whose lines carry the sketch's
    // dimensions.
    EXPECT_EQ(shown(), 2);
    harness.tools().ActivateTool(tool_none, true);
    EXPECT_EQ(shown(), 0);
}

// The document's list as the windows of a model show it: whatever joins it
// is drawn by every window of the document.
class DocumentList : public vm_display_list {
public:
    std::vector<vm_display_list*> windows;
    bool AddDisplayObject(IVMDisplayObject* object) override
    {
        const bool added = vm_display_list::AddDisplayObject(object);
        for (vm_display_list* window : windows)
            if (added)
                window->AddDisplayObject(object);
        return added;
    }
    bool RemoveDisplayObject(IVMDisplayObject* object) override
    {
        const bool removed = vm_display_list::RemoveDisplayObject(object);
        for (vm_display_list* window : windows)
            if (removed)
                window->RemoveDisplayObject(object);
        return removed;
    }
};

struct OneDocument : display::DocumentLists {
    IVMDisplayObjectHost* list = nullptr;
    IVMDisplayObjectHost* display_list_of(ENTITY*) override { return list; }
};

bool draws(tool_harness::HarnessView& window, IVMDisplayObject* object)
{
    vm_view& view = window.view();
    vm_draw_recorder recorder(view.camera(), view.get_Width(), view.get_Height());
    view.Render(recorder);
    const std::vector<IVMDisplayObject*> drawn = recorder.drawn_objects();
    return std::find(drawn.begin(), drawn.end(), object) != drawn.end();
}

TEST_F(ReferenceDimensionTool, ThePreviewsAreDrawnInTheActiveViewOnlyAndFollowItAtTheNextClick)
{
    make_plate();
    // A second window on the same document, looking as the first does.
    tool_harness::HarnessView second(display_model, 1000, 1000);
    vm_camera& camera = second.view().camera();
    camera.set_Perspective(false);
    camera.set_PositionTargetUp({50, 50, 1000}, {50, 50, 0}, {0, 1, 0});
    camera.set_Field(200, 200);
    camera.set_clip_range(1, 5000);
    const InterfacePtr<DocumentList> document(vm_make<DocumentList>().get());
    document->windows = {&harness.window().view().host(), &second.view().host()};
    OneDocument lists;
    lists.list = document.get();
    ScopedNeighbour<display::DocumentLists> installed{&lists};

    start(horizontal_dimension);
    const InterfacePtr<IVMDisplayObject> plane = InterfacePtr<IQVLPlaneDisplayObject>(tool->plane_preview()).query<IVMDisplayObject>();
    const InterfacePtr<IVMDisplayObject> dimension = InterfacePtr<IQVLReferenceDimension>(tool->dimension_preview()).query<IVMDisplayObject>();
    ASSERT_TRUE(tool->is_plane_preview_shown());
    EXPECT_EQ(tool->attached_view(), harness.window().visualization_view());
    EXPECT_TRUE(draws(harness.window(), plane.get()));
    EXPECT_FALSE(draws(second, plane.get()));
    for (IVMDisplayObject* object : {plane.get(), dimension.get(), tool->Drawing()})
        EXPECT_FALSE(second.view().host().HasDisplayObject(object));

    // The user clicks in the second window: everything moves there.
    harness.tools().set_View(&second);
    harness.click(harness.pixel_of(-50, -50));
    EXPECT_EQ(tool->attached_view(), second.visualization_view());
    EXPECT_TRUE(draws(second, plane.get()));
    EXPECT_FALSE(draws(harness.window(), plane.get()));
    for (IVMDisplayObject* object : {plane.get(), dimension.get(), tool->Drawing()}) {
        EXPECT_TRUE(second.view().host().HasDisplayObject(object));
        EXPECT_FALSE(harness.window().view().host().HasDisplayObject(object));
    }

    // A window that rebuilt its list gets them back at the next move.
    second.view().host().RemoveAllDisplayObjects();
    harness.move(harness.pixel_of(-40, -40));
    EXPECT_TRUE(second.view().host().HasDisplayObject(plane.get()));

    harness.tools().ActivateTool(tool_none, true);
    EXPECT_EQ(tool->attached_view(), nullptr);
    for (IVMDisplayObject* object : {plane.get(), dimension.get(), tool->Drawing()}) {
        EXPECT_FALSE(second.view().host().HasDisplayObject(object));
        EXPECT_FALSE(document->HasDisplayObject(object));
    }
    harness.tools().set_View(&harness.window());
}

}  // namespace
