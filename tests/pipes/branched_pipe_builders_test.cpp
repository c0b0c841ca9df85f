#include "pipe_test_document.h"
#include "pipes/branched_pipe_builders.h"
#include "pipes/sheet_operations.h"
#include "pipes/sheet_slicing.h"
#include "pipes/y_branch_layout.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/geometry/curve.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include <numbers>
#include <optional>
#include <string>

namespace {

using pipes::RoundSplitFlags;
using pipes_test::RecordingPipeDocument;

const RoundSplitFlags tee_seam_at_180{false, false, true, false};

double body_volume(const pipes::pipe* p)
{
    double volume = 0.0;
    const outcome measured = api_body_volume(p->get_Body(), volume);
    EXPECT_TRUE(measured.ok()) << measured.message();
    return volume;
}

// The square tee of cylinders: main D 250 by 400, branch d 100 level at
// 250, both outer surfaces joined, wall 2 grown inwards.
bool build_square_tee(int link_form = 0, const RoundSplitFlags& splits = tee_seam_at_180, double d_main = 250,
                      double d_branch = 100)
{
    return pipes::CreatePipeObject03(0, 90, d_main, d_main, d_branch, 0, 250, 400, 250, 0, 2, splits, splits, 0, 4,
                                     link_form);
}

struct SquareTeeClosedForms {
    double main;
    double branch;
};

// R 125, r 50, k = r/R; the hole the branch leaves in the main covers
// 4R(E - (1 - k^2)F) of the main's height times angle, and the branch's
// wall reaches from the main's surface to its top, 2*pi*DS - 4R*E of its
// length times angle; the wall grown inwards by t holds (R^2 - (R - t)^2)/2
// per unit of those.
SquareTeeClosedForms square_tee_closed_forms()
{
    const double big = 125.0;
    const double small = 50.0;
    const double t = 2.0;
    const double k = small / big;
    const double e = std::comp_ellint_2(k);
    const double f = std::comp_ellint_1(k);
    const double pi = std::numbers::pi;
    return {(big * big - (big - t) * (big - t)) / 2.0 * (2.0 * pi * 400.0 - 4.0 * big * (e - (1.0 - k * k) * f)),
            (small * small - (small - t) * (small - t)) / 2.0 * (2.0 * pi * 250.0 - 4.0 * big * e)};
}

TEST(TeePipe, TheSquareTeeHoldsTheClosedFormVolumes)
{
    const SquareTeeClosedForms expected = square_tee_closed_forms();
    EXPECT_NEAR(expected.main, 607377.61, 0.01);
    EXPECT_NEAR(expected.branch, 80146.90, 0.01);
    RecordingPipeDocument document;
    ASSERT_TRUE(build_square_tee());
    ASSERT_EQ(document.pipes().size(), 2u);
    const pipes::pipe* main = document.pipes()[0];
    const pipes::pipe* branch = document.pipes()[1];
    EXPECT_NEAR(body_volume(main), expected.main, 1e-6 * expected.main);
    EXPECT_NEAR(body_volume(branch), expected.branch, 1e-6 * expected.branch);
    EXPECT_EQ(main->get_Thickness(), 2.0);
    EXPECT_TRUE(main->get_Flag());
    EXPECT_TRUE(branch->get_Flag());
}

}  // namespace

namespace {

std::string saved_text_of(const std::vector<ENTITY*>& entities)
{
    ENTITY_LIST model;
    for (ENTITY* e : entities)
        model.add(e);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(model, text).ok());
    return text;
}

// A branch parallel to the main axis has no junction: refused before any
// sheet is made, like every other unusable value, and the model already
// there saves to the same text as before.
TEST(TeePipe, RefusedValuesLeaveTheModelByteIdentical)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(build_square_tee());
    const std::vector<ENTITY*> model = document.added;
    const std::string before = saved_text_of(model);
    const int live_before = live_entity_count();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(pipes::CreatePipeObject03(0, 0, 250, 250, 100, 0, 250, 400, 250, 0, 2, tee_seam_at_180,
                                           tee_seam_at_180, 0, 4, 0));
    EXPECT_FALSE(pipes::CreatePipeObject03(0, 180, 250, 250, 100, 0, 250, 400, 250, 0, 2, tee_seam_at_180,
                                           tee_seam_at_180, 0, 4, 0));
    EXPECT_FALSE(pipes::CreatePipeObject03(0, 90, 250, 250, 100, nan, 250, 400, 250, 0, 2, tee_seam_at_180,
                                           tee_seam_at_180, 0, 4, 0));
    EXPECT_FALSE(pipes::CreatePipeObject03(0, 90, 250, 250, 100, 0, 250, 400, 250, 0, 2, tee_seam_at_180,
                                           tee_seam_at_180, 0, 4, 3));
    EXPECT_FALSE(pipes::CreatePipeObject03(0, 90, 250, 250, 3, 0, 250, 400, 250, 0, 2, tee_seam_at_180, tee_seam_at_180,
                                           0, 4, 2));
    document.display_type = 2;
    EXPECT_FALSE(build_square_tee());
    EXPECT_EQ(document.added.size(), model.size());
    EXPECT_EQ(live_entity_count(), live_before);
    EXPECT_EQ(saved_text_of(model), before);
}

// With the seam at 0, on the side the branch leaves, the main is also cut
// at 180 degrees: two pieces whose walls still add up to the closed form.
TEST(TeePipe, ASeamThroughTheHoleStillGivesTheClosedFormMain)
{
    const SquareTeeClosedForms expected = square_tee_closed_forms();
    for (const RoundSplitFlags& splits : {RoundSplitFlags{true, false, false, false}, RoundSplitFlags{}}) {
        RecordingPipeDocument document;
        ASSERT_TRUE(build_square_tee(0, splits));
        ASSERT_EQ(document.pipes().size(), 2u);
        EXPECT_NEAR(body_volume(document.pipes()[0]), expected.main, 1e-6 * expected.main);
        EXPECT_NEAR(body_volume(document.pipes()[1]), expected.branch, 1e-6 * expected.branch);
    }
}

// Link form 1 builds the main on its inner surface, cuts the hole there and
// moves it out by t: the hole keeps the branch's footprint on the inner
// surface (4(R - t)(E' - (1 - k'^2)F'), k' = r/(R - t)), the widest the
// branch makes in the wall, so the branch passes through the wall, reaching
// t deeper (2*pi*DS - 4(R - t)E'). Link form 2 joins the branch's inner
// surface to the main's outer one: the main's hole is that of a branch of
// radius r - t.
TEST(TeePipe, TheLinkFormsJoinTheirSurfaces)
{
    const double pi = std::numbers::pi;
    const double big = 125.0;
    const double small = 50.0;
    const double t = 2.0;
    const SquareTeeClosedForms form0 = square_tee_closed_forms();
    {
        RecordingPipeDocument document;
        ASSERT_TRUE(build_square_tee(1));
        ASSERT_EQ(document.pipes().size(), 2u);
        const double inner = big - t;
        const double k = small / inner;
        const double e = std::comp_ellint_2(k);
        const double main = (big * big - inner * inner) / 2.0 *
                            (2.0 * pi * 400.0 - 4.0 * inner * (e - (1.0 - k * k) * std::comp_ellint_1(k)));
        const double branch = (small * small - (small - t) * (small - t)) / 2.0 * (2.0 * pi * 250.0 - 4.0 * inner * e);
        EXPECT_NEAR(body_volume(document.pipes()[0]), main, 1e-6 * main);
        EXPECT_LT(main, form0.main);
        EXPECT_NEAR(body_volume(document.pipes()[1]), branch, 1e-6 * branch);
    }
    {
        RecordingPipeDocument document;
        ASSERT_TRUE(build_square_tee(2));
        ASSERT_EQ(document.pipes().size(), 2u);
        const double k = (small - t) / big;
        const double main =
            (big * big - (big - t) * (big - t)) / 2.0 *
            (2.0 * pi * 400.0 - 4.0 * big * (std::comp_ellint_2(k) - (1.0 - k * k) * std::comp_ellint_1(k)));
        EXPECT_NEAR(body_volume(document.pipes()[0]), main, 1e-6 * main);
        // The branch moved out to r keeps the footprint of its inner surface
        // on the main: 2*pi*DS - 4R*E(k) of length times angle, k = (r - t)/R;
        // it is split across from its seam into two pieces.
        const double branch =
            (small * small - (small - t) * (small - t)) / 2.0 * (2.0 * pi * 250.0 - 4.0 * big * std::comp_ellint_2(k));
        EXPECT_NEAR(body_volume(document.pipes()[1]), branch, 1e-6 * branch);
        int lumps = 0;
        for (LUMP* l = document.pipes()[1]->get_Body()->lump(); l != nullptr; l = l->next())
            ++lumps;
        EXPECT_EQ(lumps, 2);
    }
}

// The cone tee: a main narrowing from 300 to 200 over 400 and a branch
// cone of half angle 5 degrees at 60 degrees; both pipes are made, each
// smaller than its uncut frustum.
TEST(TeePipe, TheConeTeeCutsBothCones)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject03(5, 60, 200, 300, 100, 0, 250, 400, 300, 0, 2, tee_seam_at_180,
                                          tee_seam_at_180, 0, 3, 0));
    ASSERT_EQ(document.pipes().size(), 2u);
    const double pi = std::numbers::pi;
    const double slant = std::hypot(400.0, 50.0);
    const double uncut_main = pi * (150.0 + 100.0) * slant * 2.0;  // lateral area times t, roughly
    const double main = body_volume(document.pipes()[0]);
    EXPECT_GT(main, 0.8 * uncut_main);
    EXPECT_LT(main, uncut_main);
    EXPECT_GT(body_volume(document.pipes()[1]), 0.0);
}

}  // namespace

namespace {

struct CutPlane {
    SPAposition point;
    SPAunit_vector normal;
};

double distance_to(const CutPlane& plane, const SPAposition& p) { return std::abs((p - plane.point) % plane.normal); }

// The edges of the sheet that run along the cut (their middle within 1 of
// the plane; the rims and seams run far from it): the largest distance of
// any of their 41 samples from the plane, and how many there were.
std::pair<double, int> cut_edges_off_their_plane(BODY* sheet, const CutPlane& cut)
{
    ENTITY_LIST edges;
    EXPECT_TRUE(api_get_edges(sheet, edges).ok());
    double worst = 0.0;
    int cut_edges = 0;
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        if (distance_to(cut, edge->mid_pos()) > 1.0)
            continue;
        ++cut_edges;
        const SPAinterval range = edge->param_range();
        for (int i = 0; i <= 40; ++i)
            worst =
                std::max(worst, distance_to(cut, edge->eval_position(range.start_pt() + range.length() * i / 40.0)));
    }
    return {worst, cut_edges};
}

// Where two lines of the x-z plane cross.
SPAposition crossing_in_xz(const SPAposition& p, const SPAvector& u, const SPAposition& q, const SPAvector& v)
{
    const double det = u.x() * -v.z() + v.x() * u.z();
    const double s = ((q.x() - p.x()) * -v.z() + v.x() * (q.z() - p.z())) / det;
    return p + s * u;
}

// The joint plane of the cone-cylinder: the cone's side lines touch the
// circle of Dt/2 about J; the plane runs through the points where they
// cross the cylinder's side lines.
CutPlane cone_cylinder_joint(double y0, double db, double dt, double a_degrees, double tx, double ty)
{
    const double a = a_degrees * std::numbers::pi / 180.0;
    const SPAvector u(std::sin(a), 0, std::cos(a));
    const SPAvector w(std::cos(a), 0, -std::sin(a));
    const SPAposition top(tx, 0, y0 + ty);
    const double lean = std::atan2(db / 2.0, y0) - std::asin(dt / 2.0 / std::hypot(db / 2.0, y0));
    const SPAvector left(std::sin(lean), 0, std::cos(lean));
    const SPAvector right(-std::sin(lean), 0, std::cos(lean));
    const SPAposition pl = crossing_in_xz(SPAposition(-db / 2.0, 0, 0), left, top - (dt / 2.0) * w, u);
    const SPAposition pr = crossing_in_xz(SPAposition(db / 2.0, 0, 0), right, top + (dt / 2.0) * w, u);
    const SPAunit_vector d = normalise(pr - pl);
    return {pr, SPAunit_vector(-d.z(), 0, d.x())};
}

const RoundSplitFlags cone_cylinder_seam_at_0{true, false, false, false};

// The dialog's defaults (y0 450, Db 400, Dt 200, A 45, tx = ty = 300): the
// cone touches the sphere of 200 about J, so it meets the cylinder in the
// plane through (109.300216, 0, 417.878860) with normal (0.378275, 0,
// 0.925693); both unthickened sheets end in that plane to 1e-6.
TEST(ConeCylinder, BothPipesEndInTheirJointPlane)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObjectConeCylinder(450, 400, 200, 0, 45, 300, 300, cone_cylinder_seam_at_0, 0));
    ASSERT_EQ(document.pipes().size(), 2u);
    const CutPlane joint = cone_cylinder_joint(450, 400, 200, 45, 300, 300);
    EXPECT_NEAR(joint.point.x(), 109.300216, 1e-6);
    EXPECT_NEAR(joint.point.z(), 417.878860, 1e-6);
    EXPECT_NEAR(joint.normal.x(), 0.378275, 1e-6);
    EXPECT_NEAR(joint.normal.z(), 0.925693, 1e-6);
    const std::pair<double, int> cone = cut_edges_off_their_plane(document.pipes()[0]->get_Body(), joint);
    const std::pair<double, int> cylinder = cut_edges_off_their_plane(document.pipes()[1]->get_Body(), joint);
    EXPECT_GE(cone.second, 1);
    EXPECT_GE(cylinder.second, 1);
    EXPECT_LT(cone.first, 1e-6);
    EXPECT_LT(cylinder.first, 1e-6);
}

}  // namespace

namespace {

// A sphere of the branch's diameter reaching the cone's foot leaves no cone
// that touches it; J at or below the base has no cone above it: refused,
// like unusable values, leaving the model as it was.
TEST(ConeCylinder, RefusedValuesLeaveTheModelUnchanged)
{
    RecordingPipeDocument document;
    const int live_before = live_entity_count();
    EXPECT_FALSE(pipes::CreatePipeObjectConeCylinder(450, 400, 1000, 2, 45, 300, 300, cone_cylinder_seam_at_0, 0));
    EXPECT_FALSE(pipes::CreatePipeObjectConeCylinder(0, 400, 200, 2, 45, 300, 300, cone_cylinder_seam_at_0, 0));
    EXPECT_FALSE(pipes::CreatePipeObjectConeCylinder(450, 400, 200, -1, 45, 300, 300, cone_cylinder_seam_at_0, 0));
    EXPECT_FALSE(pipes::CreatePipeObjectConeCylinder(450, 400, 200, 2, 45, 300, 300, cone_cylinder_seam_at_0, 3));
    document.display_type = 2;
    EXPECT_FALSE(pipes::CreatePipeObjectConeCylinder(450, 400, 200, 2, 45, 300, 300, cone_cylinder_seam_at_0, 0));
    EXPECT_EQ(live_entity_count(), live_before);
    EXPECT_TRUE(document.added.empty());
}

// The second worked case (y0 500, Db 300, Dt 100, A 30, branch top 200 out
// and 346.410162 up) and a vertical branch (A 0): both sheets end in the
// joint plane to 1e-6, with every split flag set.
TEST(ConeCylinder, OtherPlacementsEndInTheirJointPlanes)
{
    struct Case {
        double y0, db, dt, a, tx, ty;
    };
    for (const Case& c : {Case{500, 300, 100, 30, 200, 346.410162}, Case{450, 400, 200, 0, 0, 300}}) {
        SCOPED_TRACE(c.a);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObjectConeCylinder(c.y0, c.db, c.dt, 0, c.a, c.tx, c.ty,
                                                        RoundSplitFlags{true, true, true, true}, 0));
        ASSERT_EQ(document.pipes().size(), 2u);
        const CutPlane joint = cone_cylinder_joint(c.y0, c.db, c.dt, c.a, c.tx, c.ty);
        for (const pipes::pipe* p : document.pipes()) {
            const std::pair<double, int> cut = cut_edges_off_their_plane(p->get_Body(), joint);
            EXPECT_GE(cut.second, 1);
            EXPECT_LT(cut.first, 1e-6);
        }
    }
    const CutPlane second = cone_cylinder_joint(500, 300, 100, 30, 200, 346.410162);
    EXPECT_NEAR(second.point.x(), 52.698869, 1e-6);
    EXPECT_NEAR(second.point.z(), 491.277118, 1e-6);
}

}  // namespace

namespace {

const RoundSplitFlags y_branch_seam_at_180{false, false, true, false};

// The distance of p from the branch's cone: its radius at p's place along
// the axis against p's distance from the axis.
double off_cone(const pipes::YBranchCone& cone, const SPAposition& p)
{
    const SPAvector down = -SPAvector(cone.axis);
    const SPAvector d = p - cone.end_centre;
    const double along = d % down;
    const double radius = (d - along * down).len();
    return std::abs(radius - (cone.end_diameter / 2.0 + along * std::tan(cone.half_angle))) * std::cos(cone.half_angle);
}

// The largest distance of the main's cut edges from the nearer branch cone.
double main_cut_off_the_cones(BODY* sheet, const pipes::YBranchLayout& at)
{
    ENTITY_LIST edges;
    EXPECT_TRUE(api_get_edges(sheet, edges).ok());
    double worst = 0.0;
    for (ENTITY* e : edges) {
        auto* edge = static_cast<EDGE*>(e);
        const CutPlane left{at.main_left.point, at.main_left.normal};
        const CutPlane right{at.main_right.point, at.main_right.normal};
        if (std::min(distance_to(left, edge->mid_pos()), distance_to(right, edge->mid_pos())) > 1e-3)
            continue;  // the base circle, the seam and the split lines
        const SPAinterval range = edge->param_range();
        for (int i = 0; i <= 40; ++i) {
            const SPAposition p = edge->eval_position(range.start_pt() + range.length() * i / 40.0);
            worst = std::max(worst, std::min(off_cone(at.left, p), off_cone(at.right, p)));
        }
    }
    return worst;
}

struct YCase {
    double db, hc, dl, hl, xl, dr, hr, xr;
};

// Three pipes (left, right, main) whose unthickened cut edges lie in their
// joint planes to 1e-6; the planes share the triple line, and the main's
// cut edges lie on the branch cones, so the pipes meet without a gap. A
// symmetric Y of cylinders, one of unequal cones, with one split and with
// all four.
TEST(YBranch, ThePipesMeetInPlanesThroughTheTripleLine)
{
    const YCase cases[] = {{200, 400, 200, 700, 300, 200, 700, 300},
                           {200, 400, 150, 650, 350, 250, 750, 250},
                           {300, 500, 120, 800, 400, 180, 700, 450}};
    for (const YCase& c : cases) {
        for (const RoundSplitFlags& splits : {y_branch_seam_at_180, RoundSplitFlags{true, true, true, true}}) {
            SCOPED_TRACE(testing::Message() << c.dl << " " << c.dr << " splits " << splits[0]);
            RecordingPipeDocument document;
            ASSERT_TRUE(pipes::CreatePipeObject11(c.db, c.hc, c.dl, c.hl, c.xl, c.dr, c.hr, c.xr, 0, splits, 0));
            ASSERT_EQ(document.pipes().size(), 3u);
            std::optional<pipes::YBranchLayout> layout;
            ASSERT_TRUE(api_run([&] {
                            layout = pipes::lay_out_y_branch(c.db, c.hc, c.dl, c.hl, c.xl, c.dr, c.hr, c.xr);
                        }).ok());
            ASSERT_TRUE(layout.has_value());
            const pipes::YBranchLayout& at = *layout;
            const pipes::YBranchCutPlane* planes_of[3][2] = {
                {&at.branches, &at.main_left}, {&at.main_right, &at.branches}, {&at.main_left, &at.main_right}};
            for (int i = 0; i < 3; ++i) {
                for (const pipes::YBranchCutPlane* plane : planes_of[i]) {
                    const std::pair<double, int> cut =
                        cut_edges_off_their_plane(document.pipes()[i]->get_Body(), {plane->point, plane->normal});
                    EXPECT_GE(cut.second, 1) << "pipe " << i;
                    EXPECT_LT(cut.first, 1e-6) << "pipe " << i;
                    const CutPlane p{plane->point, plane->normal};
                    EXPECT_LT(distance_to(p, at.triple_centre), 1e-9);
                    EXPECT_LT(distance_to(p, at.triple_centre + SPAvector(0, 100, 0)), 1e-9);
                }
            }
            EXPECT_NEAR(std::hypot(at.triple_plus.x(), at.triple_plus.y()), c.db / 2.0, 1e-9);
            EXPECT_LT(main_cut_off_the_cones(document.pipes()[2]->get_Body(), at), 1e-6);
        }
    }
}

// An end inside the junction sphere, a branch straight above the junction
// (its outer side never meets the main's) and the usual unusable values are
// refused with the model unchanged.
TEST(YBranch, RefusedValuesLeaveTheModelUnchanged)
{
    RecordingPipeDocument document;
    const int live_before = live_entity_count();
    EXPECT_FALSE(pipes::CreatePipeObject11(200, 400, 200, 400, 50, 200, 700, 300, 2, y_branch_seam_at_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject11(200, 400, 200, 800, 0, 200, 700, 300, 2, y_branch_seam_at_180, 0));
    EXPECT_FALSE(pipes::CreatePipeObject11(200, 400, 200, 700, 300, 200, 700, 300, -2, y_branch_seam_at_180, 0));
    document.display_type = 2;
    EXPECT_FALSE(pipes::CreatePipeObject11(200, 400, 200, 700, 300, 200, 700, 300, 2, y_branch_seam_at_180, 0));
    EXPECT_EQ(live_entity_count(), live_before);
    EXPECT_TRUE(document.added.empty());
}

}  // namespace

namespace {

// Thickened, each split flag makes one more piece per pipe: the seam alone
// gives one piece, all four flags four, and each pipe keeps its wall.
TEST(YBranch, EachSplitFlagMakesAPieceOfEveryPipe)
{
    for (const auto& [splits, pieces] :
         {std::pair{y_branch_seam_at_180, 1}, std::pair{RoundSplitFlags{true, true, true, true}, 4}}) {
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject11(200, 400, 200, 700, 300, 200, 700, 300, 2, splits, 0));
        ASSERT_EQ(document.pipes().size(), 3u);
        for (const pipes::pipe* p : document.pipes()) {
            int lumps = 0;
            for (LUMP* l = p->get_Body()->lump(); l != nullptr; l = l->next())
                ++lumps;
            EXPECT_EQ(lumps, pieces);
            EXPECT_GT(body_volume(p), 0.0);
            EXPECT_TRUE(p->get_Flag());
        }
    }
}

}  // namespace

namespace {

const RoundSplitFlags breeches_seam_at_180{false, false, true, false};

// The mirror-image breeches: bottom 400, tops 300 at 200 to each side and
// 500 up, no tilt.
bool build_mirror_breeches(double t, const RoundSplitFlags& splits = breeches_seam_at_180)
{
    return pipes::CreatePipeObject01(400, 300, 0, 200, 0, 500, splits, 300, 0, 200, 0, 500, splits, t, 0);
}

// The two mirror branches meet in the plane x = 0 (the cones are mirror
// images, so their crotch curve lies in the mirror plane): both unthickened
// branches end there to 1e-6; thickened, they hold equal volumes, less than
// an uncut branch.
TEST(BreechesPipe, MirrorBranchesMeetInTheMirrorPlane)
{
    {
        RecordingPipeDocument document;
        ASSERT_TRUE(build_mirror_breeches(0));
        ASSERT_EQ(document.pipes().size(), 2u);
        const CutPlane mirror{SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0)};
        for (const pipes::pipe* p : document.pipes()) {
            const std::pair<double, int> cut = cut_edges_off_their_plane(p->get_Body(), mirror);
            EXPECT_GE(cut.second, 1);
            EXPECT_LT(cut.first, 1e-6);
        }
    }
    RecordingPipeDocument document;
    ASSERT_TRUE(build_mirror_breeches(2));
    ASSERT_EQ(document.pipes().size(), 2u);
    const double left = body_volume(document.pipes()[0]);
    const double right = body_volume(document.pipes()[1]);
    EXPECT_NEAR(left, right, 1e-6 * left);
    // An uncut oblique branch's wall is at most its lateral area times t.
    const double slant = std::hypot(500.0, 200.0 + 50.0);
    EXPECT_LT(left, std::numbers::pi * (200.0 + 150.0) * slant * 2.0);
    EXPECT_GT(left, 0.5 * std::numbers::pi * (200.0 + 150.0) * 500.0 * 2.0);
    EXPECT_TRUE(document.pipes()[0]->get_Flag());
}

// Split_90 first moves both seams to one crotch point and Split_270 splits
// each branch at the other, so that each comes in two pieces, one on each
// side of the crotch; Split_180 adds the ordinary line up the inner side.
TEST(BreechesPipe, ASeamAtTheCrotchAndSplitsGiveAPieceEach)
{
    const std::pair<RoundSplitFlags, int> cases[] = {{RoundSplitFlags{false, true, false, true}, 2},
                                                     {RoundSplitFlags{false, true, true, true}, 3}};
    for (const auto& [splits, pieces] : cases) {
        RecordingPipeDocument document;
        ASSERT_TRUE(build_mirror_breeches(2, splits));
        ASSERT_EQ(document.pipes().size(), 2u);
        for (const pipes::pipe* p : document.pipes()) {
            int lumps = 0;
            for (LUMP* l = p->get_Body()->lump(); l != nullptr; l = l->next())
                ++lumps;
            EXPECT_EQ(lumps, pieces);
        }
        EXPECT_NEAR(body_volume(document.pipes()[0]), body_volume(document.pipes()[1]),
                    1e-6 * body_volume(document.pipes()[0]));
    }
}

// A cut that keeps no piece holding a branch's reference point is refused:
// the branches would be wrapped overlapping and uncut.
TEST(BreechesPipe, ACutKeepingNoReferencePieceIsRefused)
{
    const SPAunit_vector x(1, 0, 0);
    const SPAunit_vector y(0, 1, 0);
    auto branch = [&](double side) {
        return pipes::skin_between_circles(coordinate_transf(SPAposition(0, 0, 0), x, y),
                                           coordinate_transf(SPAposition(side * 200, 0, 500), x, y), 400, 300,
                                           std::numbers::pi, false);
    };
    const int live_before = live_entity_count();
    ASSERT_TRUE(
        api_run([&] {
            BODY* left = branch(-1);
            BODY* right = branch(1);
            EXPECT_FALSE(pipes::cut_breeches_branches(left, right, SPAposition(-5000, 0, 0), SPAposition(350, 0, 500)));
            (void)api_del_entity(left);
            (void)api_del_entity(right);
            left = branch(-1);
            right = branch(1);
            EXPECT_TRUE(pipes::cut_breeches_branches(left, right, SPAposition(-50, 0, 500), SPAposition(350, 0, 500)));
            EXPECT_EQ(pipes::face_count(left), 1);
            EXPECT_EQ(pipes::face_count(right), 1);
            (void)api_del_entity(left);
            (void)api_del_entity(right);
        }).ok());
    EXPECT_EQ(live_entity_count(), live_before);
}

TEST(BreechesPipe, RefusedValuesLeaveTheModelUnchanged)
{
    RecordingPipeDocument document;
    const int live_before = live_entity_count();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(pipes::CreatePipeObject01(400, 300, 90, 200, 0, 500, breeches_seam_at_180, 300, 0, 200, 0, 500,
                                           breeches_seam_at_180, 2, 0));
    EXPECT_FALSE(pipes::CreatePipeObject01(400, 300, 0, nan, 0, 500, breeches_seam_at_180, 300, 0, 200, 0, 500,
                                           breeches_seam_at_180, 2, 0));
    EXPECT_FALSE(pipes::CreatePipeObject01(400, 300, 0, 200, 0, 500, breeches_seam_at_180, 300, 0, 200, 0, 500,
                                           breeches_seam_at_180, 200, 0));
    document.display_type = 2;
    EXPECT_FALSE(build_mirror_breeches(2));
    EXPECT_EQ(live_entity_count(), live_before);
    EXPECT_TRUE(document.added.empty());
}

}  // namespace

namespace {

// The symmetric Y of cylinders: its main's wall, grown inwards by t from
// the radius R, is cut by the two planes through the triple line (height
// z0 on the axis) and the seam points P_ML, P_MR (height zs on the
// silhouettes). Over each half the cut stands at z0 + (zs - z0)|cos(theta)|,
// so the wall holds (R^2 - (R - t)^2)/2 * (2*pi*z0 + 4(zs - z0)).
TEST(YBranch, TheSymmetricMainHoldsItsClosedFormVolume)
{
    RecordingPipeDocument document;
    ASSERT_TRUE(pipes::CreatePipeObject11(200, 400, 200, 700, 300, 200, 700, 300, 2, y_branch_seam_at_180, 0));
    std::optional<pipes::YBranchLayout> layout;
    ASSERT_TRUE(api_run([&] { layout = pipes::lay_out_y_branch(200, 400, 200, 700, 300, 200, 700, 300); }).ok());
    ASSERT_TRUE(layout.has_value());
    const double z0 = layout->triple_centre.z();
    const double zs = layout->main_left_point.z();
    // Equal cylinders whose axes meet at J meet in the plane that halves
    // the angle between the axes: through J, and through the main's
    // silhouette 100 tan(22.5 degrees) below J for a branch at 45 degrees.
    EXPECT_NEAR(layout->triple_centre.x(), 0.0, 1e-9);
    EXPECT_NEAR(z0, 400.0, 1e-6);
    EXPECT_NEAR(zs, 400.0 - 100.0 * std::tan(std::numbers::pi / 8.0), 1e-6);
    EXPECT_NEAR(layout->main_right_point.z(), zs, 1e-9);
    const double r = 100.0;
    const double expected = (r * r - 98.0 * 98.0) / 2.0 * (2.0 * std::numbers::pi * z0 + 4.0 * (zs - z0));
    EXPECT_NEAR(expected, 464822.56, 0.01);
    EXPECT_NEAR(body_volume(document.pipes()[2]), expected, 1e-6 * expected);
    // Mirror images: the branches hold the same.
    EXPECT_NEAR(body_volume(document.pipes()[0]), body_volume(document.pipes()[1]),
                1e-6 * body_volume(document.pipes()[0]));
}

}  // namespace

namespace {

// Other placements: a left branch standing straight over the bottom circle
// (XL = YL = 0), tilted tops with y offsets, and unequal diameters: each
// gives two pipes, every wall thinner than its uncut cone's lateral area
// times t.
TEST(BreechesPipe, OtherPlacementsGiveTwoCutBranches)
{
    struct Case {
        double db, dl, al, xl, yl, hl, dr, ar, xr, yr, hr;
    };
    const Case cases[] = {{400, 300, 0, 0, 0, 500, 300, 0, 250, 0, 500},
                          {400, 250, 10, 200, 40, 450, 300, -5, 180, 30, 550}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xl);
        RecordingPipeDocument document;
        ASSERT_TRUE(pipes::CreatePipeObject01(c.db, c.dl, c.al, c.xl, c.yl, c.hl, breeches_seam_at_180, c.dr, c.ar,
                                              c.xr, c.yr, c.hr, breeches_seam_at_180, 2, 0));
        ASSERT_EQ(document.pipes().size(), 2u);
        const double reach[2] = {std::hypot(c.xl, c.yl), std::hypot(c.xr, c.yr)};
        const double tops[2] = {c.dl, c.dr};
        const double heights[2] = {c.hl, c.hr};
        for (int i = 0; i < 2; ++i) {
            const double slant = std::hypot(heights[i], reach[i] + (c.db - tops[i]) / 2.0);
            const double uncut = std::numbers::pi * (c.db + tops[i]) / 2.0 * slant * 2.0;
            const double wall = body_volume(document.pipes()[static_cast<std::size_t>(i)]);
            EXPECT_GT(wall, 0.3 * uncut);
            EXPECT_LT(wall, uncut);
        }
    }
}

}  // namespace
