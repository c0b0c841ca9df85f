#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>

#include "display/entity_display_interface.h"
#include "platform/vm/com/interface_ptr.h"
#include "punch/punch_display_seam.h"

namespace display {

// Makes and keeps the display objects of every punch feature: the object
// that draws its outline and measure-origin marker, and its two Origin
// widgets (drag handles of its position, one for the flat-pattern views and
// one for the model views); an older punch also has six handles per view
// type that drag its distances and sizes. A punch's objects are made when it asks first (a
// punch read from a file asks at its first show) and released when the
// punch ends for good. The composition root installs one; tests install
// their own.
class PunchDisplayObjectMaker : public PunchDisplayObjects {
public:
    PunchDisplayObjectMaker();
    ~PunchDisplayObjectMaker() override;
    PunchDisplayObjectMaker(const PunchDisplayObjectMaker&) = delete;
    PunchDisplayObjectMaker& operator=(const PunchDisplayObjectMaker&) = delete;

    bool create(ENTITY* punch) override;
    bool set_shown(ENTITY* punch, bool on) override;
    // A marker without a line (axis length 0) at the centre, dragged in the
    // plane normal to the plane's normal; the flat-pattern widget hands the
    // punch sketch coordinates, the model widget model coordinates.
    bool place_origin_widget(ENTITY* punch, int view_type, const SPAposition& centre, const SPAvector& normal) override;
    bool set_origin_widgets_shown(ENTITY* punch, bool on) override;
    bool is_origin_widget(ENTITY* punch, IVMDisplayObject* object) override;
    // Reads the older punch's handles as its update_display left them.
    bool place_handles(ENTITY* punch) override;
    bool set_handles_shown(ENTITY* punch, bool on) override;
    bool clear_hidden_by_user(ENTITY* punch) override;
    // Both Origin widgets show the punch's position (Origin, 25), each
    // handle its own parameter; the punch's dimensions belong to the
    // dimensions' floor, its outline object shows no parameter.
    int parameter_of(ENTITY* punch, IVMDisplayObject* object) override;

    // The punch's object; null when it has none.
    EntityDisplayObject* object_of(const ENTITY* punch) const;
    // The punch's Origin widget of the view type (2 or 3); null when it has
    // none.
    EntityDisplayObject* origin_widget_of(const ENTITY* punch, int view_type) const;
    // The older punch's handle in slot 0 to 5 of the view type (2 or 3);
    // null when it has none.
    EntityDisplayObject* handle_of(const ENTITY* punch, int view_type, int slot) const;
    // How many punches have objects.
    std::size_t owner_count() const { return owned_.size(); }

    static constexpr int handles_per_view = 6;

private:
    struct owned_objects {
        InterfacePtr<EntityDisplayObject> object;
        std::array<InterfacePtr<EntityDisplayObject>, 2> widgets;
        // Flat-pattern row first, then the model's; empty unless older.
        std::array<InterfacePtr<EntityDisplayObject>, 2 * handles_per_view> handles;
        bool handles_shown = false;
    };
    // The same with the older punch's handles made; null for any other
    // entity.
    owned_objects* handles_for(ENTITY* punch);
    void place_handles(ENTITY* punch, owned_objects& objects);
    // The punch's objects, made on first use; null for an entity that is no
    // punch feature.
    owned_objects* objects_for(ENTITY* punch);
    // The same with both Origin widgets made.
    owned_objects* widgets_for(ENTITY* punch);
    static void forget_lost_owner(ENTITY* owner);

    std::unordered_map<const ENTITY*, owned_objects> owned_;
};

}  // namespace display
