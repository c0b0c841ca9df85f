#pragma once

// What the display objects need of the application shell, each behind a
// small interface reached through NeighbourSlot that the composition root
// installs at start-up. Until then (and in tests that install nothing) the
// defaults below answer.

#include <string>

#include "platform/services/neighbour_slot.h"

class ENTITY;
struct IVMDisplayObject;
struct IVMDisplayObjectHost;
struct IVMDrawContext;
struct IVMInputPosition;

namespace display {

// The display list of the document an entity belongs to.
class DocumentLists {
public:
    virtual ~DocumentLists() = default;
    // The list of owner's document; for no owner (or a tool-owned object) the
    // active document's. Null when there is none: then set_Visible only
    // changes the flag.
    virtual IVMDisplayObjectHost* display_list_of(ENTITY* /*owner*/) { return nullptr; }
    // The objects of the bodies a coordinate or dimension system is drawn
    // with. They live in a list of their own beside the model's: the
    // document saves and exports its top-level bodies as imported bodies,
    // and a system's arrows must never become part of the model. Filed in
    // the document of owner (a part or the model root; the active document
    // for none); false when there is no such document.
    virtual bool add_system_object(ENTITY* /*owner*/, IVMDisplayObject* /*object*/) { return false; }
    // Takes the object out of whichever document holds it.
    virtual bool remove_system_object(IVMDisplayObject* /*object*/) { return false; }
};

// Which parts a view shows.
class ViewedParts {
public:
    virtual ~ViewedParts() = default;
    // Whether the part of entity (a feature, a sketch plane) is shown by the
    // view being drawn. Default: every view shows every part.
    virtual bool is_part_shown(ENTITY* /*entity*/, IVMDrawContext* /*context*/) { return true; }
    // Whether entity is among the entities shown by the view of position.
    virtual bool is_entity_viewed(IVMInputPosition* /*position*/, ENTITY* /*entity*/) { return true; }
};

// The tool manager's state as the display objects read it.
struct ToolState {
    int active_tool = 0;         // ToolId; 0 none
    bool busy = false;           // the active tool is picking (any of its state queries)
    int mode = 0;                // the active tool's mode
    bool second_state = false;   // the active tool's second state query
    int last_panel = -1;         // the main frame's last shown variables panel
    bool ortho = false;          // the sketch panel's Ortho box
    unsigned snap_filter = ~0u;  // the model root's snap-point filter mask
};
inline constexpr int tool_sketch = 3;
inline constexpr int tool_reference_dimension = 24;
inline constexpr int panel_sketch_plane_definition = 13;

class ToolStates {
public:
    virtual ~ToolStates() = default;
    virtual ToolState current() { return {}; }
};

// Keys held while a view draws (drags read their event instead).
class KeyStates {
public:
    virtual ~KeyStates() = default;
    virtual bool shift_down() { return false; }
    virtual bool control_down() { return false; }
};

// The value dialog of "Edit Dimension": false on Cancel or when no dialog
// can be shown.
class ValueDialog {
public:
    virtual ~ValueDialog() = default;
    virtual bool ask_value(const std::string& /*title*/, double& /*value*/) { return false; }
    // The views' cursor goes back to the arrow after an edit.
    virtual void reset_view_cursor() {}
};

// The installed seams, or the defaults above.

DocumentLists& document_lists();
ViewedParts& viewed_parts();
ToolStates& tool_states();
KeyStates& key_states();
ValueDialog& value_dialog();

}  // namespace display
