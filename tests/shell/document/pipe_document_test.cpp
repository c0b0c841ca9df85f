// A pipe built in a 3D window: it joins the window's document, the window
// turns to ISO Right, the document saves and reopens with it, and the SAT
// export of the window carries it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "exchange/export/sat_export.h"
#include "exchange/export/view_bodies.h"
#include "pipes/pipe_entities.h"
#include "pipes/round_pipe_builders.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/view/view.h"
#include "session/feature_kinds_of_layers.h"
#include "shell/output/view_export_source.h"
#include "shell/view/pipe_document_of_windows.h"
#include "unique_temp_folder.h"
#include "view_window_fixture.h"

namespace {

const pipes::RoundSplitFlags pipe_document_seam_at_180{false, false, true, false};

double pipe_document_body_volume(BODY* body)
{
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(body, volume).ok());
    return volume;
}

// Runs the pipe builders against the fixture's window and document. The builders take no document
// argument; they find it through the neighbour installed here, which asks for the active view.
class PipeDocument : public shell_view_test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The view is looked up at each call, not stored once, and is set only after the base
        // SetUp has run.
        pipe_document_.active_view = [this] { return view.data(); };
        // Clearing the folder first means that a pipe.sat or pipe.krv found later was written by
        // this test.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        std::filesystem::remove_all(folder_);
    }

    shell::PipeDocumentOfWindows pipe_document_;
    // Must stay declared after pipe_document_: members are destroyed in reverse order, so the
    // scope holding its address goes first.
    ScopedNeighbour<pipes::PipeDocumentNeighbour> pipe_document_scope_{&pipe_document_};
    session::LayerFeatureKinds kinds_;
    ScopedNeighbour<FeatureKindsNeighbour> kinds_scope_{&kinds_};
    std::filesystem::path folder_ = unique_temp_folder("korvane_pipe_document_test");
};

TEST_F(PipeDocument, TheDefaultSlantCutPipeIsSavedReopenedAndExported)
{
    ASSERT_TRUE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 15, 15, 0, 2, pipe_document_seam_at_180, 0));
    const std::vector<BODY*> bodies = document->GetPipeBodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(document->GetImportedModelBodies().empty());
    EXPECT_TRUE(document->is_modified());
    const double volume = pipe_document_body_volume(bodies[0]);
    // A slanted end adds on one side of the axis what it takes off on the other, so the volume is
    // that of a square-cut pipe: ring area times axis length. Diameter 400 and thickness 2 give
    // radii 200 and 198, so pi * 796 * 400, about 1000283.
    EXPECT_NEAR(volume, std::numbers::pi * (200.0 * 200.0 - 198.0 * 198.0) * 400.0, 1e-4 * volume);

    // ISO Right: the eye looks from (1, -1, 1) at the target.
    vm_camera& camera = view->vis_view().camera();
    const vm_vec3 eye = camera.get_Position() - camera.get_Target();
    EXPECT_NEAR(eye.x, -eye.y, 1e-6 * std::abs(eye.x));
    EXPECT_NEAR(eye.x, eye.z, 1e-6 * std::abs(eye.x));
    // The two checks above also hold for the opposite direction (-1, 1, -1); the sign of x rules
    // that out.
    EXPECT_GT(eye.x, 0.0);

    // The SAT export of the window holds the pipe body and reads back with
    // its volume.
    shell::ViewExportSource source(*view);
    const std::vector<BODY*> shown = source.shown_pipe_bodies();
    ASSERT_EQ(shown.size(), 1u);
    exchange::ViewBodiesSettings settings;
    settings.three_d_view = true;
    exchange::ViewBodies gathered;
    std::string why;
    ASSERT_TRUE(exchange::gather_view_bodies({}, settings, gathered, why,
                                             exchange::ViewModels{source.shown_imported_entities(), shown}))
        << why;
    const std::filesystem::path sat = folder_ / "pipe.sat";
    const outcome written = exchange::api_qvl_export_sat(gathered.export_list(), sat, "14.0");
    ASSERT_TRUE(written.ok()) << written.message();
    ENTITY_LIST read;
    const outcome restored = api_restore_entity_list(sat.string(), read);
    ASSERT_TRUE(restored.ok()) << restored.message();
    double read_volume = 0.0;
    // The list holds entities of any kind, so the cast picks out the bodies. Their volumes are
    // summed, so a lost or doubled body shows up as a wrong total.
    for (ENTITY* e : read)
        if (auto* body = dynamic_cast<BODY*>(e))
            read_volume += pipe_document_body_volume(body);
    EXPECT_NEAR(read_volume, volume, 1e-6 * volume);
    // The restored entities were not put into the document, so the test disposes of them itself,
    // once their volume has been taken.
    for (ENTITY* e : read)
        e->lose();

    const std::filesystem::path saved = folder_ / "pipe.krv";
    ASSERT_TRUE(document->OnSaveDocument(saved));
    // A second document reads the file while the first is still open, so its pipe can only come
    // from what was saved.
    auto reopened = std::make_shared<CPlakenorDoc>();
    ASSERT_TRUE(reopened->OnOpenDocument(saved));
    const std::vector<BODY*> again = reopened->GetPipeBodies();
    ASSERT_EQ(again.size(), 1u);
    // Going from the body back to its pipe shows that the parameters were saved too, not just the
    // geometry.
    const pipes::pipe* owner = pipes::pipe_of_body(again[0]);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->get_Thickness(), 2.0);
    EXPECT_NEAR(pipe_document_body_volume(again[0]), volume, 1e-9 * volume);
}

// A build in the flat-pattern window is refused and leaves the document as
// it was.
TEST_F(PipeDocument, NoPipeIsBuiltWhileTheWindowShowsTheFlatPattern)
{
    // Has to come before the build, which is refused because of what the window shows at that
    // moment.
    view->SetDisplayType(shell::view_flat_pattern);
    EXPECT_FALSE(pipes::CreatePipeObject02(400, 200, 0, 0, 300, 0, 2, pipe_document_seam_at_180, 0));
    EXPECT_TRUE(document->GetPipeBodies().empty());
    // An empty body list alone would also fit a pipe added and taken out again; the unset modified
    // flag speaks against that.
    EXPECT_FALSE(document->is_modified());
}

}  // namespace
