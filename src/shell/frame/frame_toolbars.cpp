/*
 * Holds the fixed tables of toolbars, buttons and button texts, and carries toolbar layouts to and
 * from the settings profile. Lookups go from a bit or a command id to a row of the kinds table,
 * and the row's word then builds the names of the stored values. Loading starts from the default
 * layout, lays the stored values over it and falls back to the default placement when they do not
 * fit together. The tables are constant; the state shared between calls is the current settings
 * profile.
 */
#include "shell/frame/frame_toolbars.h"

#include <array>
#include <cstdlib>
#include <map>

#include "platform/services/command_ids.h"
#include "platform/services/settings_profile.h"

namespace shell {
namespace {

namespace ids = services::ids;

// Each list is a toolbar's buttons from first to last, with 0 for a separator. The rows of kinds
// hold only spans into these arrays, so the arrays have to live as long as the program.
constexpr std::array standard_buttons{57600, 57601, 57603, 0, 57643, 57644, 0, 57607, 0, 57664, 57669};
constexpr std::array export_buttons{34034, 0, 32829, 32871, 34017, 32830, 0, 34005};
constexpr std::array view_buttons{32778, 32782, 32801, 32783, 0, 32837, 32838, 32780, 0, 32779, 32860};
constexpr std::array drop_down_buttons{preset_view_drop_down_command};
constexpr std::array preset_buttons{32773, 32833, 0, 32771, 32772, 32798, 32799, 0, 32774, 32775, 32777, 32776};
constexpr std::array tubrix_buttons{34046};
constexpr std::array unfolder_buttons{32827, 0, 32920, 32921, 32923, 32924, 32960, 32979, 34007, 34008};
constexpr std::array designer_buttons{32983, 0, 32939, 32850, 34014, 32851, 32849, 32982, 34001, 34002,
                                      34003, 0, 32852, 34040, 0,     32855, 32856, 0,     34012};
constexpr std::array sketch_plane_buttons{32958, 32957, 32997, 33061, 32959, 32949, 32954, 0, 32950};

// Row order is the order of creation and of default placement; it differs from the order of the
// bits, as toolbar_tubrix (256) stands sixth, so rows are found by bit and not by index. The size
// must match the rows: a missing one would leave an entry with a null word. A changed word no
// longer finds the values stored under the old one.
const std::array<ToolbarKind, 9> kinds{{
    {toolbar_standard, "Standard", "Korvane for Windows", standard_buttons, ids::ID_TOOLBAR_STANDARD},
    {toolbar_export, "Export", "Import/Export", export_buttons, ids::ID_TOOLBAR_IMPORT_EXPORT},
    {toolbar_view, "View", "View Control", view_buttons, ids::ID_TOOLBAR_VIEW},
    {toolbar_preset_views_drop_down, "PresetViewsDropDown", "", drop_down_buttons,
     ids::ID_TOOLBAR_PRESET_VIEWS_DROP_DOWN},
    {toolbar_preset_views, "PresetViews", "Preset Views", preset_buttons, ids::ID_TOOLBAR_PRESET_VIEWS},
    {toolbar_tubrix, "Tubrix", "Pipe Tools", tubrix_buttons, ids::ID_TOOLBAR_PIPE_TOOLS},
    {toolbar_unfolder, "Unfolder", "Unfolder Tools", unfolder_buttons, ids::ID_TOOLBAR_UNFOLDER},
    {toolbar_designer, "Designer", "Designer Tools", designer_buttons, ids::ID_TOOLBAR_DESIGNER},
    {toolbar_sketch_plane, "SketchPlane", "Construction Line Tools", sketch_plane_buttons,
     ids::ID_TOOLBAR_CONSTRUCTION_LINES},
}};

// Built at the first call and kept. Since every call returns the same map, button_text may compare
// an iterator from one call with the end() of another.
const std::map<int, const char*>& button_texts()
{
    static const std::map<int, const char*> texts{
        {57600, "New"},
        {57601, "Open"},
        {57603, "Save"},
        {57643, "Undo"},
        {57644, "Redo"},
        {57607, "Print"},
        {57664, "About"},
        {57669, "Help"},
        {34034, "Import"},
        {32829, "Export"},
        {32871, "Export DXF"},
        {34017, "Export GEO"},
        {32830, "Export Views"},
        {34005, "Update AutoCAD"},
        {32778, "Zoom Extents"},
        {32782, "Zoom"},
        {32801, "Zoom Window"},
        {32783, "Pan"},
        {32837, "Shaded"},
        {32838, "Shaded and Transparency"},
        {32780, "Edges"},
        {32779, "Perspective"},
        {32860, "Filter"},
        {preset_view_drop_down_command, "Preset Views"},
        {32773, "Top"},
        {32833, "Bottom"},
        {32771, "Left"},
        {32772, "Right"},
        {32798, "Front"},
        {32799, "Back"},
        {32774, "ISO Left"},
        {32775, "ISO Right"},
        {32777, "ISO Right Back"},
        {32776, "ISO Left Back"},
        {34046, "Create pipe"},
        {32827, "Unfold"},
        {32920, "Move"},
        {32921, "Rotate"},
        {32923, "Erase"},
        {32924, "Properties"},
        {32960, "Measure"},
        {32979, "Edit Bend"},
        {34007, "Split Face"},
        {34008, "Merge Face"},
        {32983, "Update model"},
        {32939, "Sketch"},
        {32850, "Flange"},
        {34014, "Lip/Cutout"},
        {32851, "Punch"},
        {32849, "Fillet"},
        {32982, "Chamfer"},
        {34001, "Rectangular Pattern"},
        {34002, "Circular Pattern"},
        {34003, "Join Corner"},
        {32852, "Reference dimension"},
        {34040, "Show/Hide ref. dimensions"},
        {32855, "Flat Pattern"},
        {32856, "Model"},
        {34012, "Snap Point Filter"},
        {32958, "Add Vertical Line"},
        {32957, "Add Horizontal Line"},
        {32997, "Add Angular Line"},
        {33061, "Add Point To Point Line"},
        {32959, "Add Perpendicular Line"},
        {32949, "Add Offset Construction Line"},
        {32954, "Add Project Edge 3D"},
        {32950, "Delete Construction Entity"},
    };
    return texts;
}

constexpr const char* toolbars_section = "Toolbars";

// Joins the parts without separators: "blnToolbar", the Standard row and "Style" give
// "blnToolbarStandardStyle"; without a suffix, "blnShowToolbar" and View give
// "blnShowToolbarView".
std::string name(const char* prefix, const ToolbarKind& kind, const char* suffix = "")
{
    return std::string(prefix) + kind.word + suffix;
}

// 0 passes here as the floating style; whether it agrees with the floating flag is checked in
// load_toolbar_layout.
bool is_dock_bar(int style)
{
    return style == dock_bar_floating || style == dock_bar_top || style == dock_bar_left || style == dock_bar_right ||
           style == dock_bar_bottom;
}

// No screen reaches this far; such a value was never written by a frame.
bool is_plausible_coordinate(int value) { return std::abs(value) < 100000; }

}  // namespace

std::span<const ToolbarKind> toolbar_kinds() { return kinds; }

// Matches a single bit exactly, so a combined set such as 3 finds nothing and gives null.
const ToolbarKind* toolbar_kind(ToolbarBit bit)
{
    for (const ToolbarKind& kind : kinds)
        if (kind.bit == bit)
            return &kind;
    return nullptr;
}

const ToolbarKind* toolbar_toggled_by(int command)
{
    // The pipe toolbar has a second toggle that no menu shows.
    if (command == ids::ID_TOOLBAR_PIPE_TOOLS_HIDDEN)
        return toolbar_kind(toolbar_tubrix);
    for (const ToolbarKind& kind : kinds)
        if (kind.toggle_command == command)
            return &kind;
    return nullptr;
}

// 57600 gives "New"; an id without a row, say 12345, gives "12345".
std::string button_text(int command)
{
    const auto found = button_texts().find(command);
    return found != button_texts().end() ? found->second : std::to_string(command);
}

ToolbarLayout default_toolbar_layout(ToolbarBit bit)
{
    // Everything but the visibility comes from the struct's own initial values: default rule, top
    // side, not floating, position 0, 0.
    ToolbarLayout layout;
    layout.show = bit != toolbar_preset_views;
    return layout;
}

ToolbarLayout load_toolbar_layout(ToolbarBit bit)
{
    const ToolbarKind* kind = toolbar_kind(bit);
    ToolbarLayout layout = default_toolbar_layout(bit);
    if (kind == nullptr)
        return layout;
    const services::SettingsProfile& profile = services::SettingsProfile::current();
    // Each read passes the default layout's value along as its fallback.
    layout.show = profile.get_bool(toolbars_section, name("blnShowToolbar", *kind), layout.show);
    layout.use_default = profile.get_bool(toolbars_section, name("blnToolbar", *kind, "Default"), layout.use_default);
    layout.style = profile.get_int(toolbars_section, name("blnToolbar", *kind, "Style"), layout.style);
    layout.floating = profile.get_bool(toolbars_section, name("blnToolbar", *kind, "IsFloating"), layout.floating);
    layout.x = profile.get_int(toolbars_section, name("lngToolbar", *kind, "X"), layout.x);
    layout.y = profile.get_int(toolbars_section, name("lngToolbar", *kind, "Y"), layout.y);
    // All parts must fit together: style 59419 with x 250000 fails on the coordinate, and style 0
    // with the floating flag off fails because it names no side to dock at.
    const bool sound = is_dock_bar(layout.style) && is_plausible_coordinate(layout.x) &&
                       is_plausible_coordinate(layout.y) && (layout.floating || layout.style != dock_bar_floating);
    if (!sound) {
        // Visibility does not depend on the place, so the user's choice outlives a rejected
        // position.
        const bool show = layout.show;
        layout = default_toolbar_layout(bit);
        layout.show = show;
    }
    return layout;
}

void store_toolbar_layout(ToolbarBit bit, const ToolbarLayout& layout)
{
    const ToolbarKind* kind = toolbar_kind(bit);
    if (kind == nullptr)
        return;
    services::SettingsProfile& profile = services::SettingsProfile::current();
    // All six values are written each time, so no value of an earlier layout stays mixed in with
    // the new ones. Flags go in as 1 or 0.
    profile.set_int(toolbars_section, name("blnShowToolbar", *kind), layout.show ? 1 : 0);
    profile.set_int(toolbars_section, name("blnToolbar", *kind, "Style"), layout.style);
    profile.set_int(toolbars_section, name("blnToolbar", *kind, "IsFloating"), layout.floating ? 1 : 0);
    profile.set_int(toolbars_section, name("lngToolbar", *kind, "X"), layout.x);
    profile.set_int(toolbars_section, name("lngToolbar", *kind, "Y"), layout.y);
    profile.set_int(toolbars_section, name("blnToolbar", *kind, "Default"), layout.use_default ? 1 : 0);
}

void store_default_toolbar_layouts()
{
    for (const ToolbarKind& kind : kinds) {
        ToolbarLayout layout = default_toolbar_layout(kind.bit);
        // Style 0 without the floating flag fails the check in load_toolbar_layout, which then
        // returns the default layout with the stored visibility. The default rule therefore
        // applies on reading back, and the style comes out as dock_bar_top.
        layout.style = dock_bar_floating;  // the default rule places it
        store_toolbar_layout(kind.bit, layout);
    }
}

}  // namespace shell
