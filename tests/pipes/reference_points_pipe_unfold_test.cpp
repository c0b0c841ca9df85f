// The pipe through reference points unfolded through the headless unfold
// service: a straight tube develops to a band of its neutral circumference.

#include "options/options_holder.h"
#include "pipe_test_document.h"
#include "pipe_unfold_support.h"
#include "pipes/reference_points_pipe_builder.h"
#include "platform/services/neighbour_slot.h"
#include "session/pipe_thickness_of_layers.h"
#include "unfold/engine/opposite_face_thickness.h"
#include "unfold_workflow/unfold_service.h"
#include "unfold_workflow_test_support.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using pipes_test::RecordingPipeDocument;

class ReferencePointsPipeUnfold : public UnfoldWorkflowTest {
protected:
    session::PipeThicknessOfLayers pipe_thickness_;
    ScopedNeighbour<PipeBodyThickness> thickness_scope_{&pipe_thickness_};
};

// Two points 300 apart, D 100 outside, t 2: the wall's neutral radius is
// 48 + K*t/2, so the band is 2*pi*(48 + K) by 300.
TEST_F(ReferencePointsPipeUnfold, AStraightTubeDevelopsToItsNeutralBand)
{
    pipes::ReferencePointRows rows;
    rows.count = 2;
    rows.coordinates[0][1] = 300.0;
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject13(rows, 100, 2, 0));
        BODY* body = document.pipes()[0]->get_Body();
        FACE* outer = pipes_test::face_holding(body, SPAposition(150, 0, 50));
        ASSERT_NE(outer, nullptr);
        unfold_workflow::UnfoldService service;
        const unfold_workflow::FaceAnalysis analysis = service.PickFace(outer);
        ASSERT_TRUE(analysis.analysed) << analysis.message;
        EXPECT_EQ(analysis.thickness, 2.0);
        const unfold_workflow::UnfoldBuildResult built = service.Unfold();
        ASSERT_NE(built.part, nullptr) << built.result.message();
        const double k = percent / 100.0;
        const auto [length, width] = pipes_test::flat_extents(built.part);
        const double band = 2.0 * std::numbers::pi * (48.0 + k);
        EXPECT_NEAR(length, band, 1e-6 * band);
        EXPECT_NEAR(width, 300.0, 1e-6 * 300.0);
    }
}

}  // namespace
