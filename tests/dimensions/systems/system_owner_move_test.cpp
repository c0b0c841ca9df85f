// Undo and redo move a system between the lists that keep it: a dimension
// system leaving a part's features is free again (no part), joining them
// it is the part's; a coordinate system leaving its part lets go of it.

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "dimensions/systems/system_create_operations.h"
#include "model/part/smpart.h"
#include "reference_dimension_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace dimensions;
using SystemOwnerMove = dimensions_test::ActiveModel;

// Works for a part and for the root alike, and gives the names in list order, so a comparison
// checks position as well as membership.
template <class List>
std::vector<std::string> names_of(const List* list)
{
    std::vector<std::string> names;
    for (feature* f = list->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        names.push_back(f->get_FeatureName());
    return names;
}

TEST_F(SystemOwnerMove, ADimensionSystemOfEitherKindLeavesThePartFreeAndComesBackAfterItsFeature)
{
    // Factories rather than ready objects, so that each system is created inside the api_run of
    // its own pass.
    const std::function<feature*()> kinds[] = {
        [] { return new dimension_system3d("Dimension System 1"); },
        [] { return new dimension_system3d_ver2("Dimension System 1"); },
    };
    // Each pass gets a new part and ends with the system back in it. That leaves the root's
    // feature list empty, which the checks on get_FirstFeature rely on.
    for (const auto& make : kinds) {
        smpart* part = nullptr;
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
        feature* system = nullptr;
        feature* plate = nullptr;
        ASSERT_TRUE(api_run([&] {
            plate = new feature(part, "Plate");
            (void)new feature(part, "Hole");
            system = make();
            // Inserted after "Plate" although "Hole" already exists. With a feature behind it, a
            // return to the end of the list would show up as a wrong order.
            part->insert_Feature(system, plate);
        }).ok());
        SCOPED_TRACE(system->type_name());
        ASSERT_EQ(names_of(part), (std::vector<std::string>{"Plate", "Dimension System 1", "Hole"}));

        // The arguments are the list to leave, the list to join and the feature to follow. With no
        // feature to follow, the system is the first in the root's list, which was empty.
        EXPECT_TRUE(system->move_between_owners(part, root, nullptr));
        EXPECT_EQ(system->get_SMPart(), nullptr) << "free";
        EXPECT_EQ(names_of(part), (std::vector<std::string>{"Plate", "Hole"}));
        EXPECT_EQ(root->get_FirstFeature(), system);

        // The way back names the plate as predecessor, which restores the original order.
        EXPECT_TRUE(system->move_between_owners(root, part, plate));
        EXPECT_EQ(system->get_SMPart(), part);
        EXPECT_EQ(root->get_FirstFeature(), nullptr);
        EXPECT_EQ(names_of(part), (std::vector<std::string>{"Plate", "Dimension System 1", "Hole"}));
    }
}

// The coordinate system refers to its part as owner without being in the part's feature list, so
// the move has to clear that reference.
TEST_F(SystemOwnerMove, ACoordinateSystemLeavingItsPartLetsGoOfIt)
{
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "Steel").ok());
    coordinate_system3d* system = nullptr;
    ASSERT_TRUE(api_run([&] { ASSERT_TRUE(api_qvl_create_coordinate_system3d(part, &system).ok()); }).ok());
    ASSERT_EQ(system->get_OwnerEntity(), part);

    // Between lists that are not parts the owner stays.
    EXPECT_TRUE(system->move_between_owners(root, root, nullptr));
    EXPECT_EQ(system->get_OwnerEntity(), part);
    // The list being left is now the owning part itself, and this is what clears the owner.
    EXPECT_TRUE(system->move_between_owners(part, root, nullptr));
    EXPECT_EQ(system->get_OwnerEntity(), nullptr);
    EXPECT_EQ(part->get_FirstFeature(), nullptr) << "a system is no feature of the part";
}

}  // namespace
