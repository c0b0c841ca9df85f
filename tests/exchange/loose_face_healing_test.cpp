#include "exchange/translator/loose_face_healing.h"

#include "test_shapes.h"

#include <gtest/gtest.h>

namespace {

using namespace exchange_testing;

// A closed body whose faces arrive unconnected is sewn back into its solid,
// and a coloured face keeps its colour on the face that replaces it.
TEST(LooseFaceHealing, SewsAClosedBodyBackIntoItsSolidWithItsFaceColours)
{
    const ShapeHandle plate = make_bent_plate();
    TranslatedBody body;
    body.shape = loose_faces_of(plate);
    body.face_colours[7] = RgbColour{0.0, 1.0, 0.0};
    const auto green_centre = face_centre(body.shape, 7);

    EXPECT_EQ(heal_loose_faces(body), 1);
    const ShapeMeasure m = measure(body.shape);
    EXPECT_EQ(m.solids, 1);
    EXPECT_EQ(m.faces, BentPlate::face_count);
    EXPECT_NEAR(m.volume, BentPlate::volume(), BentPlate::volume() * 1e-6);
    ASSERT_EQ(body.face_colours.size(), 1u);
    const auto centre = face_centre(body.shape, body.face_colours.begin()->first);
    for (std::size_t axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(centre[axis], green_centre[axis], 1e-6);
}

TEST(LooseFaceHealing, LeavesSolidsAndOpenSheetsAlone)
{
    TranslatedBody solid;
    solid.shape = make_bent_plate();
    EXPECT_EQ(heal_loose_faces(solid), 0);
    EXPECT_EQ(measure(solid.shape).faces, BentPlate::face_count);

    // With one face missing the faces cannot close: the body stays as it came.
    TranslatedBody sheet;
    sheet.shape = loose_faces_of(make_bent_plate(), 0);
    EXPECT_EQ(heal_loose_faces(sheet), 0);
    EXPECT_EQ(measure(sheet.shape).solids, 0);
    EXPECT_EQ(measure(sheet.shape).faces, BentPlate::face_count - 1);
}

}  // namespace
