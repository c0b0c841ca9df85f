#pragma once

// The pipes' document: the active window's document takes the pipe bodies
// as top-level bodies beside its model (saved with it, shown by the views'
// "Pipe 3D Model" flag), and its views are rebuilt after a build.

#include "pipes/pipe_document_neighbour.h"

#include <functional>

class CPlakenorView;

namespace shell {

struct PipeDocumentOfWindows : pipes::PipeDocumentNeighbour {
    // The active window (the application's; a test's own window).
    std::function<CPlakenorView*()> active_view;
    int active_view_display_type() override;
    bool add_to_active_part(ENTITY* entity) override;
    std::vector<ENTITY*> active_part_entities() override;
    void remove_from_active_part(ENTITY* entity) override;
    void apply_model_material(const ENTITY_LIST& bodies) override;
    void rebuild_views() override;
    void refresh_views_after_build() override;
};

}  // namespace shell
