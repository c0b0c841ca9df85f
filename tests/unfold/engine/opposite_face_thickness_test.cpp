// The sheet thickness measured from a face of a kernel-made sheet part to
// the face opposite it.

#include <numbers>

#include "engine_test_support.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "sheet_metal_parts.h"
#include "spline_test_faces.h"
#include "unfold/engine/opposite_face_thickness.h"

namespace {

// One leg, a bend of the given inner radius, another leg.
SheetPartShape bent_strip(double inner_radius, double thickness)
{
    SheetPartShape shape;
    shape.thickness = thickness;
    shape.inner_radius = inner_radius;
    shape.legs = {30.0, 30.0};
    shape.bend_angles = {std::numbers::pi / 2.0};
    return shape;
}

class OppositeFaceThickness : public UnfoldRunTest {
protected:
    ~OppositeFaceThickness() override
    {
        if (part.body != nullptr)
            api_delent(part.body);
    }
    void make(const SheetPartShape& shape)
    {
        part = make_sheet_part(shape);
        ASSERT_NE(part.body, nullptr);
        ASSERT_TRUE(api_get_faces(part.body, faces).ok());
    }
    // Skin piece k (leg 0, bend 0, leg 1) of the left or the right skin.
    FACE* left(int k) { return face_at(part.body, part.left_skin_probes[static_cast<std::size_t>(k)]); }
    FACE* right(int k) { return face_at(part.body, part.right_skin_probes[static_cast<std::size_t>(k)]); }

    SheetPart part;
    ENTITY_LIST faces;
};

TEST_F(OppositeFaceThickness, CoaxialCylindersOfRadiiTenAndTwelveAreTwoApart)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_strip(10.0, 2.0)));
    for (FACE* bend : {left(1), right(1)}) {
        double t = -1.0;
        ASSERT_TRUE(find_opposite_face_thickness(bend, faces, t));
        EXPECT_NEAR(t, 2.0, 1e-9);
    }
}

TEST_F(OppositeFaceThickness, ParallelSkinsOfALegGiveTheSheetThickness)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_strip(3.0, 1.5)));
    for (FACE* leg : {left(0), right(0), left(2), right(2)}) {
        double t = -1.0;
        ASSERT_TRUE(find_opposite_face_thickness(leg, faces, t));
        EXPECT_NEAR(t, 1.5, 1e-9);
    }
}

TEST_F(OppositeFaceThickness, WithoutAnOppositeFaceTheThicknessIsUntouched)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_strip(3.0, 2.0)));
    // The picked face alone, and the bend with only its own skin's faces.
    ENTITY_LIST alone;
    alone.add(left(0));
    ENTITY_LIST own_skin;
    for (int k = 0; k < 3; ++k)
        own_skin.add(left(k));
    double t = 7.0;
    EXPECT_FALSE(find_opposite_face_thickness(left(0), alone, t));
    EXPECT_FALSE(find_opposite_face_thickness(left(1), own_skin, t));
    EXPECT_FALSE(find_opposite_face_thickness(nullptr, faces, t));
    EXPECT_EQ(t, 7.0);
}

TEST_F(OppositeFaceThickness, AFaceOfMuchOtherAreaIsNotTheOppositeSkin)
{
    ASSERT_NO_FATAL_FAILURE(make(bent_strip(3.0, 2.0)));
    // The leg's end face (30 x 2) faces no skin of like area; the two legs'
    // skins stand at right angles to each other.
    ENTITY_LIST legs;
    legs.add(left(0));
    legs.add(right(2));
    double t = 7.0;
    EXPECT_FALSE(find_opposite_face_thickness(left(0), legs, t));
    EXPECT_EQ(t, 7.0);
}

// Quarter cylinders of radii 12 and 10 given as B-spline faces: the outer
// skin faces away from the axis, the inner one (reversed) towards it.
class SplineSkins : public UnfoldRunTest {
protected:
    ~SplineSkins() override
    {
        for (FACE* f : {outer, inner})
            api_delent(f);
    }
    static FACE* skin(double radius, REVBIT sense)
    {
        return new FACE(nullptr, nullptr, new SPLINE(spline_test_faces::cylinder_patch(radius)), sense);
    }
    FACE* outer = skin(12.0, FORWARD);
    FACE* inner = skin(10.0, REVERSED);
};

TEST_F(SplineSkins, SplineSkinsOfCoaxialCylindersAreTwoApart)
{
    ENTITY_LIST both;
    both.add(outer);
    both.add(inner);
    double t = -1.0;
    ASSERT_TRUE(find_opposite_face_thickness(outer, both, t));
    EXPECT_NEAR(t, 2.0, 1e-6);
    t = -1.0;
    ASSERT_TRUE(find_opposite_face_thickness(inner, both, t));
    EXPECT_NEAR(t, 2.0, 1e-6);
}

TEST_F(SplineSkins, ASplineFaceInFrontOfThePickedOneIsNotItsOppositeSkin)
{
    // Both faces turned outwards: the inner face's normal points the same
    // way as the picked face's, so it is no opposite skin.
    FACE* same_way = skin(10.0, FORWARD);
    ENTITY_LIST both;
    both.add(outer);
    both.add(same_way);
    double t = 7.0;
    EXPECT_FALSE(find_opposite_face_thickness(outer, both, t));
    EXPECT_EQ(t, 7.0);
    api_delent(same_way);
}

TEST_F(SplineSkins, ActiveDocumentFacesAreCollectedOnceAndMeasured)
{
    static ENTITY_LIST document;
    document.clear();
    document.add(outer);
    document.add(inner);
    document.add(outer);
    struct DocumentEntities : ActivePartEntities {
        ENTITY_LIST entities() override { return document; }
    } lookup;
    NeighbourSlot<ActivePartEntities>::install(&lookup);
    EXPECT_EQ(collect_active_part_faces(false).iteration_count(), 2);
    double t = -1.0;
    EXPECT_TRUE(calculate_sheet_thickness(outer, t));
    EXPECT_NEAR(t, 2.0, 1e-6);
    NeighbourSlot<ActivePartEntities>::install(nullptr);
    EXPECT_EQ(collect_active_part_faces(false).iteration_count(), 0);
}

}  // namespace
