#pragma once

// The dialogs that edit a derived construction line's values: Edit Angular
// Line (its length and angle) and Edit Offset Line (its distance), and the
// choice of projection for a projected edge. They
// belong to the sketching tools, a floor above, and preview the values on the
// line while open. Until they are installed every call answers
// not_available and nothing changes.

#include "platform/services/neighbour_slot.h"

class angular_line;
class offset_line;
class offset_line_bend_xy;

enum class construction_dialog_answer { not_available, confirmed, cancelled };

class ConstructionLineDialogs {
public:
    virtual ~ConstructionLineDialogs() = default;
    // editing is false for a line just made. The values come in as the line
    // has them and go out as the user left them.
    virtual construction_dialog_answer edit_angular_line(angular_line& /*line*/, bool /*editing*/, double& /*length*/,
                                                         double& /*angle_degrees*/)
    {
        return construction_dialog_answer::not_available;
    }
    virtual construction_dialog_answer edit_offset_line(offset_line& /*line*/, bool /*editing*/, double& /*distance*/)
    {
        return construction_dialog_answer::not_available;
    }
    // Edit Flange: changes the flange's offset line (distance and modes)
    // while it is open; cancel puts them back.
    virtual construction_dialog_answer edit_flange_offset_line(offset_line_bend_xy& /*line*/)
    {
        return construction_dialog_answer::not_available;
    }
    // Project Edge 3D: how an edge picked in a 3D view is brought onto the
    // plane (0, 1 or 2, the projected line's projection).
    virtual construction_dialog_answer choose_edge_projection(int& /*projection*/)
    {
        return construction_dialog_answer::not_available;
    }
};

inline ConstructionLineDialogs& construction_line_dialogs() { return NeighbourSlot<ConstructionLineDialogs>::get(); }
