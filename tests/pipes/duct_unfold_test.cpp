// The rounded duct unfolded through the headless unfold service, closed
// round its outline, before and after its model is saved and reopened.

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "model/operations/create_operations.h"
#include "pipe_test_document.h"
#include "pipe_unfold_support.h"
#include "pipes/rectangular_transition_builders.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/neighbour_slot.h"
#include "session/pipe_thickness_of_layers.h"
#include "unfold_workflow/unfold_service.h"
#include "unfold_workflow_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

using pipes::TransitionSplitFlags;
using pipes_test::RecordingPipeDocument;

class DuctUnfold : public UnfoldWorkflowTest {
protected:
    session::PipeThicknessOfLayers pipe_thickness_;
    ScopedNeighbour<PipeBodyThickness> thickness_scope_{&pipe_thickness_};
    RecordingPipeDocument document_;
};

// Picks the duct's outer face on its +x side, unfolds the whole ring and
// measures the new part's flat extents.
std::pair<double, double> unfold_duct(BODY* body)
{
    FACE* outer = pipes_test::face_holding(body, SPAposition(150, 0, 75));
    EXPECT_NE(outer, nullptr);
    if (outer == nullptr)
        return {};
    unfold_workflow::UnfoldService service;
    const unfold_workflow::FaceAnalysis analysis = service.PickFace(outer);
    EXPECT_TRUE(analysis.analysed) << analysis.message;
    // No face of the duct closes on itself: the service walks it round
    // from the picked side, bend by bend, and cuts it where it meets itself.
    EXPECT_EQ(analysis.structure, unfold_workflow::UnfoldStructure::automatic);
    EXPECT_EQ(analysis.thickness, 2.0);
    const unfold_workflow::UnfoldBuildResult built = service.Unfold();
    EXPECT_NE(built.part, nullptr) << built.result.message();
    if (built.part == nullptr)
        return {};
    return pipes_test::flat_extents(built.part);
}

// The duct 300 x 200, corners R 20 outside, t 2: its inside runs 840 along
// the flat sides and four quarter bends of inside radius 18, so it
// develops to 840 + 2*pi*(18 + K*t/2) by the height 150.
TEST_F(DuctUnfold, TheStraightDuctDevelopsToItsNeutralPerimeter)
{
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 200, 20, 0, 0, 150, 2, {}, 0));
        const std::pair<double, double> extents = unfold_duct(document.pipes()[0]->get_Body());
        EXPECT_NEAR(extents.first, 840.0 + 2.0 * std::numbers::pi * (18.0 + percent / 100.0), 0.01);
        EXPECT_NEAR(extents.second, 150.0, 0.01);
    }
}

// With every piece split at its middle the pieces are united without a
// gap, so the walls still develop as one strip round the whole outline:
// the split lines run across the plates and bends and cut nothing off.
TEST_F(DuctUnfold, TheSplitDuctDevelopsToItsNeutralPerimeter)
{
    TransitionSplitFlags all_split;
    all_split.fill(true);
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 200, 20, 0, 0, 150, 2, all_split, 0));
        const std::pair<double, double> extents = unfold_duct(document.pipes()[0]->get_Body());
        EXPECT_NEAR(extents.first, 840.0 + 2.0 * std::numbers::pi * (18.0 + percent / 100.0), 0.01);
        EXPECT_NEAR(extents.second, 150.0, 0.01);
    }
}

// Saved with its model and reopened, the duct develops as it did.
TEST_F(DuctUnfold, TheReopenedDuctDevelopsAsBefore)
{
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObjectRecRec(300, 200, 20, 300, 200, 20, 0, 0, 150, 2, {}, 0));
        pipes::pipe* p = document.pipes()[0];
        smpart_manager* root = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        ENTITY_LIST model;
        model.add(root);
        model.add(p);
        model.add(p->get_Body());
        std::string text;
        ASSERT_TRUE(api_save_entity_list_to_text(model, text).ok());
        root->lose();

        smpart_manager* read = nullptr;
        ENTITY_LIST all;
        const outcome opened = api_open_model_text(text, read, &all);
        ASSERT_TRUE(opened.ok()) << opened.message();
        pipes::pipe* again = nullptr;
        for (ENTITY* e : all)
            if (pipes::is_pipe(e))
                again = static_cast<pipes::pipe*>(e);
        ASSERT_NE(again, nullptr);
        ASSERT_NE(again->get_Body(), nullptr);
        const std::pair<double, double> extents = unfold_duct(again->get_Body());
        EXPECT_NEAR(extents.first, 840.0 + 2.0 * std::numbers::pi * (18.0 + percent / 100.0), 0.01);
        EXPECT_NEAR(extents.second, 150.0, 0.01);
        again->erase();
        read->lose();
    }
}

}  // namespace
