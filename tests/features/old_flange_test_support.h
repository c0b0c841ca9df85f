#pragma once
// A plate of 100 x 60 with an older flange on its whole 100 edge (the edge
// at y = 60, run in the outline's direction from x = 100 to 0): a bend
// zone and a second flat hung from the zone's far corners, as such a
// flange stands in the files that hold one. No tool makes one any more, so
// the objects are put together here and handed to the feature.

#include "features/flange_feature.h"
#include "features/flange_outline.h"
#include "flange_bend_test_support.h"
#include "model/objects/bend_object.h"
#include "model/operations/create_operations.h"
#include "platform/kernel/bb/api_block.h"
#include "features/owned_object.h"
#include "platform/kernel/ops/make_edges.h"

#include <gtest/gtest.h>

#include <vector>

namespace old_flange_test {

struct OldFlangedPlate {
    flat_feature* plate = nullptr;
    flange_feature* flange = nullptr;
};

// The edges of the object's outline for an edge start -> end: the four
// corners of flange_outline::object_corners, counter-clockwise.
inline std::vector<EDGE*> outline_edges(const SPAposition& start, const SPAposition& end, double width)
{
    const auto local = flange_outline::object_corners((end - start).len(), 0.0, 0.0, width, 0.0, 0.0, false);
    const SPAtransf frame = flange_outline::edge_local_frame(start, end);
    std::vector<EDGE*> edges;
    for (int i = 0; i < 4; ++i) {
        EDGE* e = nullptr;
        EXPECT_TRUE(api_curve_line(local[i] * frame, local[(i + 1) % 4] * frame, e).ok());
        edges.push_back(e);
    }
    return edges;
}

// The plate, the flange and its bend zone of radius r (the part's own
// default when r is not above 0) and angle 90, then its second flat of
// the given length, regenerated.
inline OldFlangedPlate make_old_flanged_plate(smpart* part, double flat2_length = 20.0, double radius = -1.0)
{
    OldFlangedPlate made;
    made.plate = flange_test::make_plate(part);
    flat_object* plate = made.plate->get_FlatObject();
    const SPAposition start(100.0, 60.0, 0.0), end(0.0, 60.0, 0.0);
    const outcome zone_made = api_run([&] {
        auto* flange = new flange_feature(part, "Flange 1");
        made.flange = flange;
        double taken = 0.0;
        if (radius > 0.0)
            flange->set_DoubleParameter(flange_outline::inner_radius, radius, taken, 0);
        bend_object* zone = nullptr;
        features_detail::raise_failed_step(
            api_qvl_create_bend_object(flange, 1, 90.0, flange->get_InnerRadius(), nullptr, &zone));
        zone->set_UsePartData(false);
        zone->set_OriginReference(flange_test::reference_at(plate, start.x(), start.y()));
        zone->set_AxisDirectionReference(flange_test::reference_at(plate, end.x(), end.y()));
        zone->update_ReferenceTransf();
        features_detail::raise_failed_step(zone->build_Body1D(outline_edges(start, end, 1.0)));
        zone->set_BendAxis(start, normalise(end - start), SPAunit_vector(0.0, 0.0, 1.0));
        flange->set_Objects(nullptr, zone, nullptr);
        flange->set_UseFlags(false, true, false);
    });
    EXPECT_TRUE(zone_made.ok()) << zone_made.message();
    if (!zone_made.ok())
        return made;
    EXPECT_FALSE(regenerate_part(part).status.is_error());

    bend_object* zone = made.flange->get_RadiusObject();
    double allowance = 0.0;
    EXPECT_TRUE(made.flange->get_BendAllowance(allowance));
    const SPAposition far_start(100.0, 60.0 + allowance, 0.0), far_end(0.0, 60.0 + allowance, 0.0);
    const outcome flat_made = api_run([&] {
        flat_object* flat2 = nullptr;
        features_detail::raise_failed_step(api_qvl_create_flat_object(made.flange, 1, true, nullptr, &flat2));
        flat2->set_OriginReference(flange_test::reference_at(zone, far_start.x(), far_start.y()));
        flat2->set_AxisDirectionReference(flange_test::reference_at(zone, far_end.x(), far_end.y()));
        flat2->update_ReferenceTransf();
        features_detail::raise_failed_step(flat2->build_Body1D(outline_edges(far_start, far_end, 1.0)));
        made.flange->set_Objects(nullptr, zone, flat2);
        made.flange->set_UseFlags(false, true, true);
        double taken = 0.0;
        made.flange->set_DoubleParameter(flange_outline::flat2_length, flat2_length, taken, 0);
    });
    EXPECT_TRUE(flat_made.ok()) << flat_made.message();
    const RegenerationResult regenerated = regenerate_part(part);
    EXPECT_FALSE(regenerated.status.is_error());
    for (const std::string& m : regenerated.messages)
        ADD_FAILURE() << m;
    return made;
}

}  // namespace old_flange_test
