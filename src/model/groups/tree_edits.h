#pragma once

// The edits the Part Manager tree makes to the model: renaming a feature,
// part or group, and moving a group or a design entity into another group.
// Each is one undo step of its own.

#include <string>

class ENTITY;
class group;

// Whether the entity may be renamed from the tree: a feature, a part or a
// group (the group manager included).
bool is_renamable_in_tree(const ENTITY* entity);

// Stores the new name and records it as one undo step (parameter 59). False,
// and nothing recorded, for an entity that has no name to rename.
bool rename_in_tree(ENTITY* entity, const std::string& name);

// Whether g is ancestor itself or lies anywhere below it.
bool is_group_within(const group* g, const group* ancestor);

// Moves the dragged group under the target group, or the dragged design
// entity to the end of the target group's members, as one undo step. A
// group is never moved into itself or into one of its own sub groups: that
// would cut it and everything below it off the group manager. False when
// nothing was moved.
bool drop_on_group(ENTITY* dragged, ENTITY* target);
