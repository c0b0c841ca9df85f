#pragma once
// The flat pattern of a built part as its plates' 2D bodies give it, for
// comparing two builds of the same unfold: the area, the extent, the ends
// of the straight edges and the round edges (centre and radius), the
// openings cut, and the volume of the plates' and bends' solids.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"

namespace flat_pattern_measure {

struct FlatPattern {
    double area = 0.0;
    SPAbox box;
    std::vector<SPAposition> corners;
    std::vector<std::pair<SPAposition, double>> circles;
    double volume = 0.0;  // of the plates' and bends' solids
};

inline FlatPattern flat_pattern_of(const smpart* part)
{
    FlatPattern pattern;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            auto* flat = static_cast<flat_object*>(o);
            if (!is_flat_object(o) || !flat->get_Operation())
                continue;
            pattern.box |= flat->get_OutlineBox();
            if (BODY* solid = flat->get_Body3D()) {
                double volume = 0.0;
                EXPECT_TRUE(api_body_volume(solid, volume).ok());
                pattern.volume += volume;
            }
            BODY* face = flat->get_Body2D();
            if (face == nullptr)
                continue;
            double area = 0.0;
            double accuracy = 0.0;
            EXPECT_TRUE(api_ent_area(face, 0.0, area, accuracy).ok());
            pattern.area += area;
            ENTITY_LIST edges;
            get_edges(face, edges);
            for (ENTITY* e : edges) {
                const auto* edge = static_cast<EDGE*>(e);
                if (edge->geometry() != nullptr && is_ELLIPSE(edge->geometry()) && edge->start() == edge->end()) {
                    const auto* circle = static_cast<const ELLIPSE*>(edge->geometry());
                    pattern.circles.emplace_back(circle->centre(), circle->major_axis().len());
                } else {
                    pattern.corners.push_back(edge->start()->position());
                    pattern.corners.push_back(edge->end()->position());
                }
            }
        }
    }
    return pattern;
}

// Every position of one list has one of the other within the tolerance.
inline bool same_positions(const std::vector<SPAposition>& a, const std::vector<SPAposition>& b, double tolerance)
{
    auto covered = [tolerance](const std::vector<SPAposition>& from, const std::vector<SPAposition>& in) {
        return std::all_of(from.begin(), from.end(), [&](const SPAposition& p) {
            return std::any_of(in.begin(), in.end(), [&](const SPAposition& q) { return (p - q).len() <= tolerance; });
        });
    };
    return covered(a, b) && covered(b, a);
}

}  // namespace flat_pattern_measure
