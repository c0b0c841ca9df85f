#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>

#include "display/entity_display_interface.h"
#include "features/corner_display_seam.h"
#include "platform/vm/com/interface_ptr.h"

namespace display {

// Makes and keeps the preview object of every fillet and chamfer corner:
// the fillet display object for a fillet corner, the chamfer display object
// for a chamfer corner, each bound to the corner's data attribute. A
// corner's object is made when it asks first (a corner read from a file
// asks at its first show) and released when the corner ends for good. The
// composition root installs one; tests install their own.
class CornerDisplayObjectMaker : public CornerDisplayObjects {
public:
    CornerDisplayObjectMaker();
    ~CornerDisplayObjectMaker() override;
    CornerDisplayObjectMaker(const CornerDisplayObjectMaker&) = delete;
    CornerDisplayObjectMaker& operator=(const CornerDisplayObjectMaker&) = delete;

    bool create(ENTITY* corner) override;
    bool set_shown(ENTITY* corner, bool on) override;
    bool show_again(ENTITY* corner) override;

    // The corner's object; null when it has none.
    EntityDisplayObject* object_of(const ENTITY* corner) const;
    // A fillet corner's markers: tangent point 1 and 2 on the first face,
    // then on the second; null each for any other corner.
    std::array<EntityDisplayObject*, 4> markers_of(const ENTITY* corner) const;
    std::size_t owner_count() const { return owned_.size(); }

private:
    // The corner's object, made on first use; null for an entity that is
    // no corner.
    EntityDisplayObject* object_for(ENTITY* corner);
    static void forget_lost_owner(ENTITY* owner);
    // Places the fillet corner's markers on its tangent points and shows
    // them, or hides them; false when the corner has none.
    bool set_markers_shown(ENTITY* corner, bool on);

    using Markers = std::array<InterfacePtr<EntityDisplayObject>, 4>;
    std::unordered_map<const ENTITY*, InterfacePtr<EntityDisplayObject>> owned_;
    std::unordered_map<const ENTITY*, Markers> markers_;
};

}  // namespace display
