#pragma once
// A part of the active model built from real features, so that the tool
// tests pick faces and edges that stand for them: plates (flat features)
// and bends over rectangles of the xy plane, regenerated into solids.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/bend_feature.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model_test_support.h"
#include "objects_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"

namespace tools_test {

class FeaturePart {
public:
    FeaturePart()
    {
        register_feature_classes();
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root_).ok());
        active_ = std::make_unique<model_test::active_root>(root_);
        EXPECT_TRUE(api_qvl_create_smpart(root_, &part_, 2.0, 2.0, "").ok());
    }

    // A plate of feature kind F (a flat feature or one derived from it)
    // over [x0, x1] x [y0, y1].
    template <class F = flat_feature>
    F* add_plate(const std::string& name, double x0, double y0, double x1, double y1)
    {
        F* made = nullptr;
        EXPECT_TRUE(api_run([&] { made = new F(part_, name); }).ok());
        EXPECT_TRUE(made->create_FlatObject({}, {}, 0, true, nullptr).ok());
        EXPECT_TRUE(made->get_FlatObject()->build_Body1D(objects_test::rectangle(x0, y0, x1, y1)).ok());
        return made;
    }
    bend_feature* add_bend(double x0, double y0, double x1, double y1)
    {
        bend_feature* made = nullptr;
        EXPECT_TRUE(api_run([&] { made = new bend_feature(part_, "Bend Static 1"); }).ok());
        EXPECT_TRUE(made->create_BendObject({}, {}, 0, 90.0, 2.0).ok());
        EXPECT_TRUE(made->get_BendObject()->build_Body1D(objects_test::rectangle(x0, y0, x1, y1)).ok());
        // The bend line runs along the strip's near side, bending up.
        made->get_BendObject()->set_BendAxis(SPAposition(x0, y0, 0.0), SPAunit_vector(0.0, 1.0, 0.0),
                                             SPAunit_vector(0.0, 0.0, 1.0));
        return made;
    }
    void regenerate() { EXPECT_FALSE(regenerate_part(part_).status.is_error()); }

    // The faces or edges of a flat's solid (empty before regeneration).
    static std::vector<ENTITY*> faces_of(const flat_object* flat) { return listed(solid_of(flat), api_get_faces); }
    static std::vector<ENTITY*> edges_of(const flat_object* flat) { return listed(solid_of(flat), api_get_edges); }
    // What list gives of entity (none without one).
    static std::vector<ENTITY*> listed(ENTITY* entity, outcome (*list)(ENTITY*, ENTITY_LIST&))
    {
        std::vector<ENTITY*> found;
        if (entity == nullptr)
            return found;
        ENTITY_LIST entities;
        EXPECT_TRUE(list(entity, entities).ok());
        for (ENTITY* e : entities)
            found.push_back(e);
        return found;
    }

    smpart_manager* root() const { return root_; }
    smpart* part() const { return part_; }

private:
    static ENTITY* solid_of(const flat_object* flat) { return flat != nullptr ? flat->get_Body3D() : nullptr; }

    // The bends take K = 0.5 from the Compensation options, as a program
    // without them once took by default.
    objects_test::constant_k_factor k_factor_{50};
    smpart_manager* root_ = nullptr;
    smpart* part_ = nullptr;
    std::unique_ptr<model_test::active_root> active_;
};

}  // namespace tools_test
