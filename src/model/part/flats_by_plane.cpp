/*
 * Finds the flats of a part that lie on a given plane, by walking the part or from a map that an
 * open scope keeps. The open scopes of a thread form a linked stack headed by innermost_scope.
 * flats_on_plane searches it for a scope on its part and walks the flats itself when there is
 * none; flat_made() marks every map on the stack as out of date.
 */
#include "model/part/flats_by_plane.h"

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"

namespace {

thread_local flats_by_plane_scope* innermost_scope = nullptr;

}  // namespace

flats_by_plane_scope::flats_by_plane_scope(const smpart* part) : part_(part), previous_(innermost_scope)
{
    innermost_scope = this;
}

// This restores the right head only while scopes close in the reverse order of their opening, as
// local variables do.
flats_by_plane_scope::~flats_by_plane_scope() { innermost_scope = previous_; }

void flats_by_plane_scope::flat_made()
{
    for (flats_by_plane_scope* scope = innermost_scope; scope != nullptr; scope = scope->previous_)
        scope->read_ = false;
}

flats_by_plane_scope* flats_by_plane_scope::open_for(const smpart* part)
{
    for (flats_by_plane_scope* scope = innermost_scope; scope != nullptr; scope = scope->previous_)
        if (scope->part_ == part)
            return scope;
    return nullptr;
}

const std::vector<flat_object*>& flats_by_plane_scope::flats_of(const ENTITY* plane)
{
    if (!read_) {
        // A second reading starts from an empty map, or flats already listed would appear twice
        // under their plane.
        by_plane_.clear();
        for (ENTITY* o : part_->get_FlatObjects())
            if (is_flat_object(o))
                by_plane_[static_cast<flat_object*>(o)->get_SketchPlane()].push_back(static_cast<flat_object*>(o));
        read_ = true;
    }
    // Static, because the function returns a reference that has to outlive the call.
    static const std::vector<flat_object*> none;
    const auto found = by_plane_.find(plane);
    return found != by_plane_.end() ? found->second : none;
}

std::vector<flat_object*> flats_on_plane(const smpart* part, const feature* plane)
{
    std::vector<flat_object*> flats;
    if (part == nullptr)
        return flats;
    if (flats_by_plane_scope* scope = flats_by_plane_scope::open_for(part))
        return scope->flats_of(plane);
    for (ENTITY* o : part->get_FlatObjects())
        if (is_flat_object(o) && static_cast<flat_object*>(o)->get_SketchPlane() == plane)
            flats.push_back(static_cast<flat_object*>(o));
    return flats;
}
