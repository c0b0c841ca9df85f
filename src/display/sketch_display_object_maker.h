#pragma once

#include <cstddef>
#include <unordered_map>

#include "display/entity_display_interface.h"
#include "platform/vm/com/interface_ptr.h"
#include "sketch/sketch_display_seam.h"

namespace display {

// Makes and keeps the display objects of sketch planes and construction
// lines: the plane's axes, grid and snap points, a line's segment and a
// dimensioned line's two dimensions. An owner's objects are made when it
// asks first (a plane or line read from a file asks at its first show) and
// released when the entity ends for good. The composition root installs
// one; tests install their own.
class SketchDisplayObjectMaker : public SketchDisplayObjects {
public:
    SketchDisplayObjectMaker();
    ~SketchDisplayObjectMaker() override;
    SketchDisplayObjectMaker(const SketchDisplayObjectMaker&) = delete;
    SketchDisplayObjectMaker& operator=(const SketchDisplayObjectMaker&) = delete;

    bool create(ENTITY* owner) override;
    bool set_shown(ENTITY* owner, bool on) override;
    bool clear_hidden_by_user(ENTITY* owner) override;
    bool set_highlighted(ENTITY* owner, bool on) override;
    bool refresh(ENTITY* owner) override;
    bool place_dimension(ENTITY* line, const construction_line_dimension& dimension) override;
    bool set_dimensions_shown(ENTITY* line, bool on) override;
    bool clear_dimensions_hidden_by_user(ENTITY* line) override;
    bool set_dimensions_highlighted(ENTITY* line, bool on) override;
    bool is_dimension_of(ENTITY* line, IVMDisplayObject* object) override;
    // The flat-pattern view's dimension when that view is active, else the
    // other views'.
    bool drag_dimension(ENTITY* line, IVMInputPosition* event, int stage) override;

    // The owner's object, or one of its dimensions (widget 2 or 3); null
    // when it has none.
    EntityDisplayObject* object_of(const ENTITY* owner) const;
    EntityDisplayObject* dimension_of(const ENTITY* owner, int widget) const;
    // How many owners have objects.
    std::size_t owner_count() const { return owned_.size(); }

private:
    struct owned_objects {
        InterfacePtr<EntityDisplayObject> object;
        InterfacePtr<EntityDisplayObject> dimensions[2];
    };
    // The owner's objects, made on first use; null for an entity that is no
    // sketch plane or construction line.
    owned_objects* objects_for(ENTITY* owner);
    // A dimensioned line's pair, made on first use.
    owned_objects* dimensions_for(ENTITY* line);
    static void forget_lost_owner(ENTITY* owner);

    std::unordered_map<const ENTITY*, owned_objects> owned_;
};

}  // namespace display
