#pragma once
// The tray the window tests make on the 100 x 60 x 2 plate (inner radius
// 2, align "Outside": set-back D = 4, length 30): the top flange over its
// whole edge (relief "None"), the left one stopping `short_of_corner` short
// of the top-left corner with a rectangular relief (its slot `gap` wide
// above the bend's end, D + `extra_depth` deep), then the bottom and right
// ones over their whole edges (relief "None"). What it must be: where each
// bend runs along its edge, the part's volume and the flat pattern's one
// outline, each flange unfolded outwards by its bend allowance b and its
// flat wall beyond.
//
// The slot leaves the plate's top-left corner whole, so the top bend keeps
// its edge from x = 0 (to L - D, where the right relief takes its corner);
// the bottom flange is built on the edge the left relief left, from (D, 0).

#include <array>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "flat_export_readback.h"

namespace shell_test {

struct SlottedTray {
    double length = 100.0;  // the plate along x
    double width = 60.0;    // along y
    double sheet = 2.0;
    double radius = 2.0;
    double wall_height = 26.0;  // the flange length less r + t
    double short_of_corner = 5.0;
    double gap = 2.0;
    double extra_depth = 3.0;

    double setback() const { return radius + sheet; }
    double top_y() const { return width - setback(); }
    double slot_bottom() const { return top_y() - short_of_corner; }
    double slot_top() const { return slot_bottom() + gap; }
    double slot_depth() const { return setback() + extra_depth; }

    // Top, left, bottom, right: where each bend runs along its edge (x for
    // the top and bottom ones, y for the sides).
    std::array<std::pair<double, double>, 4> bend_runs() const
    {
        const double D = setback();
        return {{{0.0, length - D}, {D, slot_bottom()}, {D, length - D}, {D, top_y()}}};
    }

    // The plate: the rectangle between the reliefs, the top-left corner the
    // slot left, less the slot's piece beyond the left relief's band.
    double plate_area() const
    {
        const double D = setback();
        return (length - 2 * D) * (top_y() - D) + D * (top_y() - slot_top()) -
               (slot_depth() - D) * (slot_top() - slot_bottom());
    }

    // The plate's area times t, and for each flange its bend's length times
    // a quarter annulus of radii r and r + t and a wall of its flat height.
    double volume() const
    {
        const double r = radius, t = sheet;
        const double section = std::numbers::pi / 4.0 * ((r + t) * (r + t) - r * r) + wall_height * t;
        double along_bends = 0.0;
        for (const auto& run : bend_runs())
            along_bends += run.second - run.first;
        return plate_area() * t + along_bends * section;
    }

    // The flat pattern's outline with the part's k factor.
    std::vector<flat_readback::PlanePoint> flat_outline(double k) const
    {
        const double D = setback();
        const double b = (k * sheet / 2.0 + radius) * std::numbers::pi / 2.0;
        const double out = b + wall_height;  // how far a flange reaches beyond its edge
        const double right = length - D;
        return {{0.0, top_y() + out},
                {right, top_y() + out},
                {right, top_y()},
                {right + out, top_y()},
                {right + out, D},
                {right, D},
                {right, D - out},
                {D, D - out},
                {D, D},
                {D - out, D},
                {D - out, slot_bottom()},
                {slot_depth(), slot_bottom()},
                {slot_depth(), slot_top()},
                {0.0, slot_top()}};
    }

    static double perimeter(const std::vector<flat_readback::PlanePoint>& outline)
    {
        double around = 0.0;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const flat_readback::PlanePoint& p = outline[i];
            const flat_readback::PlanePoint& q = outline[(i + 1) % outline.size()];
            around += std::hypot(q.x - p.x, q.y - p.y);
        }
        return around;
    }
};

}  // namespace shell_test
