// A sketch feature's context menu and the Edit Radius dialog of its arc
// sides: the handle under the mouse decides what the menu offers, and each
// change it makes is one undo group.

#include "sketch/sketch_feature.h"

#include "model/framework/context_menu.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/history/topology_events.h"
#include "model/objects/flat_object.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "sketch/sketch_editors.h"
#include "sketch/sketch_outline_gate.h"
#include "sketch/sketch_plane.h"

#include <cmath>
#include <cstdio>

namespace {

// The context menu works in two steps: building it stores the id of the handle under the mouse,
// and the command that comes back later acts on that stored id. Inserting or removing a corner,
// setting a radius and straightening an arc each run as a callable handed to change_outline. In
// these callables std::nullopt means the edit was made, an empty string a refusal without words,
// and other text the reason to show. The result then decides whether a message box appears and,
// for radius edits, whether the grid and display are refreshed.
std::string menu_text(int id, const char* fallback) { return services::find_string(id).value_or(fallback); }

void after_radius_change(sketch_feature& sketch)
{
    // The cast gives null when the sketch has no sketch_plane, and the snap points are then
    // skipped.
    if (auto* plane = dynamic_cast<sketch_plane*>(sketch.get_SketchPlane()))
        plane->clear_SnapPoints();
    sketch_editors().fill_grid(sketch);
    sketch.update_display();
}

// A refusal the change did not tell itself, in a message box.
bool told_refusal(const OutlineChangeResult& result)
{
    // An empty refusal stays silent but still returns false, so callers cannot mistake it for a
    // change that was taken.
    if (!result.taken && !result.refusal.empty())
        services::message_box(result.refusal);
    return result.taken;
}

std::string menu_radius_words(double value)
{
    char text[64];
    // %g keeps six significant digits and drops trailing zeros: 12.50 reads 12.5.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

bool sketch_feature::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr)
        return false;
    bool added = false;
    int id = 0;
    if (object != nullptr && sketch_display_objects().sketch_handle_id(this, object, id)) {
        // Kept for on_context_menu_command, which is given the command but reads the handle from
        // here.
        menu_handle_ = id;
        // A mid-point handle's id is the complement of its side, so side 2 has id -3. Ids from 0
        // to count_ - 1 are vertices; a centre handle's larger id gets neither entry.
        if (id < 0) {
            menu->append(insert_vertex_command, menu_text(insert_vertex_command, "Insert Vertex"));
            added = true;
        } else if (id < count_) {
            menu->append(remove_vertex_command, menu_text(remove_vertex_command, "Remove Vertex"));
            added = true;
        }
    }
    // The call stands left of the || so that it runs even when an entry was already added; the
    // other way round, short-circuiting would drop the inherited entries.
    added = feature::append_context_menu(object, menu, flag) || added;
    if (flat_ != nullptr)
        added = flat_->append_context_menu(object, menu, flag) || added;
    return added;
}

bool sketch_feature::on_context_menu_command(IVMDisplayObject* object, int command)
{
    switch (command) {
    case show_all_command:
        (void)sketch_display_objects().clear_sketch_handles_hidden_by_user(this);
        (void)sketch_display_objects().clear_hidden_by_user(this);
        if (flat_ != nullptr && flat_->get_Hidden())
            (void)flat_->set_Hidden(false);
        return true;
    // Complementing the stored id gives the side back: -3 becomes side 2.
    case insert_vertex_command:
        (void)told_refusal(insert_Corner(~menu_handle_));
        update_display();
        return true;
    case remove_vertex_command:
        (void)told_refusal(remove_Corner(menu_handle_));
        update_display();
        return true;
    default:
        // Here short-circuiting is wanted: the flat is asked only when the base class did not
        // handle the command.
        return feature::on_context_menu_command(object, command) ||
               (flat_ != nullptr && flat_->on_context_menu_command(object, command));
    }
}

OutlineChangeResult sketch_feature::insert_Corner(int segment)
{
    // Each refusal of the insertion itself says so in a message box.
    return change_outline(*this, "Inserting a corner into " + side_words(segment), [&]() -> OutlineChangeAnswer {
        if (!insert_Vertex(segment, false, SPAposition(0.0, 0.0, 0.0)))
            return std::string();
        return std::nullopt;
    });
}

OutlineChangeResult sketch_feature::remove_Corner(int vertex)
{
    if (!valid_vertex(vertex))
        return {};
    // Too few corners, and the features that hang on this one, are told in
    // remove_Vertex's own words.
    return change_outline(*this, "Removing " + corner_words(vertex), [&]() -> OutlineChangeAnswer {
        if (!remove_Vertex(vertex))
            return std::string();
        return std::nullopt;
    });
}

// ---- Edit Radius ----------------------------------------------------------------------------------------

bool sketch_feature::open_EditRadius(int segment)
{
    // Straight sides store radius 0 and so never open the dialog.
    if (!valid_vertex(segment) || !(get_Radius(segment) > 0.0))
        return false;
    edit_radius_values values;
    // The dialog starts from the present radius; its values are read back only when confirmed.
    values.radius = get_Radius(segment);
    switch (sketch_editors().edit_radius(*this, segment, values)) {
    case edit_radius_answer::confirmed:
        return apply_EditRadius(segment, values.radius, values.move_centre);
    case edit_radius_answer::convert_to_line:
        return convert_EditRadiusToLine(segment);
    case edit_radius_answer::not_available:
        services::message_box("The Edit Radius dialog is not available in this version.");
        return false;
    case edit_radius_answer::cancelled:
    default:
        return false;
    }
}

bool sketch_feature::apply_EditRadius(int segment, double value, bool move_centre)
{
    if (!valid_vertex(segment))
        return false;
    // This must come before the clamp: NaN fails every comparison, so it would silently become
    // minimum_radius.
    if (!std::isfinite(value)) {
        services::message_box("The radius of " + side_words(segment) + " must be a number.");
        return false;
    }
    // A radius the user cannot see as an arc is taken as the smallest one.
    if (!(value > minimum_radius))
        value = minimum_radius;
    // Built after the clamp, so the text names the radius really applied.
    const std::string what = "Setting the radius of " + side_words(segment) + " to " + menu_radius_words(value);
    const OutlineChangeResult result = change_outline(*this, what, [&]() -> OutlineChangeAnswer {
        // Its corners staying where they are, the arc needs half the
        // distance between them at least.
        const double half_chord =
            0.5 * distance_to_point(get_VertexPosition(segment), get_VertexPosition((segment + 1) % count_));
        // With corners 10 apart half_chord is 5, so radius 4 is refused and 5 passes; the 1e-12
        // factor forgives round-off at exactly half the chord.
        if (move_centre && value < half_chord * (1.0 - 1e-12))
            return "an arc of radius " + menu_radius_words(value) + " cannot join corners " +
                   menu_radius_words(2.0 * half_chord) + " apart";
        if (!set_Radius(segment, value, !move_centre))
            return std::string("the side cannot take that radius");
        // The side is passed complemented, as in its mid-point handle's id, and only once
        // set_Radius has succeeded.
        set_CurrentPoint(~segment);
        return std::nullopt;
    });
    if (told_refusal(result))
        after_radius_change(*this);
    return result.taken;
}

bool sketch_feature::convert_EditRadiusToLine(int segment)
{
    if (!valid_vertex(segment))
        return false;
    // convert_to_Line tells its own refusal (projected edges follow the arc).
    const OutlineChangeResult result =
        change_outline(*this, "Making " + side_words(segment) + " straight", [&]() -> OutlineChangeAnswer {
            // Radius 0 is how the profile marks a straight side.
            if (!set_Radius(segment, 0.0, false))
                return std::string();
            return std::nullopt;
        });
    if (told_refusal(result))
        after_radius_change(*this);
    return result.taken;
}
