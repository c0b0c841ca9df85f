// A first face that is a cone, or a spline, starts the flat pattern on an
// auxiliary plane built on the reference line: the half of a cone frustum
// (radius 10 at z = 0, 5 at z = 20, y <= 0) with a flange tangent to it
// along its generator in y = 0, and the same with a half cylinder whose
// face is an exact B-spline, unfold to the same flat (extents and area, to
// 1e-6) whether the run starts on the flange or on the curved face. The
// plane itself: a pentagon of area 7 L^2 / 32 beside the face.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine_test_support.h"
#include "spline_test_faces.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/engine/auxiliary_plane.h"
#include "unfold/faces/face_surface.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_database.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

// The curved face of the solid's y <= 0 half: its largest one on a cone
// (or cylinder).
FACE* curved_half(BODY* solid)
{
    BODY* upper = nullptr;
    EXPECT_TRUE(api_solid_block({-30, 0, -1}, {30, 30, 31}, upper).ok());
    EXPECT_TRUE(api_subtract(upper, solid).ok());
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(solid, faces).ok());
    FACE* found = nullptr;
    for (ENTITY* e : faces) {
        auto* f = static_cast<FACE*>(e);
        if (is_CONE(f->geometry()) && (found == nullptr || face_area(f) > face_area(found)))
            found = f;
    }
    return found;
}

// A planar sheet through the four corners.
BODY* flange(const std::vector<SPAposition>& corners)
{
    EDGE* edges[4] = {};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(api_mk_ed_line(corners[i], corners[(i + 1) % 4], edges[i]).ok());
    BODY* sheet = nullptr;
    EXPECT_TRUE(api_make_ewire(4, edges, sheet).ok());
    ENTITY_LIST covered;
    EXPECT_TRUE(api_cover_wires(sheet, nullptr, covered).ok());
    return sheet;
}

FACE* only_face(BODY* body)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    return faces.count() == 1 ? static_cast<FACE*>(faces[0]) : nullptr;
}

struct Flat {
    GePoint4 low, high;
    double area = 0.0;
    int faces = 0;
};

class AuxiliaryPlaneStart : public UnfoldRunTest {
protected:
    ~AuxiliaryPlaneStart() override
    {
        for (BODY* b : bodies)
            api_del_entity(b);
    }

    // Curved face id 0, flange id 1; the run starts on `first`.
    Flat unfold(FACE* curved, FACE* flat_face, int first, const SPAposition& a, const SPAposition& b)
    {
        GeDatabase in, out;
        GeFlatPattern pattern;
        GeUnfold run;
        for (FACE* f : {curved, flat_face}) {
            std::unique_ptr<GeSurface> s;
            std::string why;
            EXPECT_TRUE(CreateGeSurfaceFromFace(f, s, true, &why)) << why;
            if (s == nullptr)
                return {};
            s->m_id = in.GetCount();
            in.AddSurface(std::move(s));
        }
        run.Prepare(&in, &out, &pattern);
        run.SetThickness(0.0);
        if (first == 0) {
            run.SetUnfoldOrder({0, 1});
            run.SetPartners({-1, 0});
        } else {
            run.SetUnfoldOrder({1, 0});
            run.SetPartners({0, -1});
        }
        EXPECT_EQ(run.ProduceFlatPatern(GePoint4(a), GePoint4(b)), 1) << run.GetErrorText();
        Flat flat;
        flat.faces = out.GetCount();
        output_box(out, flat.low, flat.high);
        for (int i = 0; i < out.GetCount(); ++i)
            flat.area += std::fabs(out.GetAt(i)->GetLoop(0)->GetArea(GeVector3(0, 0, 1)));
        return flat;
    }

    void expect_same_flat(FACE* curved, const SPAposition& a, const SPAposition& b)
    {
        ASSERT_NE(curved, nullptr);
        // Round the same way as the curved face: both are the outer skin.
        BODY* sheet = flange({a, a + SPAvector(0, 30, 0), b + SPAvector(0, 30, 0), b});
        bodies.push_back(sheet);
        FACE* flat_face = only_face(sheet);
        ASSERT_NE(flat_face, nullptr);
        const Flat from_flange = unfold(curved, flat_face, 1, a, b);
        const Flat from_curve = unfold(curved, flat_face, 0, a, b);
        ASSERT_EQ(from_flange.faces, 2);
        ASSERT_EQ(from_curve.faces, 2);
        EXPECT_TRUE(from_curve.low.AsVector().IsEqual(from_flange.low, 1e-6))
            << from_curve.low.x << " " << from_curve.low.y << " / " << from_flange.low.x << " " << from_flange.low.y;
        EXPECT_TRUE(from_curve.high.AsVector().IsEqual(from_flange.high, 1e-6))
            << from_curve.high.x << " " << from_curve.high.y << " / " << from_flange.high.x << " "
            << from_flange.high.y;
        EXPECT_NEAR(from_curve.area, from_flange.area, 1e-6);
        EXPECT_GT(from_flange.area, 600.0) << "the flange's 30 x (slant) and the curved face";
    }

    std::vector<BODY*> bodies;
};

TEST_F(AuxiliaryPlaneStart, AConeStartFaceGivesTheFlatOfAPlaneStart)
{
    BODY* frustum = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 20}, 10, 10, 5, nullptr, frustum).ok());
    bodies.push_back(frustum);
    FACE* cone = curved_half(frustum);
    ASSERT_NE(cone, nullptr);
    std::unique_ptr<GeSurface> probe;
    ASSERT_TRUE(CreateGeSurfaceFromFace(cone, probe, true));
    EXPECT_TRUE(wants_auxiliary_plane(*probe));

    // The pentagon on the generator from (10, 0, 0) to (5, 0, 20), of length
    // L, reaches L/4 across it, away from the face (which lies at y <= 0).
    AuxiliaryPlane aux;
    ASSERT_TRUE(build_auxiliary_plane(*probe, 1, P(10, 0, 0), P(5, 0, 20), nullptr, 0.0, aux));
    const double length = std::sqrt(425.0);
    EXPECT_EQ(aux.plane->m_state, 1056);
    EXPECT_NEAR(aux.plane->GetFaceArea(), 7.0 * length * length / 32.0, 1e-12);
    ASSERT_EQ(aux.vertices.GetSize(), 5);
    ASSERT_EQ(aux.flat_points.GetSize(), 5);
    EXPECT_FALSE(aux.ruling_used);
    double widest = 0.0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(aux.vertices[i].y, -1e-9);
        widest = std::max(widest, aux.vertices[i].y);
    }
    EXPECT_NEAR(widest, length / 4.0, 1e-9);
    EXPECT_NEAR(std::fabs(aux.flat->GetLoop(0)->GetArea(GeVector3(0, 0, 1))), 7.0 * length * length / 32.0, 1e-9);

    expect_same_flat(cone, SPAposition(10, 0, 0), SPAposition(5, 0, 20));
}

TEST_F(AuxiliaryPlaneStart, ASplineStartFaceGivesTheFlatOfAPlaneStart)
{
    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 20}, 10, 10, 10, nullptr, cylinder).ok());
    bodies.push_back(cylinder);
    FACE* half = curved_half(cylinder);
    ASSERT_NE(half, nullptr);
    ASSERT_TRUE(spline_test_faces::convert_to_bspline(half));
    std::unique_ptr<GeSurface> probe;
    ASSERT_TRUE(CreateGeSurfaceFromFace(half, probe, true));
    EXPECT_TRUE(wants_auxiliary_plane(*probe));
    expect_same_flat(half, SPAposition(10, 0, 0), SPAposition(10, 0, 20));
}

}  // namespace
