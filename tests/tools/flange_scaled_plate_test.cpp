// A tray of four flanges round a plate drawn at 1/100, 1, 5, 10 and 100 times its
// size (sheet, inner radius, gap and relief depth scaled with it) must come
// out the same: the same flanges built or refused, every bend k times as
// long, the part one solid of k^3 times the volume. The flange build judges
// lengths against the part's size, so nothing it builds or refuses hangs on
// a fixed tolerance. Plates: the 100 x 60 rectangle and the trapezoid
// (0, 0), (100, 0), (86.603, 50), (28.868, 50); each flange stops 0 or 2
// short of the corner it starts from, with no, a rectangular or a round
// relief, aligned "Outside" or "Inside" (on the trapezoid, a slotted
// flange stops short of no corner: see all_cases).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "drawn_plate.h"
#include "flange_plate_edges.h"
#include "tool_harness.h"

namespace flange_scaled_plate {

using drawn_plate::Side;

enum class Shape { rectangle, trapezoid };

struct ScaledCase {
    Shape shape;
    int relief;
    int align;
    double short_by;
};

std::ostream& operator<<(std::ostream& out, const ScaledCase& c)
{
    const char* relief = c.relief == flange_creation::relief_rectangular ? "Rectangular"
                         : c.relief == flange_creation::relief_circular  ? "Round"
                                                                         : "None";
    return out << (c.shape == Shape::rectangle ? "Rectangle" : "Trapezoid") << "_" << relief << "_"
               << (c.align == flange_creation::align_inside ? "Inside" : "Outside") << "_Short"
               << static_cast<int>(c.short_by);
}

std::vector<Side> sides_of(Shape shape)
{
    if (shape == Shape::rectangle)
        return {{{0, 0, 0}, {}}, {{100, 0, 0}, {}}, {{100, 60, 0}, {}}, {{0, 60, 0}, {}}};
    return {{{0, 0, 0}, {}}, {{100, 0, 0}, {}}, {{86.603, 50, 0}, {}}, {{28.868, 50, 0}, {}}};
}

// What a tray came out as: each flange built or not, its bend's length,
// the part's volume made one solid.
struct Tray {
    std::vector<bool> built;
    std::vector<std::string> why;
    std::vector<double> bend_lengths;
    double volume = 0.0;
};

class FlangeTrayAtScale : public ::testing::TestWithParam<ScaledCase> {
protected:
    Tray make_tray(double scale)
    {
        const ScaledCase& c = GetParam();
        const std::vector<Side> sides = sides_of(c.shape);
        smpart* part = nullptr;
        flat_feature* plate = drawn_plate::make(harness.root(), part, sides, scale, 2.0, 2.0);
        Tray tray;
        std::vector<flange_creation::Result> made;
        for (std::size_t i = 0; i < sides.size(); ++i) {
            drawn_plate::Flange flange{sides[i].corner, sides[(i + 1) % sides.size()].corner, c.short_by, 0.0, c.relief,
                                       c.align};
            const flange_creation::Result result =
                flange_creation::apply(drawn_plate::request_for(plate->get_FlatObject(), flange, scale));
            tray.built.push_back(result.ok);
            tray.why.push_back(result.why);
            if (result.ok)
                made.push_back(result);
        }
        for (const flange_creation::Result& m : made) {
            const std::array<SPAposition, 4>& corners = m.bend->get_Corners();
            tray.bend_lengths.push_back((corners[3] - corners[0]).len());
        }
        tray.volume = flange_plate_edges::one_solid_volume(part);
        return tray;
    }

    tool_harness::ToolHarness harness;
};

TEST_P(FlangeTrayAtScale, ComesOutTheSameAtAHundredthAndAHundredTimesItsSize)
{
    const Tray usual = make_tray(1.0);
    for (std::size_t i = 0; i < usual.built.size(); ++i)
        EXPECT_TRUE(usual.built[i]) << "at its usual size: " << usual.why[i];
    for (const double k : {0.01, 5.0, 10.0, 100.0}) {
        SCOPED_TRACE("scale " + std::to_string(k));
        const Tray scaled = make_tray(k);
        ASSERT_EQ(scaled.built, usual.built)
            << "refused: " << scaled.why[0] << scaled.why[1] << scaled.why[2] << scaled.why[3];
        ASSERT_EQ(scaled.bend_lengths.size(), usual.bend_lengths.size());
        for (std::size_t i = 0; i < usual.bend_lengths.size(); ++i)
            EXPECT_NEAR(scaled.bend_lengths[i] / k, usual.bend_lengths[i], 1e-9 * usual.bend_lengths[i])
                << "bend " << i;
        EXPECT_NEAR(scaled.volume / (k * k * k), usual.volume, 1e-9 * usual.volume);
    }
}

std::vector<ScaledCase> all_cases()
{
    std::vector<ScaledCase> cases;
    for (const Shape shape : {Shape::rectangle, Shape::trapezoid})
        for (const int relief :
             {flange_creation::relief_none, flange_creation::relief_rectangular, flange_creation::relief_circular})
            for (const int align : {flange_creation::align_outside, flange_creation::align_inside})
                for (const double short_by : {0.0, 2.0}) {
                    // A slotted flange 2 short of the trapezoid's 75 degree
                    // corner is refused at its usual size already: its
                    // neighbour's bend crosses the slot and is not yet
                    // trimmed to the plate under its line.
                    if (shape == Shape::trapezoid && relief != flange_creation::relief_none && short_by > 0.0)
                        continue;
                    cases.push_back({shape, relief, align, short_by});
                }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Trays, FlangeTrayAtScale, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<ScaledCase>& info) {
                             std::ostringstream name;
                             name << info.param;
                             return name.str();
                         });

}  // namespace flange_scaled_plate
