#pragma once

// Moving a system from one owner to another (undo and redo of a move
// between lists): it leaves the old owner's list, lets go of a part it was
// kept by, and joins the new owner's list after `follow`.

#include <functional>

class ENTITY;
class entity_qvl;

namespace dimensions {

// leave_part runs only when the old owner is a part.
bool move_system_between_owners(entity_qvl& system, ENTITY* old_owner, ENTITY* new_owner, ENTITY* follow,
                                const std::function<void()>& leave_part);

}  // namespace dimensions
