#pragma once
// The display side of a document: the display objects of its model's bodies
// and imported bodies, the document's extra display objects (the system's
// own objects filed by their owners), its tool manager and its windows. Each
// window picks from these lists what it draws (view_displayed_objects.h).

#include <memory>
#include <vector>

#include "platform/vm/com/interface_ptr.h"

class BODY;
class CPlakenorDoc;
class CPlakenorView;
class ENTITY;
class smpart;
class smpart_manager;
class vm_display_list;
class vm_qvl_tool_manager;
struct IVMDisplayObject;
struct IVMDisplayObjectHost;

namespace shell {

class ViewHighlighter;

class DocumentDisplay {
public:
    explicit DocumentDisplay(CPlakenorDoc& document);
    ~DocumentDisplay();
    DocumentDisplay(const DocumentDisplay&) = delete;
    DocumentDisplay& operator=(const DocumentDisplay&) = delete;

    // The objects of the model's kernel entities, in the order they came.
    IVMDisplayObjectHost& model_objects();
    // The document's extra display objects (dimensions, sketches...).
    IVMDisplayObjectHost& extra_objects();
    // Adds an object to the extra objects and every window picks anew; false
    // when it is held already.
    bool AddDisplayObject(IVMDisplayObject* object);
    bool RemoveDisplayObject(IVMDisplayObject* object);
    // The drawings of the coordinate and dimension systems' arrows and
    // balls: model bodies, but not the document's (never saved beside the
    // model nor exported), drawn by its model views. Every window picks anew
    // when the list changes.
    IVMDisplayObjectHost& system_objects();
    bool AddSystemObject(IVMDisplayObject* object);
    bool RemoveSystemObject(IVMDisplayObject* object);

    vm_qvl_tool_manager& tool_manager();

    // The windows on the document, in the order they opened.
    const std::vector<CPlakenorView*>& views() const { return views_; }
    void add_view(CPlakenorView* view);
    void remove_view(CPlakenorView* view);

    // Gives the entity's top display object the display type of the view kind
    // it belongs in and takes it out of the windows that must not show it:
    // a flat-pattern object out of every window but the flat-pattern ones, a
    // model object out of the flat-pattern and bend-simulator windows, and,
    // with a part, any object out of the windows that do not show the part.
    void SetEntityDisplayType(ENTITY* entity, smpart* part, int kind);

    // Makes (or rebuilds) the display objects of the part's 2D and 3D bodies
    // and of its bend lines' wire bodies (drawn, and picked, in the flat
    // pattern only) with the part's colours, then every window picks anew.
    void rebuild_part(smpart* part);
    // The same for every part of the model and for the imported bodies.
    void rebuild_all();
    // Every window picks its objects anew.
    void update_views();
    // Every window's title (and the main window's) shows the document's
    // name and modified mark as they are now.
    void update_titles();
    // The model's history moved: the document reads its mark now, and
    // once more when the event loop runs again, for a failed transaction
    // takes recorded events back without the history telling.
    void follow_history();
    // rebuild_all once the event loop runs again, however often asked before,
    // when a body of the model then has no display object in the document's
    // list: for a model changed where no window is known (a regeneration
    // inside a tool or a panel), perhaps in the middle of a transaction.
    // Else a window lacking an object it should draw picks anew.
    void rebuild_soon();
    bool has_unshown_bodies();

    // Set until the first window has drawn: that draw regenerates the parts.
    bool regenerate_on_draw = true;

    CPlakenorDoc& document() { return document_; }

    // The display of the document whose model root is root, among the open
    // documents; null when none is.
    static DocumentDisplay* of_root(const smpart_manager* root);
    // Every open document's display.
    static const std::vector<DocumentDisplay*>& all();

private:
    InterfacePtr<IVMDisplayObject> show_body(BODY* body);

    CPlakenorDoc& document_;
    InterfacePtr<vm_display_list> model_objects_;
    InterfacePtr<vm_display_list> extra_objects_;
    InterfacePtr<vm_display_list> system_objects_;
    std::vector<CPlakenorView*> views_;
    vm_qvl_tool_manager* tools_;  // owned
    std::unique_ptr<ViewHighlighter> highlighter_;
    bool rebuild_pending_ = false;
    bool mark_check_pending_ = false;
    // Gone with the display, so a rebuild asked for earlier finds it gone.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace shell
