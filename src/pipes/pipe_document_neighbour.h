#pragma once

// What the pipes need of the document that holds them and of its views.
// Without a document (the default) there is no model view to build in, a
// pipe cannot be added anywhere and the refreshes do nothing: the builders
// then refuse, "not available", instead of making pipes nobody keeps.

#include "platform/services/neighbour_slot.h"

#include <vector>

class ENTITY;
class ENTITY_LIST;

namespace pipes {

class PipeDocumentNeighbour {
public:
    virtual ~PipeDocumentNeighbour() = default;
    // The display type of the active view: 3 the 3D model, 2 the flat
    // pattern, 5 the bend simulator; 0 without a view.
    virtual int active_view_display_type() { return 0; }
    // The entity (a pipe or one of its bodies) becomes a top-level entity of
    // the active document; the views are not redrawn.
    virtual bool add_to_active_part(ENTITY* /*entity*/) { return false; }
    // The top-level entities of the active document, in its order (the pipe
    // bodies among them find their pipes through their entitymaps).
    virtual std::vector<ENTITY*> active_part_entities() { return {}; }
    // The entity leaves the active document's top-level entities before it
    // is deleted, so the document never keeps a lost body.
    virtual void remove_from_active_part(ENTITY* /*entity*/) {}
    // The model material of the General options on the bodies.
    virtual void apply_model_material(const ENTITY_LIST& /*bodies*/) {}
    // Every view rebuilds what it shows (after pipe bodies left the
    // document), keeping its camera.
    virtual void rebuild_views() {}
    // Every view rebuilds what it shows; the active one turns to ISO Right
    // and zooms to the extents.
    virtual void refresh_views_after_build() {}
};

inline PipeDocumentNeighbour& pipe_document_neighbour() { return NeighbourSlot<PipeDocumentNeighbour>::get(); }

// The active view's display type that shows the 3D model.
inline constexpr int model_view_display_type = 3;

}  // namespace pipes
