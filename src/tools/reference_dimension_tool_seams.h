#pragma once
// The Reference Dimension dialog as the reference dimension tool (ToolId 24)
// drives it. The dialog lives in the dialogs above the tools; the tool makes
// it through ReferenceDimensionDialogs when it is first activated. Until the
// application installs a maker through NeighbourSlot there is no dialog:
// the tool says so at activation and every click and move does nothing.

#include <memory>

#include "platform/services/neighbour_slot.h"

class ReferenceDimensionToolLink;

namespace dimensions {
class reference_dimension;
}

// The codes of the dialog's prompt line while a dimension to drive is picked.
inline constexpr int prompt_select_sketch = 1;
inline constexpr int prompt_select_dimension = 2;
inline constexpr int prompt_parameter_selected = 3;

class ReferenceDimensionDialogPort {
public:
    virtual ~ReferenceDimensionDialogPort() = default;
    virtual void show(bool visible) = 0;
    virtual bool is_visible() const = 0;
    // The dimension the dialog shows and edits; null none.
    virtual void set_dimension(dimensions::reference_dimension* dimension) = 0;
    virtual dimensions::reference_dimension* dimension() const = 0;
    // The toggles: New, offset Pick>>, location Pick>>, Drive parameter >>.
    virtual bool is_new() const = 0;
    virtual void set_new(bool on, bool run_handler) = 0;
    virtual bool is_pick_offset() const = 0;
    virtual void set_pick_offset(bool on) = 0;
    virtual bool is_pick_plane() const = 0;
    virtual void set_pick_plane(bool on) = 0;
    virtual bool is_drive_parameter() const = 0;
    virtual void set_drive_parameter(bool on) = 0;
    // 0..7, as ReferenceDimensionType.
    virtual int type() const = 0;
    virtual void set_type(int type) = 0;
    // 0 XY, 1 YZ, 2 XZ, 3 defined; and the offset along the plane's normal.
    virtual int location_kind() const = 0;
    virtual double location_offset() const = 0;
    virtual void set_offset_text(double offset) = 0;
    virtual int display_config() const = 0;
    // The display switches of the dimension shown changed elsewhere (the
    // "dimension points" switch): the dialog shows and keeps them.
    virtual void set_display_config(int /*value*/) {}
    // The prompt line of the drive part: 1 "Select sketch", 2 "Select
    // dimension", 3 "Parameter selected", other codes none.
    virtual void set_selection_prompt(int /*code*/) {}
    // The value the user wants the dimension to show, as last read from the
    // Wanted field.
    virtual double wanted_value() const = 0;
    // Presses "New" as a click would; false when it is not offered.
    virtual bool press_new() = 0;
};

class ReferenceDimensionDialogs {
public:
    virtual ~ReferenceDimensionDialogs() = default;
    // A new dialog that calls tool back; null when no dialog can be made.
    virtual std::unique_ptr<ReferenceDimensionDialogPort> make(ReferenceDimensionToolLink& /*tool*/)
    {
        return nullptr;
    }
};

// The views of the active document as the tool switches them while it is
// active: their shaded mode drawn through the transparency pack, so that the
// plane and the candidates show through the model.
class ReferenceDimensionViews {
public:
    virtual ~ReferenceDimensionViews() = default;
    // On switches every view and keeps what each had chosen, with the stored
    // choice; off gives that back. False when no view was switched (nothing
    // installed, no document).
    virtual bool set_shaded_as_transparency(bool /*on*/) { return false; }
    // Whether the active view borrows the transparency pack for its shaded
    // mode while not in its transparency mode: a candidate's highlight is
    // then drawn opaque, or it would vanish into the model.
    virtual bool shades_as_transparency_only() { return false; }
};

inline ReferenceDimensionViews& reference_dimension_views()
{
    return NeighbourSlot<ReferenceDimensionViews>::get();
}

inline ReferenceDimensionDialogs& reference_dimension_dialogs()
{
    return NeighbourSlot<ReferenceDimensionDialogs>::get();
}
