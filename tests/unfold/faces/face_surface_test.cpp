// Faces of kernel bodies turned into Ge surfaces: the surface kind, its
// values in world coordinates, and exact loops (curve kinds, counts,
// lengths, radii and positions).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "face_test_bodies.h"
#include "face_test_support.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/settings_profile.h"
#include "unfold/faces/face_surface.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_curve.h"
#include "unfold/geometry/ge_spline_surface.h"

using namespace face_bodies;

namespace {

// Kernel faces go through one conversion call, and the resulting surface is checked for its kind,
// its world values and its loops. The conversion helper reports a refusal together with its
// message and hands the surface to the caller, who owns it; the other helpers read loops without
// owning anything. Expected numbers come from the simple sizes of the bodies. Later tests turn to
// side effects: temporary entities must be gone, the source body must stay unchanged, and a
// surface must remain usable after its face is deleted.
std::unique_ptr<GeSurface> convert(FACE* face, bool no_cylinder_recognition = false)
{
    std::unique_ptr<GeSurface> surface;
    std::string error;
    EXPECT_TRUE(CreateGeSurfaceFromFace(face, surface, no_cylinder_recognition, &error)) << error;
    return surface;
}

// Picks the curves of one kind in loop order; dynamic_cast also accepts classes derived from T.
// The pointers still belong to the loop, so the surface must outlive the returned vector.
template <class T>
std::vector<const T*> curves_of(const GeBoundedCurve& loop)
{
    std::vector<const T*> out;
    for (int i = 0; i < loop.GetCurveCount(); ++i)
        if (const auto* c = dynamic_cast<const T*>(loop.GetCurve(i)))
            out.push_back(c);
    return out;
}

// Curves that are not lines add nothing, so for a loop with arcs this is the length of the
// straight part only.
double line_length_sum(const GeBoundedCurve& loop)
{
    double sum = 0;
    for (const GeLine* l : curves_of<GeLine>(loop))
        sum += l->GetLength();
    return sum;
}

// Every curve end meets another curve's end exactly.
void expect_closed_chain(const GeBoundedCurve& loop)
{
    std::vector<GePoint4> ends;
    for (int i = 0; i < loop.GetCurveCount(); ++i) {
        GePoint4 a, b;
        // Curves that report no start or end are left out, as they have nothing to join.
        if (loop.GetCurve(i)->GetStartPoint(a) && loop.GetCurve(i)->GetEndPoint(b)) {
            ends.push_back(a);
            ends.push_back(b);
        }
    }
    // Exactly one partner is required. None means a gap, and two or more mean that several curves
    // meet in one point, as where a loop touches itself.
    for (std::size_t i = 0; i < ends.size(); ++i) {
        int partners = 0;
        for (std::size_t j = 0; j < ends.size(); ++j)
            if (j != i && ends[i].DistanceTo(ends[j]) < 1e-9)
                ++partners;
        EXPECT_EQ(partners, 1) << "end " << i << " at " << ends[i].x << ", " << ends[i].y << ", " << ends[i].z;
    }
}

// Gives a body as text, so that its state before and after an operation can be compared as two
// strings.
std::string sat_text(BODY* body)
{
    ENTITY_LIST list;
    list.add(body);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    // The header's second line carries the time of saving, to the second:
    // two saves of one body may differ there only.
    const auto first_end = text.find('\n');
    const auto second_end = first_end == std::string::npos ? std::string::npos : text.find('\n', first_end + 1);
    // Both line ends must exist before anything is cut. With line ends at 10 and 30, the erase
    // starts at 11 and takes 20 characters, which is the second line with its own line end.
    if (second_end != std::string::npos)
        text.erase(first_end + 1, second_end - first_end);
    return text;
}

using FaceSurfaces = FaceTest;

}  // namespace

TEST_F(FaceSurfaces, BlockFacesArePlanesWithFourLinesInWorldCoordinates)
{
    BODY* body = block({0, 0, 0}, {10, 20, 30});
    // A quarter turn about z, then a shift: world (x, y, z) = (-y + 100, x, z + 5).
    ASSERT_TRUE(api_apply_transf(body, rotate_transf(M_PI / 2, {0, 0, 1}) * translate_transf({100, 0, 5})).ok());
    for (FACE* face : faces_of(body)) {
        const auto surface = convert(face);
        auto* plane = dynamic_cast<GePlaneSurface*>(surface.get());
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->GetFace(), face);
        EXPECT_EQ(plane->m_state, 2);
        ASSERT_EQ(plane->GetLoopCount(), 1);
        const GeBoundedCurve& loop = *plane->GetLoop(0);
        ASSERT_EQ(curves_of<GeLine>(loop).size(), 4u);
        expect_closed_chain(loop);
        // The gap is compared with exactly zero: neighbouring curves must share identical end
        // points, not just close ones.
        EXPECT_EQ(plane->GetLargestEndGap(), 0.0);
        // The normal points out of the block, in the world.
        const GeVector3 n = plane->GetNormal();
        GePoint4 p;
        loop.GetCurve(0)->GetStartPoint(p);
        // The block's middle (5, 10, 15) goes to (-10 + 100, 5, 15 + 5) = (90, 5, 20). Seen from
        // there, every point of a face lies on its outer side, so one boundary point is enough to
        // test the normal's direction.
        const GePoint4 centre(90, 5, 20);
        EXPECT_GT(n.Dot(p.Subtract(centre)), 0.0);
        EXPECT_NEAR(n.Length(), 1.0, 1e-12);
    }
    // The pick uses the body's own coordinates: z = 30 here is z = 35 in the world.
    FACE* top = planar_face(body, {0, 0, 1}, {0, 0, 30});
    ASSERT_NE(top, nullptr);
    const auto surface = convert(top);
    const auto* plane = static_cast<GePlaneSurface*>(surface.get());
    expect_vector(plane->GetNormal(), 0, 0, 1);
    // The top is 10 by 20, which gives area 200, perimeter 60 and a shortest side of 10.
    EXPECT_NEAR(plane->GetFaceArea(), 200.0, 1e-9);
    EXPECT_NEAR(line_length_sum(*plane->GetLoop(0)), 60.0, 1e-9);
    EXPECT_NEAR(plane->GetShortestCurveLength(), 10.0, 1e-9);
    GePoint4 low, high;
    // The turn swaps the sides: own y from 0 to 20 becomes world x from 100 down to 80, and own x
    // from 0 to 10 becomes world y.
    plane->GetLoopsBoundingBox(low, high);
    EXPECT_NEAR(low.x, 80, 1e-9);
    EXPECT_NEAR(high.x, 100, 1e-9);
    EXPECT_NEAR(low.y, 0, 1e-9);
    EXPECT_NEAR(high.y, 10, 1e-9);
    EXPECT_NEAR(low.z, 35, 1e-9);
    delete_body(body);
}

TEST_F(FaceSurfaces, PlateWithHolesKeepsItsInnerLoopsAndHoleCylinders)
{
    BODY* plate = plate_with_holes();
    FACE* top = planar_face(plate, {0, 0, 1}, {0, 0, 0});
    ASSERT_NE(top, nullptr);
    const auto surface = convert(top);
    const auto* plane = dynamic_cast<GePlaneSurface*>(surface.get());
    ASSERT_NE(plane, nullptr);
    // The 100 by 60 plate loses two holes of radius 5, each 25 * pi in area.
    EXPECT_NEAR(plane->GetFaceArea(), 6000 - 2 * 25 * M_PI, 1e-6);
    ASSERT_EQ(plane->GetLoopCount(), 3);
    // Circles and lines are counted over all the loops, so the test does not depend on which loop
    // comes first.
    int circles = 0, lines = 0;
    double centres_x = 0;
    for (int l = 0; l < 3; ++l) {
        const GeBoundedCurve& loop = *plane->GetLoop(l);
        for (const GeCircle* c : curves_of<GeCircle>(loop)) {
            ++circles;
            EXPECT_NEAR(c->GetRadius(), 5.0, 1e-12);
            EXPECT_NEAR(c->GetCentre().y, 30.0, 1e-12);
            EXPECT_NEAR(c->GetCentre().z, 0.0, 1e-12);
            centres_x += c->GetCentre().x;
        }
        if (!curves_of<GeLine>(loop).empty()) {
            EXPECT_NEAR(line_length_sum(loop), 320.0, 1e-9);
            lines += static_cast<int>(curves_of<GeLine>(loop).size());
        }
    }
    EXPECT_EQ(circles, 2);
    EXPECT_EQ(lines, 4);
    // The sum of both centres is checked because the order of the holes is left open.
    EXPECT_NEAR(centres_x, 100.0, 1e-12);

    const auto holes = faces_where(plate, is_CONE);
    ASSERT_EQ(holes.size(), 2u);
    for (FACE* hole : holes) {
        const auto cylinder_surface = convert(hole);
        const auto* cylinder = dynamic_cast<GeConicalSurface*>(cylinder_surface.get());
        ASSERT_NE(cylinder, nullptr);
        EXPECT_TRUE(cylinder->IsCylinder());
        // The length of the major axis is the radius of the cylinder.
        EXPECT_NEAR(cylinder->GetMajorAxis().Length(), 5.0, 1e-12);
        EXPECT_NEAR(std::fabs(cylinder->GetAxis().z), 1.0, 1e-12);
        EXPECT_NEAR(cylinder->GetRadiusRatio(), 1.0, 1e-12);
        // A full cylinder is bounded by one circle at each end, with no seam line joining them
        // into a single loop.
        ASSERT_EQ(cylinder->GetLoopCount(), 2);
        double z_sum = 0;
        for (int l = 0; l < 2; ++l) {
            const auto circle = curves_of<GeCircle>(*cylinder->GetLoop(l));
            ASSERT_EQ(circle.size(), 1u);
            EXPECT_NEAR(circle[0]->GetRadius(), 5.0, 1e-12);
            z_sum += circle[0]->GetCentre().z;
        }
        // One circle lies in the top plane at z = 0 and the other at z = -2, in either order.
        EXPECT_NEAR(z_sum, -2.0, 1e-12);
    }
    delete_body(plate);
}

TEST_F(FaceSurfaces, BentPlateGivesFlatsAndBendCylindersOfTheBendRadii)
{
    BODY* bent = bent_plate();
    const auto bends = faces_where(bent, is_CONE);
    ASSERT_EQ(bends.size(), 2u);
    double radii = 0;
    for (FACE* face : bends) {
        const auto surface = convert(face);
        const auto* bend = dynamic_cast<GeConicalSurface*>(surface.get());
        ASSERT_NE(bend, nullptr);
        const double r = bend->GetMajorAxis().Length();
        radii += r;
        EXPECT_NEAR(std::fabs(bend->GetAxis().y), 1.0, 1e-12);
        const GePoint4 c = bend->GetCentre();
        // Both bend faces turn about the same axis, at x = 50 and one inner radius above the
        // inside of the first leg.
        EXPECT_NEAR(c.x, 50.0, 1e-9);
        EXPECT_NEAR(c.z, bent_inner_radius, 1e-9);
        ASSERT_EQ(bend->GetLoopCount(), 1);
        const GeBoundedCurve& loop = *bend->GetLoop(0);
        ASSERT_EQ(loop.GetCurveCount(), 4);
        // Two straight bend lines across the width, two quarter arcs.
        const auto lines = curves_of<GeLine>(loop);
        ASSERT_EQ(lines.size(), 2u);
        for (const GeLine* l : lines)
            EXPECT_NEAR(l->GetLength(), 40.0, 1e-9);
        // The quarter arcs of a bend arrive as spline curves, so their shape is checked by
        // sampling and not by reading a radius.
        const auto arcs = curves_of<GeSplineCurve>(loop);
        ASSERT_EQ(arcs.size(), 2u);
        for (const GeSplineCurve* a : arcs) {
            const GePointArray points = a->GetPointsByCount(9);
            // Each of the nine samples must lie at distance r from the bend axis, measured in the
            // x-z plane because the axis runs along y.
            for (int i = 0; i < points.GetSize(); ++i)
                EXPECT_NEAR(std::hypot(points[i].x - 50.0, points[i].z - bent_inner_radius), r, 1e-3);
            // A quarter turn is r * pi / 2 long, about 4.712 for the inner radius of 3.
            EXPECT_NEAR(a->GetLength(), r * M_PI / 2, 1e-3);
        }
        expect_closed_chain(loop);
    }
    // The inner face has the inner radius and the outer one adds the thickness, so the sum does
    // not depend on the order of the faces.
    EXPECT_NEAR(radii, 2 * bent_inner_radius + bent_thickness, 1e-9);

    // The inside of the first leg: 50 x 40 at z = 0.
    const auto leg = convert(planar_face(bent, {0, 0, 1}, {0, 0, 0}));
    ASSERT_NE(leg, nullptr);
    // The sides of 50 and 40 give 2 * (50 + 40) = 180.
    EXPECT_NEAR(line_length_sum(*leg->GetLoop(0)), 180.0, 1e-9);
    // The inside of the second leg stands at x = 53 from z = 3 to 33.
    const auto second = convert(planar_face(bent, {-1, 0, 0}, {53, 0, 0}));
    ASSERT_NE(second, nullptr);
    GePoint4 low, high;
    second->GetLoopsBoundingBox(low, high);
    EXPECT_NEAR(low.z, 3.0, 1e-9);
    EXPECT_NEAR(high.z, 33.0, 1e-9);
    // The inside of the upright leg looks back over the first leg, towards negative x.
    expect_vector(static_cast<GePlaneSurface*>(second.get())->GetNormal(), -1, 0, 0);
    delete_body(bent);
}

TEST_F(FaceSurfaces, TubeGivesTwoCylindersAndTwoRings)
{
    BODY* body = tube();
    double radii = 0;
    for (FACE* face : faces_where(body, is_CONE)) {
        const auto surface = convert(face);
        const auto* cylinder = dynamic_cast<GeConicalSurface*>(surface.get());
        ASSERT_NE(cylinder, nullptr);
        radii += cylinder->GetMajorAxis().Length();
        ASSERT_EQ(cylinder->GetLoopCount(), 2);
    }
    // The outer radius 10 and the inner radius 8 add up to 18, whichever face comes first.
    EXPECT_NEAR(radii, 18.0, 1e-12);
    for (FACE* face : faces_where(body, is_PLANE)) {
        const auto surface = convert(face);
        const auto* ring = dynamic_cast<GePlaneSurface*>(surface.get());
        ASSERT_NE(ring, nullptr);
        ASSERT_EQ(ring->GetLoopCount(), 2);
        double ring_radii = 0;
        for (int l = 0; l < 2; ++l)
            for (const GeCircle* c : curves_of<GeCircle>(*ring->GetLoop(l)))
                ring_radii += c->GetRadius();
        EXPECT_NEAR(ring_radii, 18.0, 1e-12);
        // The ring's area is the outer disc less the inner one, 36 * pi or about 113.1, so the
        // inner loop must be subtracted.
        EXPECT_NEAR(ring->GetFaceArea(), M_PI * (100 - 64), 1e-6);
        // The two ends of the tube face opposite ways, so only the size of z is compared.
        EXPECT_NEAR(std::fabs(ring->GetNormal().z), 1.0, 1e-12);
    }
    delete_body(body);
}

TEST_F(FaceSurfaces, SplitSidesAreMergedAndTheSurfaceMarkedLoose)
{
    // A slab whose top and front faces carry an extra vertex halfway along
    // their common side.
    BODY* body = nullptr;
    // The last corner, number 8, is the midpoint (5, 0, 2) between corners 4 and 5.
    const std::vector<SPAposition> corners = {{0, 0, 0},  {10, 0, 0},  {10, 10, 0}, {0, 10, 0}, {0, 0, 2},
                                              {10, 0, 2}, {10, 10, 2}, {0, 10, 2},  {5, 0, 2}};
    // Both faces on the split side list corner 8, one running 4, 8, 5 and the other 5, 8, 4.
    // Leaving it out of one of them would leave the half sides without a matching neighbour.
    const std::vector<std::vector<int>> faces = {{0, 3, 2, 1}, {4, 8, 5, 6, 7}, {0, 1, 5, 8, 4},
                                                 {1, 2, 6, 5}, {2, 3, 7, 6},    {3, 0, 4, 7}};
    ASSERT_TRUE(api_make_polyhedron(corners, faces, body).ok());
    // Counted before the conversion, so that any entity left over from merging shows up in the
    // comparison below.
    const int entities_before = live_entity_count();
    FACE* top = planar_face(body, {0, 0, 1}, {0, 0, 2});
    ASSERT_NE(top, nullptr);
    {
        // The inner block ends the surface's life before the entities are counted again.
        const auto surface = convert(top);
        ASSERT_EQ(surface->GetLoopCount(), 1);
        EXPECT_TRUE(surface->IsLooseMatch());
        const GeBoundedCurve& loop = *surface->GetLoop(0);
        // The face has five edges, and the two halves of 5 become one line of 10, which leaves
        // four lines with a total of 40.
        ASSERT_EQ(curves_of<GeLine>(loop).size(), 4u);
        EXPECT_NEAR(line_length_sum(loop), 40.0, 1e-9);
        expect_closed_chain(loop);
    }
    // The merged line made on the way is gone again.
    EXPECT_EQ(live_entity_count(), entities_before);
    // The bottom has no extra vertex, so nothing is merged and the mark stays off.
    const auto back = convert(planar_face(body, {0, 0, -1}, {0, 0, 0}));
    EXPECT_FALSE(back->IsLooseMatch());
    delete_body(body);
}

TEST_F(FaceSurfaces, SplineFacesAreRecognisedAsPlanesAndCylinders)
{
    BODY* square = spline_square();
    FACE* flat = faces_of(square).front();
    ASSERT_TRUE(is_SPLINE(flat->geometry()));
    // Recognition is left on here, so the kind is decided by the shape and not by the spline type
    // of the kernel surface.
    const auto plane_surface = convert(flat);
    const auto* plane = dynamic_cast<GePlaneSurface*>(plane_surface.get());
    ASSERT_NE(plane, nullptr);
    EXPECT_NEAR(std::fabs(plane->GetNormal().z), 1.0, 1e-9);
    EXPECT_NEAR(plane->GetFaceArea(), 100.0, 1e-6);
    EXPECT_NEAR(line_length_sum(*plane->GetLoop(0)), 40.0, 1e-9);

    BODY* quarter = spline_quarter_cylinder(10, 20);
    ASSERT_TRUE(api_apply_transf(quarter, translate_transf({0, 0, 100})).ok());
    FACE* curved = faces_of(quarter).front();
    ASSERT_TRUE(is_SPLINE(curved->geometry()));
    const auto cylinder_surface = convert(curved);
    const auto* cylinder = dynamic_cast<GeConicalSurface*>(cylinder_surface.get());
    ASSERT_NE(cylinder, nullptr);
    EXPECT_TRUE(cylinder->IsCylinder());
    EXPECT_NEAR(cylinder->GetMajorAxis().Length(), 10.0, 1e-9);
    EXPECT_NEAR(cylinder->GetCentre().x, 0.0, 1e-9);
    EXPECT_NEAR(cylinder->GetCentre().y, 0.0, 1e-9);
    // The axis may point up or down, as both describe the same cylinder.
    EXPECT_NEAR(std::fabs(cylinder->GetAxis().z), 1.0, 1e-9);
    const auto arcs = curves_of<GeArc>(*cylinder->GetLoop(0));
    ASSERT_EQ(arcs.size(), 2u);
    // Two arcs of radius 10 give 20. They lie at z = 100 and z = 120 after the shift, which gives
    // 220 in either order.
    EXPECT_NEAR(arcs[0]->GetRadius() + arcs[1]->GetRadius(), 20.0, 1e-12);
    EXPECT_NEAR(arcs[0]->GetCentre().z + arcs[1]->GetCentre().z, 220.0, 1e-12);

    // Kept as a spline when the unfold record asks for it.
    const auto kept = convert(curved, true);
    ASSERT_NE(dynamic_cast<GeSplineSurface*>(kept.get()), nullptr);
    delete_body(square);
    delete_body(quarter);
}

TEST_F(FaceSurfaces, ASplineFaceReachingAcrossItsSeamKeepsItsOwnCentre)
{
    // The band from -60 to +60 degrees of a closed B-spline tube: its middle
    // is at angle 0, where the spline's own parameter box starts and ends.
    FACE* band = spline_tube_band_face(10.0, 20.0, -M_PI / 3, M_PI / 3);
    const auto surface = convert(band, true);
    auto* spline_surface = dynamic_cast<GeSplineSurface*>(surface.get());
    ASSERT_NE(spline_surface, nullptr);
    // The first box is the range of the whole spline, the second the part that the face reaches.
    GeSplineSurface::ParameterBox own, reach;
    ASSERT_TRUE(spline_surface->GetParameterRange(own));
    ASSERT_TRUE(spline_surface->GetSavedParameters(reach));
    // The band covers 120 of 360 degrees, about a third of the range. A reach taken from the
    // lowest to the highest parameter would run the long way round and fail this.
    EXPECT_LT(reach.u_length, own.u_length / 2.0);
    GePoint4 centre;
    GeVector3 normal;
    ASSERT_TRUE(spline_surface->GetCentreAndNormal(centre, normal));
    // Angle 0 at radius 10 is the point (10, 0), half way up the height of 20. The middle of the
    // spline's own range would be on the opposite side, near x = -10.
    EXPECT_NEAR(centre.x, 10.0, 1e-6);
    EXPECT_NEAR(centre.y, 0.0, 1e-6);
    EXPECT_NEAR(centre.z, 10.0, 1e-6);
    EXPECT_NEAR(std::fabs(normal.Normalized().x), 1.0, 1e-6);
    // The band is a face without a body, so it is deleted directly.
    api_del_entity(band);
}

TEST_F(FaceSurfaces, FacesThatCannotBeUnfoldedAreRefusedByName)
{
    BODY* ball = nullptr;
    ASSERT_TRUE(api_solid_sphere({0, 0, 0}, 5, ball).ok());
    BODY* bulge = doubly_curved_spline();
    struct Case {
        const char* name;
        FACE* face;
        const char* reason;
    };
    const Case cases[] = {
        {"sphere", faces_of(ball).front(), "sphere"},
        {"doubly curved spline", faces_of(bulge).front(), "curved in both directions"},
        {"no face", nullptr, "no face"},
    };
    for (const Case& c : cases) {
        // The pointer starts out filled, so finding it null afterwards proves that a refusal
        // clears it.
        std::unique_ptr<GeSurface> surface = std::make_unique<GePlaneSurface>();
        std::string error;
        EXPECT_FALSE(CreateGeSurfaceFromFace(c.face, surface, false, &error)) << c.name;
        EXPECT_EQ(surface, nullptr) << c.name;
        // Only a part of the message is compared, which leaves the rest of its wording free to
        // change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // A null face has no body in which it could be numbered. The others must be named by
        // position, counted from one.
        if (c.face != nullptr) {
            EXPECT_NE(error.find("face 1 of its body"), std::string::npos) << error;
        }
    }
    delete_body(ball);
    delete_body(bulge);
}

TEST_F(FaceSurfaces, ConversionNeverChangesTheSourceBody)
{
    for (BODY* body : {bent_plate(), plate_with_holes(), tube(), spline_quarter_cylinder(4, 9)}) {
        const std::string before = sat_text(body);
        // The text shows changes to the body itself, while the entity count also catches temporary
        // entities left outside it. Both are taken before the first conversion.
        const int entities = live_entity_count();
        for (FACE* face : faces_of(body))
            convert(face);
        EXPECT_EQ(sat_text(body), before);
        EXPECT_EQ(live_entity_count(), entities);
        delete_body(body);
    }
}

TEST_F(FaceSurfaces, ASurfaceOutlivesItsFace)
{
    BODY* quarter = spline_quarter_cylinder(10, 20);
    // Recognition is turned off to get a spline surface, since this cylinder would otherwise
    // become a conical one.
    const auto kept = convert(faces_of(quarter).front(), true);
    auto* spline_surface = dynamic_cast<GeSplineSurface*>(kept.get());
    ASSERT_NE(spline_surface, nullptr);
    BODY* plate = plate_with_holes();
    const auto plane = convert(planar_face(plate, {0, 0, 1}, {0, 0, 0}));

    // The unfold sheet may keep its surfaces while the model changes.
    delete_body(quarter);
    delete_body(plate);
    // Deleting the body must reset the face pointer to null, not leave it pointing at a deleted
    // entity.
    EXPECT_EQ(spline_surface->GetFace(), nullptr);
    EXPECT_EQ(plane->GetFace(), nullptr);
    // The normal at a point needs the face, so the plane refuses once the face is gone, and the
    // marker values must come through exactly.
    GeVector3 normal(7, 7, 7);
    EXPECT_FALSE(plane->GetNormalAt(GePoint4(1, 1, 0), normal, true));
    expect_vector(normal, 7, 7, 7, 0);
    // The spline surface answers from its own copy of the surface.
    GeSplineSurface::ParameterBox box;
    ASSERT_TRUE(spline_surface->GetParameterRange(box));
    // Half way along u at the start of v is still a point at distance 10 from the axis.
    const GePoint4 p = spline_surface->EvaluatePosition(box.u_start + box.u_length / 2, box.v_start);
    EXPECT_NEAR(std::hypot(p.x, p.y), 10.0, 1e-9);
    // The loops belong to the surface as well: the outline and both holes are still there.
    EXPECT_EQ(plane->GetLoopCount(), 3);
}

TEST_F(FaceSurfaces, ALoopTouchingItselfIsSplitIntoTwoLoops)
{
    FACE* face = pinched_face();
    {
        const auto surface = convert(face);
        // The main loop comes first and the part cut off at the shared point follows as a loop of
        // its own.
        ASSERT_EQ(surface->GetLoopCount(), 2);
        const GeBoundedCurve& outer = *surface->GetLoop(0);
        const GeBoundedCurve& hole = *surface->GetLoop(1);
        ASSERT_EQ(outer.GetCurveCount(), 5);
        ASSERT_EQ(hole.GetCurveCount(), 3);
        EXPECT_NEAR(line_length_sum(outer), 40.0, 1e-9);
        // The hole is a triangle with one side of 2 and two of sqrt(10), about 8.325 in all.
        EXPECT_NEAR(line_length_sum(hole), 2 + 2 * std::sqrt(10.0), 1e-9);
        expect_closed_chain(hole);
    }
    // Without the inner loops at shared points only the main loop is kept.
    services::SettingsProfile::current().set_int("Unfolder", "blnCreateInnerLoopsHasSamePointAsOuterLoop", 0);
    // The face is converted again after the setting has changed, because a surface made earlier
    // keeps the loops it was given.
    const auto surface = convert(face);
    ASSERT_EQ(surface->GetLoopCount(), 1);
    // The five curves are those of the outer loop above; the three of the triangle are dropped,
    // not joined to it.
    EXPECT_EQ(surface->GetLoop(0)->GetCurveCount(), 5);
    api_del_entity(face);
}
