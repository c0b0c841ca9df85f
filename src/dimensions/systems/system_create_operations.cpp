/*
 * Creates coordinate and dimension systems, each inside its own api_run call, whose outcome goes
 * back to the caller. The new entity is handed over through an optional pointer.
 */
#include "dimensions/systems/system_create_operations.h"

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "model/operations/feature_names.h"
#include "platform/kernel/bb/api_block.h"

#include <string>

namespace dimensions {

namespace {

std::string unique_system_name(const smpart* part)
{
    // make_feature_name() rewrites the string in place, starting from the plain name.
    std::string name = dimension_system_name;
    make_feature_name(part, name);
    return name;
}

}  // namespace

outcome api_qvl_create_coordinate_system3d(ENTITY* owner, coordinate_system3d** out)
{
    return api_run([&] {
        auto* made = new coordinate_system3d();
        // With a null out the system is still created and linked to its owner; the caller just
        // gets no pointer to it.
        if (out != nullptr) *out = made;
        made->set_OwnerEntity(owner);
    });
}

outcome api_qvl_create_dimension_system3d(smpart* part, dimension_system3d** out)
{
    return api_run([&] {
        auto* made = new dimension_system3d(unique_system_name(part));
        if (out != nullptr) *out = made;
    });
}

outcome api_qvl_create_dimension_system3d_ver2(smpart* part, dimension_system3d_ver2** out)
{
    return api_run([&] {
        // The name is worked out inside the run, just before the system that takes it is made.
        auto* made = new dimension_system3d_ver2(unique_system_name(part));
        if (out != nullptr) *out = made;
    });
}

}  // namespace dimensions
