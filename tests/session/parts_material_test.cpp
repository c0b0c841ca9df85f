// The Materials dialog's choice reaches every part of the active document:
// the layers' start installs the answer over the active model root.

#include "compensation/parts_material.h"
#include "model/framework/active_model_root.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/body_ops.h"
#include "session/parts_material_of_active_model.h"

#include <gtest/gtest.h>

namespace {

// Checks one give_every_part call twice, first with no active root, where it must return false,
// then with a root holding two parts of different materials. The pointer sits at namespace scope
// so that the lambda below can read it without a capture.
smpart_manager* parts_material_root = nullptr;

TEST(PartsMaterial, EveryPartOfTheActiveModelTakesTheMaterial)
{
    // Must run before any lookup is installed, as the refusal is tested on the empty slot.
    session::PartsMaterialOfActiveModel answer;
    EXPECT_FALSE(answer.give_every_part("Aluminium")) << "no active model root";

    smpart_manager* root = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    smpart* first = nullptr;
    smpart* second = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &first, 2.0, 1.0, "Mild Steel").ok());
    ASSERT_TRUE(api_qvl_create_smpart(root, &second, 3.0, 1.0, "Stainless Steel").ok());
    parts_material_root = root;
    ActiveModelRootFunction lookup([]() -> entity_qvl* { return parts_material_root; });
    NeighbourSlot<ActiveModelRoot>::install(&lookup);

    EXPECT_TRUE(answer.give_every_part("Aluminium"));
    EXPECT_EQ(first->get_MaterialName(), "Aluminium");
    EXPECT_EQ(second->get_MaterialName(), "Aluminium");

    // The slot was given the address of a local, so it is emptied before lookup goes out of scope
    // and before the root is deleted.
    NeighbourSlot<ActiveModelRoot>::install(nullptr);
    api_delent(root);
}

}  // namespace
