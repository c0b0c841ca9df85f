#pragma once
// What the model and the display objects ask of the windows: which parts a
// window shows, where an owner files its display objects, the active
// window's parts, and the display objects of a regenerated part.

#include "display/display_seams.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/part_regeneration.h"
#include "shell/view/view_highlight.h"

#include <memory>

class CPlakenorApp;
class CPlakenorView;
struct IVMView;

namespace shell {

// The window whose visualization view is view, among the open documents';
// null when none is.
CPlakenorView* window_of(const IVMView* view);

// The part an entity belongs to (a part itself, a feature, a flat or bend
// object); null for the kinds that have none.
smpart* part_of_entity(ENTITY* entity);

struct ViewedPartsOfWindows : display::ViewedParts {
    bool is_part_shown(ENTITY* entity, IVMDrawContext* context) override;
    bool is_entity_viewed(IVMInputPosition* position, ENTITY* entity) override;
};

// Owners file their objects in their document's extra objects (the active
// document's when the owner's document is not known; none for a reference
// dimension of a model that has no window yet). A system body's
// object goes to the system objects of the document of its part or model
// root, and comes out of every open document.
struct DocumentListsOfWindows : display::DocumentLists {
    CPlakenorApp* app = nullptr;
    IVMDisplayObjectHost* display_list_of(ENTITY* owner) override;
    bool add_system_object(ENTITY* owner, IVMDisplayObject* object) override;
    bool remove_system_object(IVMDisplayObject* object) override;
};

// The windows as the model reaches them: the active window's parts, its
// reference dimensions and its document's imported and pipe bodies, the
// redraws, the document's modified mark and its top-level bodies.
struct ShellOfWindows : ShellNeighbour {
    CPlakenorApp* app = nullptr;
    bool active_view_shows_part(smpart* part) override;
    bool add_viewed_part(smpart* part) override;
    bool remove_viewed_part(smpart* part) override;
    bool add_dimension_to_active_view(ENTITY* dimension) override;
    bool redraw_body(BODY* body, bool material) override;
    // The document of the open documents whose model root it is.
    void history_changed(const smpart_manager* root) override;
    bool active_document_bodies(ENTITY_LIST& imported, ENTITY_LIST& pipes) override;
    // The erase question's preview: the bodies of the entities to erase take
    // the highlight colour while it is asked.
    bool highlight_entities(const ENTITY_LIST& entities, bool on) override;
    bool redraw_active_view() override;
    int remove_top_level_body(smpart_manager* root, BODY* body) override;
    bool insert_top_level_body(smpart_manager* root, BODY* body, int place) override;

private:
    std::unique_ptr<ViewHighlighter> erase_highlight_;
};

// The regeneration pass, after which the part's display objects are made
// anew in its document's windows. A pass run by anyone else (a tool, a
// panel, a feature's own edit) has them made anew once the event loop runs
// again, so that the windows never lose the part whoever regenerated it;
// the docked panels then show the model as it stands, without a click.
class ViewsRegeneration : public PartRegeneration {
public:
    bool regenerate_part(smpart* part) override;
    void part_regenerated(smpart* part) override;
    void show_regenerated_part(smpart* part) override;
};

}  // namespace shell
