// Storing the newer dimension system in the part whose value it drives,
// solving it once, and hooking it into its reference dimension.

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/systems/dimension_system3d_ver2.h"
#include "dimensions/systems/system_constraint.h"

namespace dimensions {

// Both the system and the driven feature must be in a part; otherwise nothing is moved and the
// answer is false. The list gathers what the system has to come after.
bool dimension_system3d_ver2::insert_into_Part()
{
    feature* driven = get_DrivenFeature();
    if (get_SMPart() == nullptr || driven == nullptr || driven->get_SMPart() == nullptr) return false;
    ENTITY_LIST follows;
    follows.add(driven);
    if (reference_dimension_ != nullptr) reference_dimension_->collect_if_depends(follows);
    return insert_system_after(*this, follows);
}

bool dimension_system3d_ver2::solve_constraint() { return solve_system_once(*this); }

bool dimension_system3d_ver2::store_Constraint() { return store_system_constraint(*this); }

bool dimension_system3d_ver2::remove_Constraint() { return remove_system_constraint(*this); }

void dimension_system3d_ver2::detach()
{
    // Unhooked first, so that the dimension does not keep pointing to a detached system.
    if (reference_dimension_ != nullptr) reference_dimension_->set_ParametricDimension(nullptr);
    feature::detach();
}

void dimension_system3d_ver2::attach(ENTITY* follow, int flag)
{
    update_Axes();
    update_display();
    (void)set_ShowDisplayObjects(true);
    // Sets again the link that detach() cleared.
    if (reference_dimension_ != nullptr) reference_dimension_->set_ParametricDimension(this);
    // The cast gives null when there is no driven entity or it is not an entity_qvl; there is then
    // nothing to hide.
    if (auto* driven = dynamic_cast<entity_qvl*>(driven_entity_); driven != nullptr)
        (void)driven->set_ShowDisplayObjects(false);
    feature::attach(follow, flag);
}

}  // namespace dimensions
