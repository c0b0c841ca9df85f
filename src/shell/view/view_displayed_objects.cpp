#include "shell/view/view_displayed_objects.h"

#include <algorithm>
#include <cstring>

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "display/entity_display_interface.h"
#include "model/design/feature.h"
#include "model/framework/model_version.h"
#include "model/objects/bend_line.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/display/entity_registry.h"
#include "shell/view/view_kinds.h"

namespace shell {
namespace {

bool contains(const std::vector<ENTITY*>& list, const ENTITY* entity)
{
    return entity != nullptr && std::find(list.begin(), list.end(), entity) != list.end();
}

bool is_named(const ENTITY* entity, const char* name)
{
    return entity != nullptr && std::strcmp(entity->type_name(), name) == 0;
}

// The dimension systems, reference dimensions, pipes and punches are told
// apart by their record's type name, so this choice includes none of their
// headers (the end points and planes of reference dimensions aside, which
// lead to their dimension).
bool is_any_of(const ENTITY* entity, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return is_named(entity, name); });
}

smpart* part_of_program_entity(ENTITY* entity)
{
    if (auto* flat = dynamic_cast<flat_object*>(entity))
        return flat->get_Part();
    if (auto* f = dynamic_cast<feature*>(entity))
        return f->get_SMPart();
    return nullptr;
}

struct Candidate {
    bool shown = false;
    // Bend lines of a flat drawn with it in the flat pattern.
    std::vector<InterfacePtr<IVMDisplayObject>> bend_lines;
};

Candidate candidate_of(IVMDisplayObject* object, const ViewContent& content)
{
    Candidate result;
    ENTITY* entity = GetEntityFromDO(object);
    if (entity == nullptr)
        return result;
    if (entitymap* map = find_entitymap(entity)) {
        ENTITY* program = map->get_EntityPointer();
        if (auto* flat = dynamic_cast<flat_object*>(program)) {
            result.shown = content.is_part_viewed(flat->get_Part());
            if (result.shown && content.kind == view_flat_pattern && !get_BendLineDisplayFlag())
                for (ENTITY* line : flat->get_BendLines())
                    if (auto* bend = dynamic_cast<bend_line*>(line))
                        if (auto top = GetTopDOFromEntity(bend->get_BendLineEdge()))
                            result.bend_lines.push_back(top);
        } else if (auto* line = dynamic_cast<bend_line*>(program)) {
            const flat_object* flat = line->get_FlatObject();
            result.shown =
                content.kind == view_flat_pattern && flat != nullptr && content.is_part_viewed(flat->get_Part());
        } else if (is_any_of(program, {"dimension_system3d", "dimension_system3d_ver2", "coordinate_system3d",
                                       "reference_dimension"})) {
            result.shown = true;
        } else if (is_any_of(program, {"pipe", "pipe_segment"})) {
            result.shown = content.show_pipe_model;
        } else if (is_named(program, "punch_feature_ver2")) {
            result.shown = content.is_part_viewed(part_of_program_entity(program));
        } else if (program == nullptr) {
            result.shown = content.kind == view_model;
        }
        return result;
    }
    // No map: the foreign model an import brought in, shown only in the model
    // view. The press-brake tool bodies show instead of it, when asked to.
    if (content.kind != view_model)
        return result;
    const bool tool_body = get_entity_type_code(entity) == press_brake_tool_code;
    result.shown = content.show_imported_model ? !tool_body : content.show_tool_objects && tool_body;
    return result;
}

// The reference dimension an extra object stands for, if any: the
// dimension's own object, or a widget of its end points or plane, which a
// view shows only with its dimension.
ENTITY* reference_dimension_of(ENTITY* entity)
{
    if (is_named(entity, "reference_dimension"))
        return entity;
    if (const auto* point = dynamic_cast<const dimensions::reference_dimension_point*>(entity))
        return point->get_Owner();
    if (const auto* plane = dynamic_cast<const dimensions::reference_dimension_coordinat_system*>(entity))
        return plane->get_Owner();
    return nullptr;
}

// The reference dimension a kernel entity's object is drawn for (its
// entity maps back to the dimension), if any.
ENTITY* dimension_drawn_by(IVMDisplayObject* object)
{
    const entitymap* map = find_entitymap(GetEntityFromDO(object));
    ENTITY* program = map != nullptr ? map->get_EntityPointer() : nullptr;
    return is_named(program, "reference_dimension") ? program : nullptr;
}

}  // namespace

bool ViewContent::is_part_viewed(const ENTITY* part) const { return contains(viewed_parts, part); }
bool ViewContent::has_dimension(const ENTITY* dimension) const { return contains(shown_dimensions, dimension); }

int object_view_kind(IVMDisplayObject* object)
{
    int kind = 0;
    for (int type : object->get_DisplayTypes())
        if (const int named = view_kind_of_name(vm_display_type_name(type).c_str()); named != 0)
            kind = named;
    return kind;
}

bool view_draws_kind(int view_kind, int object_kind)
{
    switch (view_kind) {
    case view_model:
        return object_kind != view_flat_pattern;
    case view_bend_simulator:
        return object_kind == view_bend_simulator;
    default:
        return object_kind == view_flat_pattern;
    }
}

std::vector<InterfacePtr<IVMDisplayObject>> select_displayed_objects(IVMDisplayObjectHost& model_objects,
                                                                     IVMDisplayObjectHost* extra_objects,
                                                                     const ViewContent& content,
                                                                     IVMDisplayObjectHost* system_objects)
{
    std::vector<InterfacePtr<IVMDisplayObject>> shown;
    auto add = [&](const InterfacePtr<IVMDisplayObject>& object) {
        if (std::find(shown.begin(), shown.end(), object) == shown.end())
            shown.push_back(object);
    };
    for (std::size_t i = 0; i < model_objects.get_Count(); ++i) {
        InterfacePtr<IVMDisplayObject> object = model_objects.get_DisplayObject(i);
        Candidate candidate = candidate_of(object.get(), content);
        for (auto& line : candidate.bend_lines)
            add(line);
        if (candidate.shown && view_draws_kind(content.kind, object_view_kind(object.get())))
            add(object);
    }
    if (extra_objects != nullptr)
        for (std::size_t i = 0; i < extra_objects->get_Count(); ++i) {
            InterfacePtr<IVMDisplayObject> object = extra_objects->get_DisplayObject(i);
            auto system_object = object.query<EntityDisplayObject>();
            if (!system_object) {
                // A model edge drawn for a reference dimension (an
                // intersection line) shows with its dimension, in the kinds
                // of view it belongs to.
                ENTITY* dimension = dimension_drawn_by(object.get());
                if (dimension != nullptr && content.has_dimension(dimension) &&
                    view_draws_kind(content.kind, object_view_kind(object.get())))
                    add(object);
                continue;
            }
            ENTITY* dimension = reference_dimension_of(system_object->get_Entity());
            if (dimension == nullptr || content.has_dimension(dimension))
                add(object);
        }
    if (system_objects != nullptr)
        for (std::size_t i = 0; i < system_objects->get_Count(); ++i) {
            InterfacePtr<IVMDisplayObject> object = system_objects->get_DisplayObject(i);
            if (view_draws_kind(content.kind, object_view_kind(object.get())))
                add(object);
        }
    return shown;
}

}  // namespace shell
