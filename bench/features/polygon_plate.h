#pragma once
// The plate the feature benchmarks build on: a regular polygon of n edges,
// each 60 long, as the one flat of a part 2 thick with inner radius 3, in a
// model of its own that is the active one.

#include "features/feature_create_operations.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/framework/active_model_root.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/make_edges.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace feature_bench {

struct PolygonPlate {
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    std::vector<SPAposition> corners;  // counter-clockwise from (r, 0)
};

// Each call makes a new model and makes it the active one; the plate is
// regenerated once.
inline PolygonPlate make_polygon_plate(int edges)
{
    static smpart_manager* root = nullptr;
    register_feature_classes();
    api_qvl_create_smpart_manager(&root);
    static ActiveModelRootFunction lookup([]() -> entity_qvl* { return root; });
    NeighbourSlot<ActiveModelRoot>::install(&lookup);
    PolygonPlate made;
    api_qvl_create_smpart(root, &made.part, 2.0, 3.0, "");

    const double side = 60.0;
    const double radius = side / (2.0 * std::sin(std::numbers::pi / edges));
    for (int i = 0; i < edges; ++i) {
        const double a = 2.0 * std::numbers::pi * i / edges;
        made.corners.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0);
    }
    std::vector<EDGE*> outline;
    for (int i = 0; i < edges; ++i) {
        EDGE* e = nullptr;
        api_curve_line(made.corners[i], made.corners[(i + 1) % edges], e);
        outline.push_back(e);
    }
    api_qvl_create_flat_feature(made.part, &made.plate);
    made.plate->create_FlatObject({}, {}, 0, true, nullptr);
    made.plate->get_FlatObject()->build_Body1D(outline);
    regenerate_part(made.part);
    return made;
}

// The reference of the flat's vertex at the position; an empty one where
// there is none.
inline VERTEX_REFERENCE corner_reference(flat_object* flat, const SPAposition& at)
{
    VERTEX_REFERENCE reference;
    VERTEX* vertex = nullptr;
    find_vertex_reference_at(flat, at, reference, vertex);
    return reference;
}

}  // namespace feature_bench
