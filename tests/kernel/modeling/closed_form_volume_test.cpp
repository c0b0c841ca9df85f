// The closed-form volume of planes and cylinders: the number the engine's
// integration gives (to 1e-9 of it) and the one the shape's own formula
// gives, and no value for faces it does not cover.

#include "platform/kernel/modeling/closed_form_volume.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <numbers>
#include <optional>
#include <string>

namespace {

const double pi_value = std::numbers::pi;

// The third argument makes the integration count closed shells only, so the lone open face adds
// nothing and comes out as 0, the value its table row expects. The mass is the signed volume
// because the density is 1.
double engine_volume(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props, true);
    return props.Mass();
}

// Starts at z = -1, so with the default height of 4 it ends at z = 3. It passes through the plate
// (z from 0 to 2) with 1 to spare on both sides, and no cap of the tool coincides with a plate
// face.
TopoDS_Shape rod(double x, double y, double radius, double height = 4.0)
{
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, -1.0), gp_Dir(0, 0, 1)), radius, height).Shape();
}

// The three holes lie wholly inside the 40 x 20 outline and do not overlap, so their areas simply
// subtract: 1600 - 2 * pi * (9 + 2.25 + 4), about 1504.18. Moving or resizing a hole must keep
// this true, or the expected values in the table no longer hold.
TopoDS_Shape plate_with_holes()
{
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 40.0, 20.0, 2.0).Shape();
    for (const TopoDS_Shape& hole : {rod(10, 10, 3), rod(25, 8, 1.5), rod(35, 15, 2)})
        plate = BRepAlgoAPI_Cut(plate, hole).Shape();
    return plate;
}

// The true asks for copied geometry, so the transformation is worked into the surfaces themselves
// instead of being kept as a location on the shape.
TopoDS_Shape moved(const TopoDS_Shape& shape, const gp_Trsf& how) { return BRepBuilderAPI_Transform(shape, how, true); }

struct volume_case {
    const char* name;
    std::function<TopoDS_Shape()> make;
    // Volume of the shape as made, not reversed. Zero also switches off the inside-out check in
    // the test body.
    double expected;
};

const volume_case covered[] = {
    {"box", [] { return BRepPrimAPI_MakeBox(gp_Pnt(3, -2, 5), 40.0, 20.0, 2.0).Shape(); }, 1600.0},
    {"plate with round holes", plate_with_holes, 1600.0 - 2.0 * pi_value * (9.0 + 2.25 + 4.0)},
    {"cylinder", [] { return rod(7, -3, 3, 5); }, pi_value * 9.0 * 5.0},
    {"ring sector",
     [] {
         // Both quarter cylinders share this axis system, so their flat sides start at the same
         // angle and the cut leaves a quarter ring: pi / 4 * (25 - 9) * 30 = 120 * pi, about
         // 376.99.
         const gp_Ax2 axis(gp_Pnt(5, 6, 7), gp_Dir(1, 1, 0));
         return BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(axis, 5.0, 30.0, pi_value / 2.0).Shape(),
                                BRepPrimAPI_MakeCylinder(axis, 3.0, 30.0, pi_value / 2.0).Shape())
             .Shape();
     },
     pi_value / 4.0 * (25.0 - 9.0) * 30.0},
    {"mirrored plate (left-handed frames)",
     [] {
         gp_Trsf mirror;
         // Given a gp_Ax2, SetMirror reflects in a plane, which flips handedness. The gp_Ax1
         // overload would be a half turn and keep the frames right-handed.
         mirror.SetMirror(gp_Ax2(gp_Pnt(1, 2, 3), gp_Dir(1, 0.5, 0)));
         return moved(plate_with_holes(), mirror);
     },
     1600.0 - 2.0 * pi_value * (9.0 + 2.25 + 4.0)},
    {"turned and moved plate",
     [] {
         gp_Trsf turn;
         turn.SetRotation(gp_Ax1(gp_Pnt(100, -50, 20), gp_Dir(1, 2, 3)), 0.7);
         // Moved only attaches a location and leaves the surfaces where they were, so this case
         // fails if the face locations are ignored.
         return plate_with_holes().Moved(TopLoc_Location(turn));
     },
     1600.0 - 2.0 * pi_value * (9.0 + 2.25 + 4.0)},
    {"an open face encloses nothing",
     [] { return BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), 0, 5, 0, 5).Shape(); }, 0.0},
};

class closed_form_volume_of : public ::testing::TestWithParam<volume_case> {};

TEST_P(closed_form_volume_of, is_the_engines_and_the_formulas)
{
    const volume_case& c = GetParam();
    const TopoDS_Shape shape = c.make();
    const std::optional<double> volume = closed_form_volume(shape);
    ASSERT_TRUE(volume.has_value());
    // The tolerance is relative but never below 1e-9: about 1.6e-6 for the box of 1600, and 1e-9
    // for the open face, where a purely relative one would be zero.
    EXPECT_NEAR(*volume, c.expected, 1e-9 * std::max(1.0, c.expected));
    EXPECT_NEAR(*volume, engine_volume(shape), 1e-9 * std::max(1.0, c.expected));
    // Turned inside out, the solid encloses the same volume negatively.
    if (c.expected > 0.0) {
        EXPECT_NEAR(*closed_form_volume(shape.Reversed()), -c.expected, 1e-9 * c.expected);
    }
}

// Test names may hold only letters, digits and underscores, so "ring sector" becomes
// "ring_sector". Names in the table must still differ after this replacement.
INSTANTIATE_TEST_SUITE_P(cases, closed_form_volume_of, ::testing::ValuesIn(covered), [](const auto& info) {
    std::string name;
    for (const char ch : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// A sphere, and a cylinder cut by a slanted plane (its rim is no straight
// line in the cylinder's parameters), are left to the engine.
TEST(ClosedFormVolume, OtherFacesGiveNoValue)
{
    EXPECT_FALSE(closed_form_volume(BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 4.0).Shape()).has_value());
    const TopoDS_Shape slab =
        moved(BRepPrimAPI_MakeBox(gp_Pnt(-10, -10, 0), 20.0, 20.0, 10.0).Shape(),
              [] {
                  gp_Trsf tilt;
                  tilt.SetRotation(gp_Ax1(gp_Pnt(0, 0, 3), gp_Dir(1, 0, 0)), 0.4);
                  return tilt;
              }());
    // The slab's tilted underside crosses the rod's axis at z = 3 - 3 / cos(0.4), about -0.26, so
    // a stub remains between the rod's lower cap at z = -1 and the slanted plane.
    const TopoDS_Shape slanted_cut = BRepAlgoAPI_Cut(rod(0, 0, 2, 8), slab).Shape();
    // Shows that the cut left a real solid, so the missing value below cannot come from an empty
    // shape.
    ASSERT_GT(engine_volume(slanted_cut), 0.0);
    EXPECT_FALSE(closed_form_volume(slanted_cut).has_value());
}

}  // namespace
