/*
 * Walks the triangles of a body's facets and boils them down to one verdict or one number. The
 * checks of closure and of normals report through gtest themselves, while angles and areas are
 * returned for the calling test to compare. Each face holds its own points, so corners are matched
 * across faces through key_of. The default mesher's figure comes from the body converted to an
 * Open CASCADE shape and meshed there.
 */
#include "mesh_checks.h"

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/topology/body.h"

#include <TopoDS_Shape.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Vec.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

key key_of(const SPAposition& p)
{
    // Rounding, unlike truncating, gives 4.9999999999 and 5.0000000001 the same key, 50000000.
    return {std::llround(p.x() * 1e7), std::llround(p.y() * 1e7), std::llround(p.z() * 1e7)};
}

void expect_closed(const body_facets& facets)
{
    std::map<std::pair<key, key>, int> sides;
    for (const face_facets& f : facets.faces)
        for (std::size_t t = 0; t + 2 < f.triangles.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const key a = key_of(f.points[static_cast<std::size_t>(f.triangles[t + k])]);
                const key b = key_of(f.points[static_cast<std::size_t>(f.triangles[t + (k + 1) % 3])]);
                ++sides[{a, b}];
            }
    int open = 0;
    for (const auto& [side, n] : sides) {
        auto back = sides.find({side.second, side.first});
        // In a mesh otherwise closed, a missing triangle leaves three sides without a reverse and
        // a flipped one doubles three, so either adds 3 here.
        if (n != 1 || back == sides.end() || back->second != 1)
            ++open;
    }
    EXPECT_EQ(open, 0) << "of " << sides.size() << " triangle sides";
}

double smallest_angle(const body_facets& facets)
{
    double smallest = 180;
    for (const face_facets& f : facets.faces)
        for (std::size_t t = 0; t + 2 < f.triangles.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const SPAposition& a = f.points[static_cast<std::size_t>(f.triangles[t + k])];
                const SPAposition& b = f.points[static_cast<std::size_t>(f.triangles[t + (k + 1) % 3])];
                const SPAposition& c = f.points[static_cast<std::size_t>(f.triangles[t + (k + 2) % 3])];
                const SPAvector u = b - a, v = c - a;
                // atan2 of the cross product's length and the dot product stays accurate for
                // slivers, where an arc cosine would lose digits.
                const double angle = std::atan2((u * v).len(), u % v) * 180 / std::numbers::pi;
                smallest = std::min(smallest, angle);
            }
    return smallest;
}

double smallest_angle_of_default_mesher(const BODY* body, double chord)
{
    occ_shape shape;
    EXPECT_TRUE(api_body_to_occ(body, shape).ok());
    const TopoDS_Shape& s = occ_native(shape);
    // The constructor does the meshing and stores the result in the shape. The deflection is
    // absolute, and the angular limit is 0.5 rad, as in expect_normals_within_the_angle.
    BRepMesh_IncrementalMesh(s, chord, false, 0.5, false);
    double smallest = 180;
    for (TopExp_Explorer f(s, TopAbs_FACE); f.More(); f.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(TopoDS::Face(f.Current()), loc);
        // Triangles and nodes count from 1, and a face without a triangulation is passed over. loc
        // can be ignored because moving a face leaves its angles alone.
        for (int i = 1; tri && i <= tri->NbTriangles(); ++i) {
            int n[3];
            tri->Triangle(i).Get(n[0], n[1], n[2]);
            for (int k = 0; k < 3; ++k) {
                const gp_Vec u(tri->Node(n[k]), tri->Node(n[(k + 1) % 3]));
                const gp_Vec v(tri->Node(n[k]), tri->Node(n[(k + 2) % 3]));
                smallest = std::min(smallest, u.Angle(v) * 180 / std::numbers::pi);
            }
        }
    }
    return smallest;
}

void expect_normals_within_the_angle(const body_facets& facets)
{
    int bad = 0;
    for (const face_facets& f : facets.faces)
        for (std::size_t t = 0; t + 2 < f.triangles.size(); t += 3) {
            const auto a = static_cast<std::size_t>(f.triangles[t]);
            const auto b = static_cast<std::size_t>(f.triangles[t + 1]);
            const auto c = static_cast<std::size_t>(f.triangles[t + 2]);
            const SPAvector n = (f.points[b] - f.points[a]) * (f.points[c] - f.points[a]);
            // Dividing by a zero length would give NaN, whose comparison below is false, and the
            // triangle would pass unnoticed.
            if (n.len() <= 0) {
                ++bad;
                continue;
            }
            for (std::size_t corner : {a, b, c})
                if ((n / n.len()) % f.normals[corner] < std::cos(0.5))
                    ++bad;
        }
    EXPECT_EQ(bad, 0);
}

double mesh_area(const face_facets& face)
{
    double area = 0;
    for (std::size_t t = 0; t + 2 < face.triangles.size(); t += 3) {
        const SPAposition& a = face.points[static_cast<std::size_t>(face.triangles[t])];
        const SPAposition& b = face.points[static_cast<std::size_t>(face.triangles[t + 1])];
        const SPAposition& c = face.points[static_cast<std::size_t>(face.triangles[t + 2])];
        // Lengths have no sign, so a folded-over triangle adds area instead of cancelling some,
        // and the total comes out too large.
        area += ((b - a) * (c - a)).len() / 2;
    }
    return area;
}
