#include "dimensions/systems/system_owner_move.h"

#include "model/framework/entity_qvl.h"
#include "model/part/smpart.h"

namespace dimensions {

bool move_system_between_owners(entity_qvl& system, ENTITY* old_owner, ENTITY* new_owner, ENTITY* follow,
                                const std::function<void()>& leave_part)
{
    if (is_entity_qvl(old_owner)) static_cast<entity_qvl*>(old_owner)->remove_member(&system);
    // A part's list does not say who it keeps: the system forgets the part,
    // or a part it no longer belongs to would still regenerate with it.
    if (is_smpart(old_owner)) leave_part();
    if (is_entity_qvl(new_owner)) static_cast<entity_qvl*>(new_owner)->insert_member(&system, follow);
    return true;
}

}  // namespace dimensions
