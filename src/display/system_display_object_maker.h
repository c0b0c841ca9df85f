#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <unordered_map>

#include "dimensions/systems/system_display_seam.h"
#include "display/entity_display_interface.h"
#include "platform/vm/com/interface_ptr.h"

namespace display {

// Makes and keeps the four dimension lines (dX, dY, dZ, L) of every
// dimension system: made when the system places them first, shown and
// hidden as it asks, released when it ends for good; and the systems'
// reference widgets and the objects of their arrows and balls (below). The
// composition root installs one; tests install their own.
class SystemDisplayObjectMaker : public dimensions::SystemDisplayObjects {
public:
    SystemDisplayObjectMaker();
    ~SystemDisplayObjectMaker() override;
    SystemDisplayObjectMaker(const SystemDisplayObjectMaker&) = delete;
    SystemDisplayObjectMaker& operator=(const SystemDisplayObjectMaker&) = delete;

    bool place_dimension(ENTITY* system, int id, const dimensions::SystemDimensionLine& line) override;
    bool set_dimension_shown(ENTITY* system, int id, bool on, int text_kind) override;
    bool clear_hidden_by_user(ENTITY* system) override;
    // The reference widgets (25 to 30) of coordinate and dimension systems:
    // coordinate-system display objects of the model views whose drags go to
    // the system's own widget calls.
    bool place_widget(ENTITY* system, int id, const SPAposition& at, const SPAvector& normal) override;
    bool hide_widget(ENTITY* system, int id) override;
    int widget_id(IVMDisplayObject* object) override;
    int line_id(IVMDisplayObject* object) override;
    // The systems' arrows and balls: each body's display object, in the
    // body's own colour, filed with the system objects of the system's
    // document (display::DocumentLists), refreshed when the body moves,
    // taken out when the body is deleted or the system ends.
    bool add_system_body(ENTITY* system, BODY* body) override;
    bool remove_system_body(BODY* body) override;
    bool system_body_moved(BODY* body) override;
    bool highlight_system_body(BODY* body, bool on) override;
    bool set_system_bodies_shown(ENTITY* system, bool on) override;

    // The display object drawing the body; null when it has none.
    IVMDisplayObject* body_object(const BODY* body) const;

    // The system's line of the id (31 to 34); null when it has none.
    EntityDisplayObject* dimension_of(const ENTITY* system, int id) const;
    // How many systems have lines.
    std::size_t owner_count() const { return owned_.size(); }
    // The system's widget of the id; null when it has none.
    EntityDisplayObject* widget_of(const ENTITY* system, int id) const;

private:
    struct line {
        InterfacePtr<EntityDisplayObject> object;
        // The last placement, built again when the text kind changes.
        std::optional<dimensions::SystemDimensionLine> placed;
        int text_kind = 0;
    };
    using lines = std::array<line, 4>;
    static void place(line& l, int id);
    // The system's lines, made on first use; null for an entity that is no
    // dimension system.
    lines* lines_for(ENTITY* system);
    static void forget_lost_owner(ENTITY* owner);

    std::unordered_map<const ENTITY*, lines> owned_;
    using widgets = std::array<InterfacePtr<EntityDisplayObject>, 6>;
    std::unordered_map<const ENTITY*, widgets> widgets_;
    struct drawn_body {
        ENTITY* system;
        InterfacePtr<IVMDisplayObject> object;
        // In its document's system objects.
        bool filed = false;
    };
    static bool file(drawn_body& drawn, bool on);
    std::unordered_map<const BODY*, drawn_body> bodies_;
    // Takes the system's body objects out of their document (a lost
    // system, or one of its bodies lost).
    void forget_bodies_of(const ENTITY* lost);
};

}  // namespace display
