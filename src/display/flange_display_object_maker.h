#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>

#include "display/entity_display_interface.h"
#include "features/flange_display_seam.h"
#include "platform/vm/com/interface_ptr.h"

namespace display {

// Makes and keeps the display objects of every older flange: its outline
// preview and its eighteen drag handles (two rows of nine, the 3D views'
// and the flat pattern's), made when the flange asks first and released
// when it ends for good. A handle drags its parameter as a length along its
// direction; a handle whose part of the flange is not in use stays hidden.
// The composition root installs one; tests install their own.
class FlangeDisplayObjectMaker : public FlangeDisplayObjects {
public:
    static constexpr std::size_t handle_count = 18;

    FlangeDisplayObjectMaker();
    ~FlangeDisplayObjectMaker() override;
    FlangeDisplayObjectMaker(const FlangeDisplayObjectMaker&) = delete;
    FlangeDisplayObjectMaker& operator=(const FlangeDisplayObjectMaker&) = delete;

    bool set_shown(ENTITY* flange, bool on) override;
    bool refresh(ENTITY* flange) override;
    bool show_all(ENTITY* flange) override;

    // The flange's outline object and handles; null when it has none.
    EntityDisplayObject* outline_of(const ENTITY* flange) const;
    EntityDisplayObject* handle_of(const ENTITY* flange, std::size_t index) const;
    std::size_t owner_count() const { return owned_.size(); }

private:
    struct Objects {
        InterfacePtr<EntityDisplayObject> outline;
        std::array<InterfacePtr<EntityDisplayObject>, handle_count> handles;
        bool shown = false;
    };
    // Made on first use; null for an entity that is no older flange.
    Objects* objects_for(ENTITY* flange);
    void place(ENTITY* flange, Objects& objects);
    static void forget_lost_owner(ENTITY* owner);

    std::unordered_map<const ENTITY*, Objects> owned_;
};

}  // namespace display
