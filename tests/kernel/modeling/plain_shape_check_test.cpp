// Which shapes the boolean input check may pass without asking the engine:
// a flat face bounded once round one circle or by a polygon whose sides keep
// apart, and a right circular cylinder; nothing near those. And which flat
// faces with round holes a blank's check may pass as clear of each other.

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/modeling/plain_shape_check.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// The circle lies in z = 0 with its centre on the x axis, which is what lets face_of put it on the
// XOY plane.
gp_Circ circle(double radius, double x = 0.0) { return gp_Circ(gp_Ax2(gp_Pnt(x, 0, 0), gp::DZ()), radius); }

// The plane is fixed at z = 0, so the wire handed in must lie there too.
TopoDS_Shape face_of(const TopoDS_Wire& outer) { return BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), outer).Shape(); }

TopoDS_Shape disk(double radius, double x = 0.0)
{
    return face_of(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle(radius, x))).Wire());
}

// The cuts are angles in radians on the circle of radius 5, and each neighbouring pair gives one
// arc. The last must be the first plus 2 pi for the wire to close: {0.5, 2.0, 4.0, 0.5 + 2 pi}
// gives three arcs.
TopoDS_Shape disk_of_arcs(const std::vector<double>& cuts)
{
    BRepBuilderAPI_MakeWire wire;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
        wire.Add(BRepBuilderAPI_MakeEdge(circle(5), cuts[i], cuts[i + 1]).Edge());
    return face_of(wire.Wire());
}

TopoDS_Shape half_disk()
{
    BRepBuilderAPI_MakeWire wire;
    wire.Add(BRepBuilderAPI_MakeEdge(circle(5), 0.0, pi).Edge());
    // The arc ends at (-5, 0, 0), so the straight side starts there and runs back to (5, 0, 0) to
    // close the wire.
    wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(-5, 0, 0), gp_Pnt(5, 0, 0)).Edge());
    return face_of(wire.Wire());
}

TopoDS_Shape ring()
{
    BRepBuilderAPI_MakeFace face(gp_Pln(gp::XOY()), BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle(5))).Wire());
    TopoDS_Wire inner = BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle(2))).Wire();
    // The inner circle must run against the outer one to bound a hole; unreversed, it would turn
    // the same way as the outline.
    inner.Reverse();
    face.Add(inner);
    return face.Shape();
}

TopoDS_Shape polygon(const std::vector<gp_Pnt>& corners)
{
    BRepBuilderAPI_MakeWire wire;
    for (std::size_t i = 0; i < corners.size(); ++i)
        wire.Add(BRepBuilderAPI_MakeEdge(corners[i], corners[(i + 1) % corners.size()]).Edge());
    return face_of(wire.Wire());
}

// The disk lies in z = 0, so a vector along z sweeps it to a right cylinder, while one such as (1,
// 0, 4) leans the side and gives an oblique one.
TopoDS_Shape disk_swept(const gp_Vec& along) { return BRepPrimAPI_MakePrism(disk(3), along).Shape(); }

TopoDS_Shape compound_of(const std::vector<TopoDS_Shape>& shapes)
{
    TopoDS_Compound all;
    BRep_Builder builder;
    builder.MakeCompound(all);
    for (const TopoDS_Shape& s : shapes)
        builder.Add(all, s);
    return all;
}

// The checks take the kernel's own shape type, so the native shape is wrapped in a shared pointer
// first. Copying a TopoDS_Shape copies a light handle; the geometry beneath stays shared.
occ_shape held(const TopoDS_Shape& shape)
{
    occ_shape s;
    s.set_native(std::make_shared<TopoDS_Shape>(shape));
    return s;
}

TEST(PlainShapeCheck, OnlyPlainRoundFacesPolygonsAndRightCylindersPass)
{
    // The flag named round is the expected answer, and it is true for the plain polygons as well
    // as for the disks and cylinders.
    struct Case {
        std::string name;
        std::function<TopoDS_Shape()> make;
        bool round;
    };
    // The refused polygons each fail differently. The bow tie's sides cross at (2, 2). The folded
    // one runs from x = 10 back to x = 4 over its own first side. The notch's tip at (5, 1e-7)
    // comes within 1e-7 of the bottom side without meeting it. Among the swept shapes, sweeping an
    // edge rather than a disk leaves the cylinder's side without its end faces. The last two rows
    // pair a good disk with something more, so a check that looked at the first face alone would
    // wrongly pass them.
    const std::vector<Case> cases = {
        {"disk", [] { return disk(5); }, true},
        {"disk of two arcs", [] { return disk_of_arcs({0.0, pi, 2 * pi}); }, true},
        {"disk of three arcs", [] { return disk_of_arcs({0.5, 2.0, 4.0, 0.5 + 2 * pi}); }, true},
        {"half disk", half_disk, false},
        {"ring", ring, false},
        {"rectangle", [] { return polygon({{0, 0, 0}, {30, 0, 0}, {30, 20, 0}, {0, 20, 0}}); }, true},
        {"L-shaped outline", [] { return polygon({{0, 0, 0}, {30, 0, 0}, {30, 5, 0}, {5, 5, 0}, {5, 20, 0}, {0, 20, 0}}); },
         true},
        {"bow tie", [] { return polygon({{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 4, 0}}); }, false},
        {"side folding back along its neighbour", [] { return polygon({{0, 0, 0}, {10, 0, 0}, {4, 0, 0}, {4, 6, 0}}); },
         false},
        {"notch closing to within a tolerance",
         [] { return polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 10, 0}, {5, 1e-7, 0}, {4, 10, 0}, {0, 10, 0}}); },
         false},
        {"right cylinder", [] { return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 2, -1), gp::DZ()), 3, 4).Shape(); },
         true},
        {"disk swept along its axis", [] { return disk_swept(gp_Vec(0, 0, 4)); }, true},
        {"disk swept aslant", [] { return disk_swept(gp_Vec(1, 0, 4)); }, false},
        {"box", [] { return BRepPrimAPI_MakeBox(4, 4, 4).Shape(); }, false},
        {"disk swept into a cylinder's side only", [] { return BRepPrimAPI_MakePrism(
                BRepBuilderAPI_MakeEdge(circle(3)).Edge(), gp_Vec(0, 0, 4)).Shape(); }, false},
        {"two disks", [] { return compound_of({disk(5), disk(5, 20)}); }, false},
        {"disk and a loose edge",
         [] { return compound_of({disk(5), BRepBuilderAPI_MakeEdge(gp_Pnt(10, 0, 0), gp_Pnt(12, 0, 0)).Edge()}); },
         false},
    };
    // EXPECT lets the loop run on after a mismatch, and the printed name tells which row it was.
    for (const Case& c : cases)
        EXPECT_EQ(is_plainly_simple(held(c.make())), c.round) << c.name;
    // A shape that never had a native shape set must be refused too, not passed for want of
    // anything to object to.
    EXPECT_FALSE(is_plainly_simple(occ_shape()));
}

// A flat face at height z: a 100 x 60 rectangle, or a circle of radius 50
// about (50, 30), with round holes (x, y, radius).
struct flat_hole {
    double x, y, radius;
};

// Holes are added just as given, with no test against each other or the outline; the table below
// relies on this to build overlapping and crossing ones.
TopoDS_Shape flat_face_with_holes(double z, const std::vector<flat_hole>& holes, bool round_outline = false)
{
    // The plane, the outline and the holes all take the same z, so the wires lie on the face's own
    // plane.
    const gp_Pln plane(gp_Pnt(0, 0, z), gp::DZ());
    TopoDS_Wire outline;
    if (round_outline) {
        outline = BRepBuilderAPI_MakeWire(
                      BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(50, 30, z), gp::DZ()), 50)).Edge())
                      .Wire();
    } else {
        const gp_Pnt corners[] = {{0, 0, z}, {100, 0, z}, {100, 60, z}, {0, 60, z}};
        BRepBuilderAPI_MakeWire wire;
        for (int i = 0; i < 4; ++i)
            wire.Add(BRepBuilderAPI_MakeEdge(corners[i], corners[(i + 1) % 4]).Edge());
        outline = wire.Wire();
    }
    BRepBuilderAPI_MakeFace face(plane, outline);
    for (const flat_hole& h : holes) {
        TopoDS_Wire inner =
            BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(gp_Ax2(gp_Pnt(h.x, h.y, z), gp::DZ()), h.radius)))
                .Wire();
        inner.Reverse();
        face.Add(inner);
    }
    return face.Shape();
}

// Gives 9 x 5 = 45 holes with centres from (10, 10) to (90, 50). Neighbours are 10 apart with
// radius 3, which leaves 4 between them, and the outermost stay 7 clear of the 100 x 60 outline.
std::vector<flat_hole> grid_of_holes()
{
    std::vector<flat_hole> holes;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 5; ++j)
            holes.push_back({10.0 + 10.0 * i, 10.0 + 10.0 * j, 3.0});
    return holes;
}

// Two faces of a box, by their order in the box.
TopoDS_Shape faces_of_box(int first, int second)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(4, 4, 4).Shape();
    std::vector<TopoDS_Shape> faces;
    // The indices follow the explorer's order, in which faces 0 and 1 are opposite and 0 and 2
    // share an edge; the table below depends on it. An index past the last face makes at() throw.
    for (TopExp_Explorer e(box, TopAbs_FACE); e.More(); e.Next())
        faces.push_back(e.Current());
    return compound_of({faces.at(static_cast<std::size_t>(first)), faces.at(static_cast<std::size_t>(second))});
}

TEST(PlainShapeCheck, FlatFacesWithRoundHolesClearOfEachOtherPass)
{
    struct Case {
        std::string name;
        std::function<TopoDS_Shape()> make;
        bool plain;
    };
    // The refused holes sit at or past the limit. Centres 8 apart with radii 5 + 5 overlap, and 10
    // apart they just touch. A hole at x = 5 with radius 5 touches the side x = 0, and one at x =
    // 98 reaches 103, past the side at 100. In the round plate the hole at (95, 30) is 45 from the
    // centre, and 45 + 6 = 51 exceeds the outline's 50. Whole faces are compared as well: two
    // sides 1e-8 apart count as touching, and neighbouring box faces meet along an edge.
    const std::vector<Case> cases = {
        {"a plate's two sides with a grid of holes",
         [] { return compound_of({flat_face_with_holes(0, grid_of_holes()), flat_face_with_holes(5, grid_of_holes())}); },
         true},
        {"one side without holes", [] { return compound_of({flat_face_with_holes(0, {})}); }, true},
        {"a round plate with two holes",
         [] { return compound_of({flat_face_with_holes(0, {{30, 30, 5}, {70, 30, 5}}, true)}); }, true},
        {"two holes overlapping",
         [] { return compound_of({flat_face_with_holes(0, {{20, 20, 5}, {28, 20, 5}})}); }, false},
        {"two holes touching", [] { return compound_of({flat_face_with_holes(0, {{20, 20, 5}, {30, 20, 5}})}); },
         false},
        {"a hole touching the outline", [] { return compound_of({flat_face_with_holes(0, {{5, 20, 5}})}); }, false},
        {"a hole crossing the outline", [] { return compound_of({flat_face_with_holes(0, {{98, 20, 5}})}); }, false},
        {"a hole reaching the round outline",
         [] { return compound_of({flat_face_with_holes(0, {{95, 30, 6}}, true)}); }, false},
        {"two sides close enough to touch",
         [] { return compound_of({flat_face_with_holes(0, {}), flat_face_with_holes(1e-8, {})}); }, false},
        {"opposite faces of a box", [] { return faces_of_box(0, 1); }, true},
        {"neighbouring faces of a box", [] { return faces_of_box(0, 2); }, false},
        {"a cylinder's side", [] { return compound_of({disk_swept(gp_Vec(0, 0, 4))}); }, false},
        {"a side and a loose edge",
         [] {
             // The edge lies at z = 9, well away from the face at z = 0, so the refusal must come
             // from the edge being there at all and not from contact.
             return compound_of({flat_face_with_holes(0, {}),
                                 BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 9), gp_Pnt(2, 0, 9)).Edge()});
         },
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(are_plainly_simple_flat_faces(held(c.make())), c.plain) << c.name;
    // As with the other check, a shape holding nothing must not pass.
    EXPECT_FALSE(are_plainly_simple_flat_faces(occ_shape()));
}

}  // namespace
