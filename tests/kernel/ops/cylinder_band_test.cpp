// A sheet made directly on a cylinder between two cutting planes keeps the
// cylinder as its surface and the exact rims, so its area is the
// circumference times the distance of the rims' centres along the axis
// (a plane through the axis point raises one side of the rim as much as it
// lowers the other), and the wall grown from it towards the axis holds the
// ring area times that distance.

#include "ops_test_support.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/modeling/thicken.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/cylinder_band.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>

namespace {

SPAunit_vector tilted(double degrees)
{
    const double a = degrees * pi / 180.0;
    return normalise(SPAvector(std::sin(a), 0.0, std::cos(a)));
}

struct Band {
    const char* name;
    CylinderCut low;
    CylinderCut high;
    double centre_gap;  // of the rims, along the axis
    int circles;        // rims square to the axis
};

class CylinderBand : public testing::TestWithParam<Band> {};

TEST_P(CylinderBand, KeepsTheCylinderAndTheCircumferenceTimesTheGap)
{
    const Band& band = GetParam();
    const double r = 50.0;
    BODY* sheet = nullptr;
    const outcome made = api_cylinder_sheet_between_planes({0, 0, 0}, SPAunit_vector(0, 0, 1), r, band.low, band.high,
                                                           SPAunit_vector(1, 0, 0), sheet);
    ASSERT_TRUE(made.ok()) << made.message();
    const std::vector<FACE*> faces = faces_of(sheet);
    ASSERT_EQ(faces.size(), 1u);
    ASSERT_TRUE(is_CONE(faces[0]->geometry()));
    EXPECT_TRUE(static_cast<CONE*>(faces[0]->geometry())->def().cylinder());

    // Two rims and the seam, which the loop runs up and down.
    int rims = 0, circles = 0, seam_uses = 0;
    COEDGE* c = faces[0]->loop()->start();
    do {
        const curve& geometry = c->edge()->geometry()->equation();
        if (geometry.type() == ellipse_type) {
            ++rims;
            circles += static_cast<const ellipse&>(geometry).is_circle() ? 1 : 0;
        } else {
            ++seam_uses;
        }
        c = c->next();
    } while (c != faces[0]->loop()->start());
    EXPECT_EQ(rims, 2);
    EXPECT_EQ(circles, band.circles);
    EXPECT_EQ(seam_uses, 2);

    double area = 0.0, accuracy = 0.0;
    ASSERT_TRUE(api_ent_area(sheet, 1e-9, area, accuracy).ok());
    const double expected_area = 2.0 * pi * r * band.centre_gap;
    EXPECT_NEAR(area, expected_area, 1e-9 * expected_area);

    const double big = 1000.0;
    ASSERT_TRUE(api_sheet_thicken(sheet, -2.0, false, {-big, -big, -big}, {big, big, big}, true).ok());
    double volume = 0.0;
    ASSERT_TRUE(api_body_volume(sheet, volume).ok());
    const double expected_volume = pi * (r * r - (r - 2.0) * (r - 2.0)) * band.centre_gap;
    EXPECT_NEAR(volume, expected_volume, 1e-9 * expected_volume);
    api_delent(sheet);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CylinderBand,
    testing::Values(Band{"square_ends", {{0, 0, 0}, tilted(0)}, {{0, 0, 300}, tilted(0)}, 300.0, 2},
                    Band{"parallel_mitres", {{0, 0, 0}, tilted(45)}, {{0, 0, 300}, tilted(45)}, 300.0, 0},
                    // The plane's point off the axis: the rim's centre is
                    // where the plane meets the axis, 200 - 30 tan 30 up.
                    Band{"square_and_mitre",
                         {{0, 0, 0}, tilted(0)},
                         {{30, 0, 200}, tilted(30)},
                         200.0 + 30.0 * std::tan(pi / 6.0),
                         1},
                    Band{"opposed_mitres", {{0, 0, -40}, tilted(-20)}, {{0, 0, 260}, tilted(35)}, 300.0, 0}),
    [](const testing::TestParamInfo<Band>& p) { return std::string(p.param.name); });

// A plane along the axis makes no rim; planes that meet inside the tube
// leave no band between them. Neither makes anything.
TEST(CylinderBand, CutsThatGiveNoBandAreRefused)
{
    const struct {
        CylinderCut low, high;
    } cuts[] = {
        {{{0, 0, 0}, SPAunit_vector(1, 0, 0)}, {{0, 0, 300}, tilted(0)}},
        {{{0, 0, 0}, tilted(45)}, {{0, 0, 20}, tilted(-45)}},
        {{{0, 0, 300}, tilted(0)}, {{0, 0, 0}, tilted(0)}},
    };
    for (const auto& cut : cuts) {
        BODY* sheet = nullptr;
        EXPECT_FALSE(api_cylinder_sheet_between_planes({0, 0, 0}, SPAunit_vector(0, 0, 1), 50.0, cut.low, cut.high,
                                                       SPAunit_vector(1, 0, 0), sheet)
                         .ok());
        EXPECT_EQ(sheet, nullptr);
    }
}

}  // namespace
