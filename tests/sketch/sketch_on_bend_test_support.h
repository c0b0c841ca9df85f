#pragma once

// A sketch drawn on a flange bend: a 40 square base sketch with a 90 degree
// flange bend on its side from (40, 40) to (0, 40), and a second sketch
// (`on_bend`) whose flat is placed on two of the bend's far corners, so
// that its reference frame has x along the bend line and y into the
// flange. The sketch on the bend has no profile and no origin snap point
// yet; a test draws what it needs with set_profile.

#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/register_feature_classes.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_object.h"
#include "model/operations/model_queries.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch_test_support.h"

#include <array>
#include <memory>
#include <vector>

namespace sketch_test {

struct flange_bends_known : FeatureKindsNeighbour {
    bool is_flange_bend_feature(const ENTITY* e) override { return ::is_flange_bend_feature(e); }
};

class SketchOnFlangeBend : public SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        register_feature_classes();
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &base).ok());
        set_profile(base, {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}});
        ASSERT_TRUE(base->rebuild_Wire(true).ok());
        ASSERT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
        bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, 40.0, 0.0, 0.0});
        std::array<VERTEX_REFERENCE, 4> far_corners;
        const outcome made = bend->create_on_edge(base->get_FlatObject(), nullptr, 2.0, 90.0, false,
                                                  corner(40, 40), corner(0, 40), far_corners);
        ASSERT_TRUE(made.ok()) << made.message();
        ASSERT_NE(bend->get_BendObject(), nullptr);

        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &on_bend).ok());
        ASSERT_TRUE(api_run([&] {
                        on_bend->get_FlatObject()->set_OriginReference(far_corners[0]);
                        on_bend->get_FlatObject()->set_AxisDirectionReference(far_corners[1]);
                    }).ok());
    }

    VERTEX_REFERENCE corner(double x, double y) const
    {
        VERTEX_REFERENCE reference;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(base->get_FlatObject(), SPAposition(x, y, 0.0), reference, vertex));
        return reference;
    }

    // Straight sides through the corners, given in the flat's reference
    // frame (x along the bend line, y into the flange).
    static void set_profile(sketch_feature* sketch, const std::vector<SPAposition>& corners)
    {
        ASSERT_TRUE(api_run([&] {
                        sketch->reset_Vertices();
                        sketch->set_VertexCount(static_cast<int>(corners.size()));
                        for (int i = 0; i < static_cast<int>(corners.size()); ++i)
                            sketch->move_Vertex(i, corners[static_cast<std::size_t>(i)]);
                    }).ok());
    }

    objects_test::constant_k_factor k_half{50};
    flange_bends_known kinds;
    ScopedNeighbour<FeatureKindsNeighbour> installed_kinds{&kinds};
    std::unique_ptr<model_test::active_root> active;
    sketch_feature* base = nullptr;
    sketch_feature* on_bend = nullptr;
    flange_bend_feature* bend = nullptr;
};

}  // namespace sketch_test
