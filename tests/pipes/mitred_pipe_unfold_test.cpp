// The pieces of a segmented elbow unfolded one by one through the headless
// unfold service, with the thickness taken from each piece's pipe.

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "pipe_test_document.h"
#include "pipe_unfold_support.h"
#include "pipes/mitred_pipe_builders.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/neighbour_slot.h"
#include "session/pipe_thickness_of_layers.h"
#include "unfold/engine/opposite_face_thickness.h"
#include "unfold_workflow/unfold_service.h"
#include "unfold_workflow_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using pipes_test::RecordingPipeDocument;

struct FlatMeasure {
    double longer = 0.0;
    double area = 0.0;
};

// The extent of the new part's plates along their longer side, and their
// area.
FlatMeasure measure_flat(const smpart* part)
{
    SPAbox box;
    FlatMeasure m;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            auto* flat = static_cast<flat_object*>(o);
            if (!flat->get_Operation())
                continue;
            box = box | flat->get_OutlineBox();
            if (flat->get_Body2D() != nullptr) {
                double area = 0.0;
                double accuracy = 0.0;
                EXPECT_TRUE(api_ent_area(flat->get_Body2D(), 1e-9, area, accuracy).ok());
                m.area += area;
            }
        }
    }
    m.longer = std::max(box.high().x() - box.low().x(), box.high().y() - box.low().y());
    return m;
}

class MitredPipeUnfold : public UnfoldWorkflowTest {
protected:
    session::PipeThicknessOfLayers pipe_thickness_;
    ScopedNeighbour<PipeBodyThickness> thickness_scope_{&pipe_thickness_};
};

// Every piece of the default elbow (D 200 outside, t 2, R 300, 90 degrees
// in five pieces) develops to a band as wide as its neutral circumference
// 2 pi (98 + K t / 2) and as long, on average, as its axis: the mitre cuts
// pass through the axis, so the band's area is its width times the axis
// length (R tan 11.25 for the end pieces, twice that for the inner ones).
TEST_F(MitredPipeUnfold, EveryElbowPieceDevelopsToItsBand)
{
    const double half_step = 11.25 * std::numbers::pi / 180.0;
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject07(200, 0, 0, 300, 90, 5, 2, {false, false, true, false}, 0));
        const std::vector<pipes::pipe*> made = document.pipes();
        ASSERT_EQ(made.size(), 5u);
        const double k = percent / 100.0;
        const double width = 2.0 * std::numbers::pi * (98.0 + k);
        // Pieces in build order: bottom, top, then the inner ones upwards;
        // each probed on its outer wall a quarter turn from its seams.
        const int piece_of[] = {0, 4, 1, 2, 3};
        for (std::size_t n = 0; n < made.size(); ++n) {
            const int i = piece_of[n];
            SCOPED_TRACE(i);
            const double mid_angle = i == 0   ? half_step / 2.0
                                     : i == 4 ? 90.0 * std::numbers::pi / 180.0 - half_step / 2.0
                                              : 2.0 * i * half_step;
            const double axis_length = (i == 0 || i == 4 ? 1.0 : 2.0) * 300.0 * std::tan(half_step);
            // The chord of an inner piece lies R from the bend axis at its
            // middle; an end piece's axis is R from it all along.
            const SPAposition middle(300.0 * std::cos(mid_angle), 0.0, 300.0 * std::sin(mid_angle));
            const SPAposition on_wall = i == 0   ? SPAposition(300.0, 100.0, axis_length / 2.0)
                                        : i == 4 ? SPAposition(axis_length / 2.0, 100.0, 300.0)
                                                 : middle + SPAvector(0.0, 100.0, 0.0);
            FACE* outer = pipes_test::face_holding(made[n]->get_Body(), on_wall);
            ASSERT_NE(outer, nullptr);
            unfold_workflow::UnfoldService service;
            const unfold_workflow::FaceAnalysis analysis = service.PickFace(outer);
            ASSERT_TRUE(analysis.analysed) << analysis.message;
            EXPECT_EQ(analysis.thickness, 2.0);
            const unfold_workflow::UnfoldBuildResult built = service.Unfold();
            ASSERT_NE(built.part, nullptr) << built.result.message();
            const FlatMeasure flat = measure_flat(built.part);
            EXPECT_NEAR(flat.longer, width, 0.01);
            EXPECT_NEAR(flat.area, width * axis_length, 1e-4 * width * axis_length);
        }
    }
}

}  // namespace
