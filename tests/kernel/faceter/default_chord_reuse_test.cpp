// A body read back from SAT text and faceted at the default chord (the one
// the display asks for) keeps its facets through a punch: the cut moves the
// engine's box of the body by a fraction of the resolution, and the chord
// taken from that box must still find the facets made before the cut.

#include "platform/kernel/faceter/body_facets.h"

#include "mesh_checks.h"

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Named: the tests of this folder are compiled as one unit.
namespace default_chord_reuse {

constexpr double side = 100, thickness = 5;

// A pin of radius 0.5 through the plate, made by the kernel: its wall has
// no seam edge, and the engine gives the hole it cuts a B-spline seam.
BODY* kernel_pin(double x, double y)
{
    BODY* body = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone({x, y, -1}, {x, y, thickness + 1}, 0.5, 0.5, 0.5, nullptr, body).ok());
    return body;
}

BODY* plain_plate()
{
    BODY* plate = nullptr;
    EXPECT_TRUE(api_solid_block({0, 0, 0}, {side, side, thickness}, plate).ok());
    return plate;
}

// A plate with a 3 x 3 grid of holes of radius 4 cut by the engine alone,
// as a part made elsewhere comes in: holes with straight seams.
BODY* plate_with_engine_holes()
{
    TopoDS_Compound pins;
    BRep_Builder builder;
    builder.MakeCompound(pins);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            builder.Add(pins, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20 + 30 * i, 20 + 30 * j, -1), gp::DZ()), 4,
                                                       thickness + 2)
                                  .Shape());
    occ_shape shape;
    shape.set_native(occ_hold(BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(side, side, thickness).Shape(), pins).Shape()));
    BODY* plate = nullptr;
    EXPECT_TRUE(api_occ_to_body(shape, plate).ok());
    return plate;
}

// A plate with the same holes cut by kernel pins (B-spline seams).
BODY* plate_with_kernel_holes()
{
    BODY* plate = plain_plate();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            BODY* pin = nullptr;
            EXPECT_TRUE(api_solid_cylinder_cone({20.0 + 30 * i, 20.0 + 30 * j, -1}, {20.0 + 30 * i, 20.0 + 30 * j, 6},
                                                4, 4, 4, nullptr, pin)
                            .ok());
            EXPECT_TRUE(api_subtract(pin, plate).ok());
        }
    return plate;
}

// The body as a file brings it: saved as SAT text and restored.
BODY* restored(BODY* body)
{
    ENTITY_LIST list;
    list.add(body);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    api_delent(body);
    ENTITY_LIST top;
    EXPECT_TRUE(api_restore_entity_list_from_text(text, top).ok());
    EXPECT_EQ(top.count(), 1);
    return top.count() == 1 && is_BODY(top.first()) ? static_cast<BODY*>(top.first()) : nullptr;
}

std::vector<key> welded_points(const face_facets& f)
{
    std::vector<key> keys;
    for (const SPAposition& p : f.points)
        keys.push_back(key_of(p));
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The punch touches the top, the bottom and its own new wall; the top and
// bottom take the hole into their earlier meshes where those are fine
// enough round it (a plain plate's two triangles are not).
struct restored_blank {
    const char* name;
    BODY* (*make)();
    int faces_patched;
};

const restored_blank blanks[] = {
    {"plain_plate", plain_plate, 0},
    {"plate_with_engine_holes", plate_with_engine_holes, 2},
    {"plate_with_kernel_holes", plate_with_kernel_holes, 2},
};

class DefaultChordReuse : public ::testing::TestWithParam<restored_blank> {};

TEST_P(DefaultChordReuse, APunchRemeshesOnlyTheFacesItTouched)
{
    clear_facet_cache();
    BODY* plate = restored(GetParam().make());
    ASSERT_NE(plate, nullptr);
    std::shared_ptr<const body_facets> before, after;
    ASSERT_TRUE(api_facet_body(plate, 0, before).ok());
    ASSERT_EQ(before->faces_meshed, static_cast<int>(before->faces.size()));

    // Between the holes: the plate's extent stays as it was.
    ASSERT_TRUE(api_subtract(kernel_pin(35, 35), plate).ok());
    ASSERT_TRUE(api_facet_body(plate, 0, after).ok());
    ASSERT_EQ(after->faces.size(), before->faces.size() + 1);
    EXPECT_EQ(after->chord_tolerance, before->chord_tolerance);
    EXPECT_EQ(after->faces_patched, GetParam().faces_patched);
    EXPECT_EQ(after->faces_meshed + after->faces_patched, 3);
    expect_closed(*after);

    // The body faceted from nothing at that chord gives the same points on
    // every face and edge.
    BODY* copy = nullptr;
    ASSERT_TRUE(api_copy_body(plate, copy).ok());
    std::shared_ptr<const body_facets> fresh;
    ASSERT_TRUE(api_facet_body(copy, after->chord_tolerance, fresh).ok());
    ASSERT_EQ(fresh->faces_meshed, static_cast<int>(fresh->faces.size()));
    ASSERT_EQ(fresh->faces.size(), after->faces.size());
    for (std::size_t i = 0; i < fresh->faces.size(); ++i)
        EXPECT_EQ(welded_points(fresh->faces[i]), welded_points(after->faces[i])) << "face " << i;
    ASSERT_EQ(fresh->edges.size(), after->edges.size());
    for (std::size_t i = 0; i < fresh->edges.size(); ++i)
        EXPECT_EQ(fresh->edges[i].points.size(), after->edges[i].points.size()) << "edge " << i;
    api_delent(copy);
    api_delent(plate);
}

INSTANTIATE_TEST_SUITE_P(RestoredBlanks, DefaultChordReuse, ::testing::ValuesIn(blanks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace default_chord_reuse
