#pragma once
// A plate drawn as a closed outline of straight and arc sides, at any scale,
// and flanges on it as the flange tool makes them: the user picks the edge
// of the plate's solid that lies on a side, as the flanges before left it,
// and types how far short of each end of the side the flange stops. What a
// test reads back: the bends' lengths, the plate edge under each, the
// plate's area, the part made one solid.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "flange_plate_edges.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "tools/flange_creation.h"

namespace drawn_plate {

// One side of the outline: from its corner to the next one, straight, or
// the arc through `through`.
struct Side {
    SPAposition corner;
    std::optional<SPAposition> through;
};

inline SPAposition scaled(const SPAposition& p, double scale) { return {p.x() * scale, p.y() * scale, p.z() * scale}; }

// A new part (sheet t, inner radius r) in the model with one plate drawn
// through the sides, every length times `scale`, regenerated.
inline flat_feature* make(smpart_manager* root, smpart*& part, const std::vector<Side>& sides, double scale, double t,
                          double r)
{
    register_feature_classes();
    flat_feature* plate = nullptr;
    EXPECT_TRUE(api_qvl_create_smpart(root, &part, t * scale, r * scale, "").ok());
    EXPECT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
    EXPECT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
    std::vector<EDGE*> edges;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const SPAposition a = scaled(sides[i].corner, scale);
        const SPAposition b = scaled(sides[(i + 1) % sides.size()].corner, scale);
        EDGE* e = nullptr;
        if (sides[i].through)
            EXPECT_TRUE(api_curve_arc_3pt(a, scaled(*sides[i].through, scale), b, false, e).ok());
        else
            EXPECT_TRUE(api_curve_line(a, b, e).ok());
        edges.push_back(e);
    }
    EXPECT_TRUE(plate->get_FlatObject()->build_Body1D(edges).ok());
    EXPECT_FALSE(regenerate_part(part).status.is_error());
    return plate;
}

// A hole cut through the plate: a circle of the radius about the centre,
// drawn as a cutting flat of a feature of its own.
inline void cut_round_hole(smpart* part, const SPAposition& centre, double radius)
{
    flat_feature* hole = nullptr;
    EXPECT_TRUE(api_qvl_create_flat_feature(part, &hole).ok());
    EXPECT_TRUE(hole->create_FlatObject({}, {}, 0, false, nullptr).ok());
    const SPAvector x(radius, 0.0, 0.0), y(0.0, radius, 0.0);
    EDGE* upper = nullptr;
    EDGE* lower = nullptr;
    EXPECT_TRUE(api_curve_arc_3pt(centre + x, centre + y, centre - x, false, upper).ok());
    EXPECT_TRUE(api_curve_arc_3pt(centre - x, centre - y, centre + x, false, lower).ok());
    EXPECT_TRUE(hole->get_FlatObject()->build_Body1D({upper, lower}).ok());
    EXPECT_FALSE(regenerate_part(part).status.is_error());
}

inline double cross_z(const SPAvector& a, const SPAvector& b) { return a.x() * b.y() - a.y() * b.x(); }

// The edge of the plate's solid, on its top face, on the line from a to b
// that has the most of the stretch between them: the edge the user picks
// on that side as the flanges before left it.
inline EDGE* solid_edge_on(const flat_object* plate, const SPAposition& a, const SPAposition& b)
{
    const SPAvector along = normalise(b - a);
    const double length = (b - a).len();
    const double tolerance = 1e-9 * std::max(1.0, length);
    EDGE* best = nullptr;
    double best_overlap = 0.0;
    for (EDGE* edge : flange_plate_edges::edges_of(plate->get_Body3D())) {
        const SPAposition s = edge->start()->position(), e = edge->end()->position();
        if (std::fabs(s.z() - e.z()) > tolerance || std::fabs(s.z()) > tolerance)
            continue;
        // Only a straight edge can carry a flange; a round cut's arc may
        // start and end on the same line.
        if (!is_STRAIGHT(edge->geometry()))
            continue;
        const auto off = [&](const SPAposition& q) { return std::fabs(cross_z(q - a, along)); };
        if (off(s) > tolerance * 100.0 || off(e) > tolerance * 100.0)
            continue;
        const double from = std::max(0.0, std::min((s - a) % along, (e - a) % along));
        const double to = std::min(length, std::max((s - a) % along, (e - a) % along));
        if (to - from > best_overlap) {
            best_overlap = to - from;
            best = edge;
        }
    }
    return best;
}

// A flange as the tool asks for it: on the side from `from` to `to` of the
// drawn plate (scaled), stopping `short_of_from` and `short_of_to` short of
// those corners (as the user types them on the edge picked), 30 long along
// the flange at the angle, its relief and align as given, gap and relief
// depth scaled.
struct Flange {
    SPAposition from, to;
    double short_of_from = 0.0;
    double short_of_to = 0.0;
    int relief = flange_creation::relief_none;
    int align = flange_creation::align_outside;
    double angle = 90.0;
    double gap = 2.0;
    double relief_depth = 3.0;
};

inline flange_creation::Request request_for(flat_object* plate, const Flange& f, double scale)
{
    flange_creation::Request request;
    request.flat = plate;
    request.angle_degrees = f.angle;
    request.flat_length = 30.0 * scale;
    request.length_method = 2;
    request.relief_method = f.relief;
    request.align_method = f.align;
    request.relief_gap = f.gap * scale;
    request.relief_depth = f.relief_depth * scale;
    request.position_mode = 3;
    const SPAposition from = scaled(f.from, scale), to = scaled(f.to, scale);
    EDGE* edge = solid_edge_on(plate, from, to);
    EXPECT_NE(edge, nullptr) << "no edge of the plate from " << from.x() << ", " << from.y();
    if (edge == nullptr || !flange_creation::request_edge(edge, request))
        return request;
    // The picked edge runs one way or the other along the side; the
    // distances the user types count from the ends of the edge the
    // dialog shows.
    SPAposition start, end;
    request.start.get_Position(start);
    request.end.get_Position(end);
    const bool forward = (end - start) % (to - from) > 0.0;
    request.first = (forward ? f.short_of_from : f.short_of_to) * scale;
    request.second = (forward ? f.short_of_to : f.short_of_from) * scale;
    return request;
}

}  // namespace drawn_plate
