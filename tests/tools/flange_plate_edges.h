#pragma once
// What a flange test reads off the part it built: the edges of a body, the
// plate edge a bend stands on, a body's volume and the part's solid made
// one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "features/flange_bend_feature.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_feature.h"
#include "tools/flange_creation.h"

namespace flange_plate_edges {

// The entity's edges.
inline std::vector<EDGE*> edges_of(ENTITY* entity)
{
    ENTITY_LIST list;
    std::vector<EDGE*> edges;
    if (entity != nullptr && api_get_edges(entity, list).ok())
        for (ENTITY* e : list)
            edges.push_back(static_cast<EDGE*>(e));
    return edges;
}

// The length of the plate's edge on the line of the bend's base that holds
// the middle of the bend's base (0 when there is none).
inline double plate_edge_under(const flat_object* plate, const flange_bend_feature* bend)
{
    const std::array<SPAposition, 4>& c = bend->get_Corners();
    const SPAvector along = normalise(c[3] - c[0]);
    const auto off_line = [&](const SPAposition& p) { return ((p - c[0]) * along).len(); };
    const SPAposition middle = c[0] + (c[3] - c[0]) / 2.0;
    for (EDGE* edge : edges_of(plate->get_Body2D())) {
        const SPAposition a = edge->start()->position(), b = edge->end()->position();
        if (off_line(a) > 1e-6 || off_line(b) > 1e-6)
            continue;
        const double from = std::min((a - c[0]) % along, (b - c[0]) % along);
        const double to = std::max((a - c[0]) % along, (b - c[0]) % along);
        const double m = (middle - c[0]) % along;
        if (from <= m && m <= to)
            return to - from;
    }
    return 0.0;
}

inline double volume_of(BODY* body)
{
    double volume = 0.0;
    EXPECT_NE(body, nullptr);
    if (body != nullptr) {
        EXPECT_TRUE(api_body_volume(body, volume).ok());
    }
    return volume;
}

// A flange the tool made against its closed form: its bend `length` long
// on a plate edge `plate_edge` long, the bend's solid its length times the
// bend's cross-section, the wall its length times the wall's height times
// the thickness. Answers the bend's and the wall's volume as measured.
inline double expect_flange_of_closed_form(const flat_object* plate, const flange_creation::Result& made,
                                           double length, double plate_edge, double section, double wall_height,
                                           double thickness)
{
    const std::array<SPAposition, 4>& corners = made.bend->get_Corners();
    EXPECT_NEAR((corners[3] - corners[0]).len(), length, 1e-9) << "the bend's length";
    EXPECT_NEAR(plate_edge_under(plate, made.bend), plate_edge, 1e-9) << "the plate edge under the bend";
    const double bend = volume_of(made.bend->get_BendObject()->get_Body3D());
    const double wall = volume_of(made.sketch->get_FlatObject()->get_Body3D());
    EXPECT_NEAR(bend, length * section, 1e-6) << "the bend";
    EXPECT_NEAR(wall, length * wall_height * thickness, 1e-6) << "the wall";
    return bend + wall;
}

// The part's bodies united: one solid whose links hold; its volume (0 when
// there is none).
inline double one_solid_volume(smpart* part)
{
    BODY* solid = part->unite_Bodies3D();
    EXPECT_NE(solid, nullptr) << "the part's bodies do not unite";
    if (solid == nullptr)
        return 0.0;
    ENTITY_LIST lumps;
    EXPECT_TRUE(api_get_lumps(solid, lumps).ok());
    EXPECT_EQ(lumps.count(), 1) << "the part is not one solid";
    std::string fault;
    EXPECT_TRUE(check_body_links(solid, fault)) << fault;
    double volume = 0.0;
    EXPECT_TRUE(api_body_volume(solid, volume).ok());
    api_delent(solid);
    return volume;
}

}  // namespace flange_plate_edges
