// Pipes unfolded through the headless unfold service, with the thickness
// taken from the pipe rather than searched for.

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "platform/kernel/ops/body_ops.h"
#include "pipe_test_document.h"
#include "pipe_unfold_support.h"
#include "pipes/branched_pipe_builders.h"
#include "pipes/round_pipe_builders.h"
#include "platform/kernel/geometry/curve.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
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

const pipes::RoundSplitFlags pipe_unfold_seam_at_180{false, false, true, false};

class PipeUnfold : public UnfoldWorkflowTest {
protected:
    session::PipeThicknessOfLayers pipe_thickness_;
    ScopedNeighbour<PipeBodyThickness> thickness_scope_{&pipe_thickness_};
    RecordingPipeDocument document_;
};

// A pipe body's face gives its pipe's thickness with no candidate at all,
// and the unfold pages see it as a pipe body; other bodies' faces do not.
TEST_F(PipeUnfold, APipeFaceTakesItsPipesThicknessWithoutASearch)
{
    ASSERT_TRUE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 15, 15, 0, 2, pipe_unfold_seam_at_180, 0));
    BODY* body = document_.pipes()[0]->get_Body();
    FACE* outer = pipes_test::face_holding(body, SPAposition(200, 0, 300));
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(is_pipe_body_face(outer));
    double thickness = 0.0;
    EXPECT_TRUE(find_opposite_face_thickness(outer, ENTITY_LIST(), thickness));
    EXPECT_EQ(thickness, 2.0);
    EXPECT_FALSE(is_pipe_body_face(nullptr));
}

// No05 develops to the neutral circumference 2*pi*(198 + K*t/2) for t = 2.
TEST_F(PipeUnfold, TheSlantCutPipeDevelopsToItsNeutralCircumference)
{
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject05(400, 400, 0, 0, 400, 15, 15, 0, 2, pipe_unfold_seam_at_180, 0));
        BODY* body = document.pipes()[0]->get_Body();
        FACE* outer = pipes_test::face_holding(body, SPAposition(200, 0, 300));
        ASSERT_NE(outer, nullptr);
        unfold_workflow::UnfoldService service;
        const unfold_workflow::FaceAnalysis analysis = service.PickFace(outer);
        ASSERT_TRUE(analysis.analysed) << analysis.message;
        EXPECT_EQ(analysis.thickness, 2.0);
        const unfold_workflow::UnfoldBuildResult built = service.Unfold();
        ASSERT_NE(built.part, nullptr) << built.result.message();
        const double k = percent / 100.0;
        EXPECT_NEAR(pipes_test::flat_extents(built.part).first, 2.0 * std::numbers::pi * (198.0 + k), 0.01);
    }
}

// The elliptic tube of D 300, ratio 0.5 and wall 2 grown inward develops to
// its neutral perimeter P - 2*pi*(t - K*t/2): the neutral section is the
// outer ellipse offset inward by t - K*t/2, and P = 4a E(e) is the outer
// ellipse's perimeter (a = 150, e^2 = 1 - 0.5^2). Its faces are splines,
// laid flat as a strip of planar pieces all round the tube, each a chord
// short of its arc.
TEST_F(PipeUnfold, TheEllipticTubeDevelopsToItsNeutralPerimeter)
{
    const double a = 150.0;
    const double ratio = 0.5;
    const double perimeter = 4.0 * a * std::comp_ellint_2(std::sqrt(1.0 - ratio * ratio));
    EXPECT_NEAR(perimeter, 726.63362, 1e-5);  // as a fine sum along the ellipse gives it
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        RecordingPipeDocument document;
        ASSERT_TRUE(
            pipes::CreatePipeObject05Elliptic(2.0 * a, ratio, 0, 0, 300, 0, 0, 0, 2, pipe_unfold_seam_at_180, 0));
        BODY* body = document.pipes()[0]->get_Body();
        FACE* outer = pipes_test::face_holding(body, SPAposition(a, 0, 150));
        ASSERT_NE(outer, nullptr);
        unfold_workflow::UnfoldService service;
        const unfold_workflow::FaceAnalysis analysis = service.PickFace(outer);
        ASSERT_TRUE(analysis.analysed) << analysis.message;
        EXPECT_EQ(analysis.thickness, 2.0);
        const unfold_workflow::UnfoldBuildResult built = service.Unfold();
        ASSERT_NE(built.part, nullptr) << built.result.message();
        const double k = percent / 100.0;
        const double t = analysis.thickness;
        EXPECT_NEAR(pipes_test::flat_extents(built.part).first, perimeter - 2.0 * std::numbers::pi * (t - k * t / 2.0), 0.01);
    }
}

// The right No02 develops to an annular sector of angle 2*pi*sin(alpha)
// whose rim radii are the slant distances of the neutral surface from the
// apex: (R - (t - K*t/2)*cos(alpha)) / sin(alpha) for the outer radii R.
TEST_F(PipeUnfold, TheRightConeDevelopsToItsNeutralSector)
{
    const double t = 2.0;
    const double slant = std::hypot(300.0, 100.0);
    const double sin_alpha = 100.0 / slant;
    const double cos_alpha = 300.0 / slant;
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject02(400, 200, 0, 0, 300, 0, t, pipe_unfold_seam_at_180, 0));
        BODY* body = document.pipes()[0]->get_Body();
        FACE* outer = pipes_test::face_holding(body, SPAposition(150, 0, 150));
        ASSERT_NE(outer, nullptr);
        unfold_workflow::UnfoldService service;
        const unfold_workflow::FaceAnalysis analysis = service.PickFace(outer);
        ASSERT_TRUE(analysis.analysed) << analysis.message;
        EXPECT_NEAR(analysis.thickness, t, 1e-9);
        const unfold_workflow::UnfoldBuildResult built = service.Unfold();
        ASSERT_NE(built.part, nullptr) << built.result.message();
        const double k = percent / 100.0;
        std::vector<double> radii;
        std::vector<double> spans;
        for (feature* f = built.part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
            ENTITY_LIST objects;
            f->get_Objects(objects);
            for (ENTITY* o : objects) {
                auto* flat = static_cast<flat_object*>(o);
                if (!flat->get_Operation() || flat->get_Body2D() == nullptr)
                    continue;
                ENTITY_LIST edges;
                ASSERT_TRUE(api_get_edges(flat->get_Body2D(), edges).ok());
                for (ENTITY* e : edges) {
                    auto* edge = static_cast<EDGE*>(e);
                    if (edge->geometry() == nullptr || edge->geometry()->equation().type() != ellipse_type)
                        continue;
                    const auto& arc = static_cast<const ellipse&>(edge->geometry()->equation());
                    radii.push_back(arc.major_radius());
                    spans.push_back(std::abs(edge->param_range().length()));
                }
            }
        }
        ASSERT_EQ(radii.size(), 2u);
        std::sort(radii.begin(), radii.end());
        const double shift = (t - k * t / 2.0) * cos_alpha;
        EXPECT_NEAR(radii[0], (100.0 - shift) / sin_alpha, 0.01);
        EXPECT_NEAR(radii[1], (200.0 - shift) / sin_alpha, 0.01);
        for (double span : spans)
            EXPECT_NEAR(span, 2.0 * std::numbers::pi * sin_alpha, 1e-5);
    }
}

// The area a loop of flat edges encloses: half the integral of x dy - y dx
// round it, each edge sampled finely along its own direction (the loop's
// edges run head to tail).
double loop_area(const ENTITY_LIST& loop)
{
    double twice = 0.0;
    for (ENTITY* e : loop) {
        auto* edge = static_cast<EDGE*>(e);
        const SPAinterval range = edge->param_range();
        const int samples = 2000;
        SPAposition previous = edge->eval_position(range.start_pt());
        for (int i = 1; i <= samples; ++i) {
            const SPAposition next = edge->eval_position(range.start_pt() + range.length() * i / samples);
            twice += previous.x() * next.y() - next.x() * previous.y();
            previous = next;
        }
    }
    return std::abs(twice) / 2.0;
}

// The length of a loop of flat edges, sampled like loop_area.
double loop_length(const ENTITY_LIST& loop)
{
    double length = 0.0;
    for (ENTITY* e : loop) {
        auto* edge = static_cast<EDGE*>(e);
        const SPAinterval range = edge->param_range();
        const int samples = 2000;
        SPAposition previous = edge->eval_position(range.start_pt());
        for (int i = 1; i <= samples; ++i) {
            const SPAposition next = edge->eval_position(range.start_pt() + range.length() * i / samples);
            length += distance_to_point(previous, next);
            previous = next;
        }
    }
    return length;
}

// The main of the square tee (R 125, r 50, wall 2 grown inwards) develops
// to a band 2*pi*(123 + K) wide and 400 high (to 0.01) with a hole of area
// (123 + K)*4R(E - (1 - k^2)F): the neutral radius times the hole's height
// times angle on the main.
TEST_F(PipeUnfold, TheTeesMainDevelopsToABandWithTheBranchsHole)
{
    const double big = 125.0;
    const double k = 50.0 / big;
    const double hole_measure = 4.0 * big * (std::comp_ellint_2(k) - (1.0 - k * k) * std::comp_ellint_1(k));
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject03(0, 90, 250, 250, 100, 0, 250, 400, 250, 0, 2, pipe_unfold_seam_at_180,
                                              pipe_unfold_seam_at_180, 0, 4, 0));
        BODY* body = document.pipes()[0]->get_Body();
        FACE* outer = pipes_test::face_holding(body, SPAposition(0, big, 200));
        ASSERT_NE(outer, nullptr);
        unfold_workflow::UnfoldService service;
        const unfold_workflow::FaceAnalysis analysis = service.PickFace(outer);
        ASSERT_TRUE(analysis.analysed) << analysis.message;
        EXPECT_EQ(analysis.thickness, 2.0);
        const services::Result run = service.Run();
        ASSERT_TRUE(run.ok()) << run.message();
        ASSERT_EQ(service.GetFlatOutput()->GetCount(), 1);
        const auto* flat = dynamic_cast<const GePlaneSurface*>(service.GetFlatOutput()->GetAt(0));
        ASSERT_NE(flat, nullptr);
        GePoint4 lo, hi;
        flat->GetBoundingBox(lo, hi);
        const double neutral = 123.0 + percent / 100.0;
        EXPECT_NEAR(std::max(hi.x - lo.x, hi.y - lo.y), 2.0 * std::numbers::pi * neutral, 0.01);
        EXPECT_NEAR(std::min(hi.x - lo.x, hi.y - lo.y), 400.0, 0.01);
        std::vector<ENTITY_LIST> loops;
        ASSERT_TRUE(flat->MakeAcisLoops(loops));
        ASSERT_EQ(loops.size(), 2u);  // the band's outline, then the hole
        // An edge within 0.01 of the exact development all round moves the
        // hole's area by at most 0.01 times its perimeter.
        EXPECT_NEAR(loop_area(loops[1]), neutral * hole_measure, 0.01 * loop_length(loops[1]));
        for (ENTITY_LIST& loop : loops)
            for (ENTITY* e : loop)
                (void)api_del_entity(e);
    }
}

}  // namespace

namespace {

double face_area(BODY* body)
{
    double area = 0.0;
    double accuracy = 0.0;
    EXPECT_TRUE(api_ent_area(body, 1e-9, area, accuracy).ok());
    return area;
}

// The same main unfolded into a part with its cut-outs: the part builds,
// and its one plate is the band 2*pi*(123 + K) by 400 with the hole cut out
// of it, the hole's own flat holding (123 + K)*4R(E - (1 - k^2)F).
TEST_F(PipeUnfold, TheTeesMainUnfoldsIntoAPartWithItsHoleCutOut)
{
    const double big = 125.0;
    const double k = 50.0 / big;
    const double hole_measure = 4.0 * big * (std::comp_ellint_2(k) - (1.0 - k * k) * std::comp_ellint_1(k));
    COptionsHolder::GetUnfolder().m_blnCreateCutoutFeatures = true;
    for (int percent : {100, 50}) {
        SCOPED_TRACE(percent);
        use_constant_k_factor(percent);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject03(0, 90, 250, 250, 100, 0, 250, 400, 250, 0, 2, pipe_unfold_seam_at_180,
                                              pipe_unfold_seam_at_180, 0, 4, 0));
        FACE* outer = pipes_test::face_holding(document.pipes()[0]->get_Body(), SPAposition(0, big, 200));
        ASSERT_NE(outer, nullptr);
        unfold_workflow::UnfoldService service;
        const unfold_workflow::FaceAnalysis analysis = service.PickFace(outer);
        ASSERT_TRUE(analysis.analysed) << analysis.message;
        const unfold_workflow::UnfoldBuildResult built = service.Unfold();
        ASSERT_NE(built.part, nullptr) << built.result.message();
        const double neutral = 123.0 + percent / 100.0;
        const double width = 2.0 * std::numbers::pi * neutral;
        const auto [longer, shorter] = pipes_test::flat_extents(built.part);
        EXPECT_NEAR(longer, width, 0.01);
        EXPECT_NEAR(shorter, 400.0, 0.01);
        std::vector<flat_object*> plates;
        std::vector<flat_object*> cuts;
        for (feature* f = built.part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
            ENTITY_LIST objects;
            f->get_Objects(objects);
            for (ENTITY* o : objects)
                if (auto* flat = dynamic_cast<flat_object*>(o))
                    (flat->get_Operation() ? plates : cuts).push_back(flat);
        }
        ASSERT_EQ(plates.size(), 1u);
        ASSERT_EQ(cuts.size(), 1u);
        ASSERT_NE(cuts[0]->get_Body2D(), nullptr);
        ASSERT_NE(plates[0]->get_Body2D(), nullptr);
        ENTITY_LIST hole_edges;
        ASSERT_TRUE(api_get_edges(cuts[0]->get_Body2D(), hole_edges).ok());
        const double tolerance = 0.01 * loop_length(hole_edges);
        const double hole = neutral * hole_measure;
        EXPECT_NEAR(face_area(cuts[0]->get_Body2D()), hole, tolerance);
        EXPECT_NEAR(face_area(plates[0]->get_Body2D()), width * 400.0 - hole, tolerance);
    }
}

}  // namespace
