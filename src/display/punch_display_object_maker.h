#pragma once

#include <cstddef>
#include <unordered_map>

#include "display/entity_display_interface.h"
#include "platform/vm/com/interface_ptr.h"
#include "punch/punch_display_seam.h"

namespace display {

// Makes and keeps the display object of every punch feature. A punch's
// object is made when it asks first (a punch read from a file asks at its
// first show) and released when the punch ends for good. The composition
// root installs one; tests install their own.
class PunchDisplayObjectMaker : public PunchDisplayObjects {
public:
    PunchDisplayObjectMaker();
    ~PunchDisplayObjectMaker() override;
    PunchDisplayObjectMaker(const PunchDisplayObjectMaker&) = delete;
    PunchDisplayObjectMaker& operator=(const PunchDisplayObjectMaker&) = delete;

    bool create(ENTITY* punch) override;
    bool set_shown(ENTITY* punch, bool on) override;

    // The punch's object; null when it has none.
    EntityDisplayObject* object_of(const ENTITY* punch) const;
    // How many punches have objects.
    std::size_t owner_count() const { return owned_.size(); }

private:
    // The punch's object, made on first use; null for an entity that is no
    // punch feature.
    EntityDisplayObject* object_for(ENTITY* punch);
    static void forget_lost_owner(ENTITY* owner);

    std::unordered_map<const ENTITY*, InterfacePtr<EntityDisplayObject>> owned_;
};

}  // namespace display
