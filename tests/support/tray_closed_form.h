#pragma once
// A tray of four flanges (top, left, bottom, right) on a rectangular plate,
// measured: the volume of the part's solid, and the volume the tray must
// have. Each flange's relief sets its edge back by its depth D, which also
// sets back the ends of the two bends beside it; so the top and bottom
// bends run between the side reliefs and the side bends between the top and
// bottom ones. The plate is what the reliefs leave; each flange adds, along
// its bend, a sector of the annulus of radii r and r + t through the bend's
// angle and a wall of its flat height.

#include <gtest/gtest.h>

#include <array>
#include <numbers>

#include "model/part/smpart.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"

namespace test_support {

struct TrayShape {
    double length = 0.0;  // the plate along x (top and bottom edges)
    double width = 0.0;   // along y (the sides)
    double sheet = 0.0;
    double wall_height = 0.0;
};

// The sides in the order the tray's flanges are made.
enum TraySide { tray_top, tray_left, tray_bottom, tray_right };

constexpr std::array<double, 4> right_angled_tray{std::numbers::pi / 2.0, std::numbers::pi / 2.0,
                                                  std::numbers::pi / 2.0, std::numbers::pi / 2.0};

// Each bend a sector of the annulus of radii r and r + t through its angle
// (radians), a right angle unless given.
inline double tray_closed_form(const TrayShape& tray, const std::array<double, 4>& depth,
                               const std::array<double, 4>& radius,
                               const std::array<double, 4>& angle = right_angled_tray)
{
    const double along_x = tray.length - depth[tray_left] - depth[tray_right];
    const double along_y = tray.width - depth[tray_top] - depth[tray_bottom];
    const double lengths[] = {along_x, along_y, along_x, along_y};
    double volume = along_x * along_y * tray.sheet;
    for (std::size_t i = 0; i < 4; ++i) {
        const double r = radius[i];
        const double bend = angle[i] / 2.0 * ((r + tray.sheet) * (r + tray.sheet) - r * r);
        volume += lengths[i] * (bend + tray.wall_height * tray.sheet);
    }
    return volume;
}

// The part's solid bodies united, measured and let go; a part that gives no
// solid fails the test and measures 0.
inline double united_solid_volume(smpart* part)
{
    BODY* solid = part->unite_Bodies3D();
    EXPECT_NE(solid, nullptr);
    double volume = 0.0;
    if (solid != nullptr) {
        EXPECT_TRUE(api_body_volume(solid, volume).ok());
        api_delent(solid);
    }
    return volume;
}

}  // namespace test_support
