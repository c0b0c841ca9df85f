#pragma once

// The shell's active view as the model sees it: whether it shows a part,
// adding or removing a part, adding a reference dimension; the redraw of a
// body whose faces the model changed in place; and the modified mark of the
// document that holds a model, which follows the model's history. Without a
// view nothing is shown and nothing changes.

#include "platform/services/neighbour_slot.h"

class smpart;
class smpart_manager;
class BODY;
class ENTITY;
class ENTITY_LIST;

class ShellNeighbour {
public:
    virtual ~ShellNeighbour() = default;
    virtual bool active_view_shows_part(smpart*) { return false; }
    virtual bool add_viewed_part(smpart*) { return false; }
    virtual bool remove_viewed_part(smpart*) { return false; }
    // The body's display is rebuilt; with material the model's material is
    // applied to it again and every view of the document updates.
    virtual bool redraw_body(BODY*, bool /*material*/) { return false; }
    // Highlights (or stops highlighting) the bodies of the entities' objects
    // while the user is asked before erasing them.
    virtual bool highlight_entities(const ENTITY_LIST&, bool /*on*/) { return false; }
    // The active view is drawn again (after display objects were switched).
    virtual bool redraw_active_view() { return false; }
    // The history of the model root moved (history_manager::recorded_position):
    // the document holding it, which need not be the active one, reads its
    // modified mark again and its windows show it in their titles.
    virtual void history_changed(const smpart_manager* /*root*/) {}
    // The imported entities and the pipe bodies of the active view's
    // document are added to the two lists; false (nothing added) without an
    // active view.
    virtual bool active_document_bodies(ENTITY_LIST& /*imported*/, ENTITY_LIST& /*pipes*/) { return false; }
    // The active view shows the reference dimension from now on.
    virtual bool add_dimension_to_active_view(ENTITY*) { return false; }
    // The body leaves the top-level bodies saved beside the root (the
    // imported bodies of the document holding it) and the windows stop
    // showing it; its former place, or -1 when that document does not list
    // it or no document holds the root.
    virtual int remove_top_level_body(smpart_manager*, BODY*) { return -1; }
    // The body joins them again at that place (the end when the list is
    // shorter) and the windows show it; false without the root's document.
    virtual bool insert_top_level_body(smpart_manager*, BODY*, int /*place*/) { return false; }
};

inline ShellNeighbour& shell_neighbour() { return NeighbourSlot<ShellNeighbour>::get(); }

// What the document offers every subsystem on its active view: a new part or
// dimension is shown there. False without a view (or a null entity).
inline bool add_part_to_active_view(smpart* part) { return shell_neighbour().add_viewed_part(part); }
inline bool add_dimension_to_active_view(ENTITY* dimension)
{
    return shell_neighbour().add_dimension_to_active_view(dimension);
}
