/*
 * Registers the framework's classes, then calls id() on the model classes in one array. The
 * numbers are thrown away; what counts is that naming id() refers to the file that defines it,
 * which brings that file's static registration object into the program. Restore can then find the
 * class by the type name in a record.
 */
#include "model/root/register_model_classes.h"

#include "model/design/feature.h"
#include "model/groups/group_manager.h"
#include "model/history/body_list_events.h"
#include "model/history/change_value_events.h"
#include "model/history/history_manager.h"
#include "model/history/lifecycle_events.h"
#include "model/history/placement_events.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/punch_attribute.h"
#include "model/part/smpart.h"
#include "model/root/attrib_export_dxf.h"
#include "model/root/attrib_export_views.h"
#include "model/root/smpart_manager.h"
#include "model/root/view_config.h"

#include "model/framework/register_classes.h"

// A new class that is to be restored from files needs its include above and its id() in the array,
// unless something else is certain to link its file.
void register_model_classes()
{
    // The framework lists its classes in a function of its own, so they do not appear in the array
    // below.
    register_model_framework_classes();
    // Asking each class for its identifier pulls in its file and its
    // registration.
    const int ids[] = {
        smpart_manager::id(),
        view_config::id(),
        attrib_export_dxf::id(),
        attrib_export_views::id(),
        smpart::id(),
        design_entity::id(),
        feature::id(),
        flat_object::id(),
        bend_object::id(),
        bend_line::id(),
        entitymap::id(),
        vertexmap::id(),
        edgemap::id(),
        entity_type::id(),
        punch_attribute::id(),
        group::id(),
        group_manager::id(),
        history_manager::id(),
        event_qvl::id(),
        delta_state_event::id(),
        change_value_event::id(),
        change_boolean_event::id(),
        change_double_event::id(),
        change_integer_event::id(),
        change_string_event::id(),
        change_position_event::id(),
        change_snap_point_event::id(),
        update_vertex_reference_event::id(),
        create_entity_event::id(),
        delete_entity_event::id(),
        create_attrib_event::id(),
        delete_attrib_event::id(),
        move_entity_event::id(),
        body_list_event::id(),
        change_placement_event::id(),
    };
    (void)ids;
}
