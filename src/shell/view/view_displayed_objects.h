#pragma once
// Which of a document's display objects a view draws: by the view's kind,
// the parts it shows, its show flags for the imported, pipe and press-brake
// tool bodies, and the reference dimensions it was given. Free of windows,
// so the rules are tested on plain lists.

#include <vector>

#include "platform/vm/com/interface_ptr.h"

class ENTITY;
struct IVMDisplayObject;
struct IVMDisplayObjectHost;

namespace shell {

// Entity-type code of the press-brake tool bodies.
inline constexpr int press_brake_tool_code = 40000;

// What one view shows besides its kind.
struct ViewContent {
    int kind = 3;  // ViewDisplayType
    std::vector<ENTITY*> viewed_parts;
    bool show_imported_model = true;
    bool show_pipe_model = true;
    bool show_tool_objects = false;
    std::vector<ENTITY*> shown_dimensions;

    bool is_part_viewed(const ENTITY* part) const;
    bool has_dimension(const ENTITY* dimension) const;
};

// The view kind an object's display types name (the last of the three kind
// names it carries wins); 0 when it carries none.
int object_view_kind(IVMDisplayObject* object);

// Whether a view of view_kind draws an object of object_kind: a model view
// everything but the flat pattern's, a bend simulator only its own, a flat
// pattern view only its own.
bool view_draws_kind(int view_kind, int object_kind);

// The objects a view draws, in order: the candidates among the model's
// objects (model_objects: the document's objects of kernel entities), then
// the document's extra objects (the system's own display objects), then the
// drawings of the coordinate and dimension systems' bodies (system_objects),
// in the views that draw model objects.
std::vector<InterfacePtr<IVMDisplayObject>> select_displayed_objects(IVMDisplayObjectHost& model_objects,
                                                                     IVMDisplayObjectHost* extra_objects,
                                                                     const ViewContent& content,
                                                                     IVMDisplayObjectHost* system_objects = nullptr);

}  // namespace shell
