/*
 * Computes a placement frame from five snap points and gives access to those references, the size
 * and the display switches by parameter id. Regeneration runs update_Axes, which reads the
 * reference positions, turns them into two directions, builds the axes and ends with the frame
 * transform. The cached positions, directions and axes outlast each run, so a missing reference or
 * coinciding ends fall back on the last good values. Labels read the same cached positions, whose
 * order must match reference_list.
 */
#include "dimensions/systems/coordinate_system3d.h"

#include "dimensions/systems/system_bodies.h"
#include "dimensions/systems/system_owner_move.h"
#include "dimensions/systems/system_size_option.h"
#include "platform/kernel/topology/body.h"
#include "sketch/snap_point.h"

namespace dimensions {

auto coordinate_system3d::own_links()
{
    using C = coordinate_system3d;
    return link_table<C>(
        model_link(&C::owner_, "get_OwnerEntity"), model_link(&C::origin_, "get_Origin"),
        model_link(&C::major_start_, "get_MajorAxisStart"), model_link(&C::major_end_, "get_MajorAxisEnd"),
        model_link(&C::minor_start_, "get_MinorAxisStart"), model_link(&C::minor_end_, "get_MinorAxisEnd"),
        model_link(&C::x_axis_body_, "m_pXAxisBody"), model_link(&C::y_axis_body_, "m_pYAxisBody"),
        model_link(&C::z_axis_body_, "m_pZAxisBody"), model_link(&C::origin_body_, "m_pOrigoBody"));
}
auto coordinate_system3d::own_fields()
{
    using C = coordinate_system3d;
    // The order is the layout of the saved record, so moving an entry or inserting one in the
    // middle changes how existing records are read. The cached positions, the axes and the drag
    // are left out because they are computed again.
    return model_record<C>(record_link(&C::owner_), record_link(&C::origin_), record_link(&C::major_start_),
                           record_link(&C::major_end_), record_link(&C::minor_start_), record_link(&C::minor_end_),
                           record_int(&C::major_axis_, "Major axis"), record_int(&C::minor_side_, "Minor side"),
                           record_link(&C::x_axis_body_), record_link(&C::y_axis_body_), record_link(&C::z_axis_body_),
                           record_link(&C::origin_body_), record_int(&C::display_flags_, "Display flags"),
                           record_real(&C::size_, "Size"));
}

KERNEL_ENTITY_DEF_RECORD(coordinate_system3d, "coordinate_system3d")

bool is_coordinate_system3d(const ENTITY* e) { return is_type<coordinate_system3d>(e); }

// Unknown ids give an empty string and not null, because callers assign the result straight to a
// std::string. The measure point has a prompt here although this class has no reference field for
// it.
const char* system_widget_prompt(int widget_id)
{
    switch (widget_id) {
    case system_origin:
        return "Click and drag Origin";
    case system_measure_point:
        return "Click and drag Measure Point";
    case system_major_start:
        return "Click and drag X-Axis Startpoint";
    case system_major_end:
        return "Click and drag X-Axis Endpoint";
    case system_minor_start:
        return "Click and drag Y-Axis Startpoint";
    case system_minor_end:
        return "Click and drag Y-Axis Endpoint";
    default:
        return "";
    }
}

// Replaces the 10.0 of the member initialiser with the size from the option.
coordinate_system3d::coordinate_system3d() : size_(designer_system_size()) {}

// Returns a pointer to member, so the setter and the getter share one mapping from id to field. It
// must be tested for null before it is applied to an object.
snap_point* coordinate_system3d::*coordinate_system3d::reference_field(ParameterId id) const
{
    switch (id) {
    case system_origin:
        return &coordinate_system3d::origin_;
    case system_major_start:
        return &coordinate_system3d::major_start_;
    case system_major_end:
        return &coordinate_system3d::major_end_;
    case system_minor_start:
        return &coordinate_system3d::minor_start_;
    case system_minor_end:
        return &coordinate_system3d::minor_end_;
    default:
        return nullptr;
    }
}

void coordinate_system3d::update_Axes()
{
    // A drag moves a position the reference does not have yet.
    const auto refs = reference_list();
    // The drag test is part of the loop condition, so during a drag none of the five positions is
    // read again. A null reference leaves its slot as it was.
    for (std::size_t i = 0; i < refs.size() && !drag_.active(); ++i) {
        if (refs[i] != nullptr)
            (void)refs[i]->get_ModelPosition(positions_[i]);
    }
    // Coinciding ends give no direction; the last one stays.
    if (!is_equal(positions_[2] - positions_[1], SPAvector(0.0, 0.0, 0.0)))
        major_direction_ = normalise(positions_[2] - positions_[1]);
    // Only the difference of the two ends counts: from (2,1,0) to (2,5,0) gives (0,4,0) and so the
    // direction (0,1,0), wherever the origin lies.
    if (!is_equal(positions_[4] - positions_[3], SPAvector(0.0, 0.0, 0.0)))
        minor_direction_ = normalise(positions_[4] - positions_[3]);
    // The current axes go in as the fallback, which is what keeps the last frame when the two
    // directions are parallel.
    const system_axes built = build_system_axes(major_axis_, minor_side_, major_direction_, minor_direction_, axes_);
    axes_ = built;
    // Built last, from the new axes and the origin's position, so moving the origin alone shifts
    // the frame without turning it.
    frame_ = system_frame_transform(positions_[0], axes_);
}

regen_status coordinate_system3d::regenerate_end()
{
    update_Axes();
    return regen_status(regen_status::DONE, this);
}

void coordinate_system3d::lose()
{
    // The references were made for this system and go with it.
    for (snap_point* coordinate_system3d::*field :
         {&coordinate_system3d::origin_, &coordinate_system3d::major_start_, &coordinate_system3d::major_end_,
          &coordinate_system3d::minor_start_, &coordinate_system3d::minor_end_}) {
        snap_point* reference = this->*field;
        // A reference may have been erased already on its own, so it is erased here only if it is
        // not yet lost.
        if (reference != nullptr && !reference->is_lost())
            reference->erase();
        this->*field = nullptr;
    }
    // These are references a drag has swapped out and kept for undo. No field points to them any
    // more, so this list is the way to reach them.
    for (snap_point* reference : replaced_)
        if (reference != nullptr && !reference->is_lost())
            reference->erase();
    replaced_.clear();
    // The base call comes last because the steps above still use this entity's members.
    entity_qvl::lose();
}

// The text is overwritten even when the result is false; it is then empty.
bool coordinate_system3d::get_DisplayText(IVMDisplayObject* object, std::string& text, int flag)
{
    (void)flag;
    text = system_widget_prompt(system_widget_id(object));
    return !text.empty();
}

// The position comes from the cache and not from the snap point, so the label follows a drag that
// is not committed yet. For an id without a reference, the measure point included, both outputs
// stay untouched.
bool coordinate_system3d::widget_label(int widget_id, SPAposition& at, std::string& text) const
{
    // Positions in the order origin, major start, major end, minor start, minor end.
    int index = -1;
    switch (widget_id) {
    case system_origin:
        index = 0;
        break;
    case system_major_start:
        index = 1;
        break;
    case system_major_end:
        index = 2;
        break;
    case system_minor_start:
        index = 3;
        break;
    case system_minor_end:
        index = 4;
        break;
    default:
        return false;
    }
    at = positions_[static_cast<std::size_t>(index)];
    text = system_widget_prompt(widget_id);
    return true;
}

bool coordinate_system3d::set_DoubleParameter(ParameterId id, double value, double& taken, int)
{
    if (id != system_size)
        return false;
    set_Size(value);
    taken = size_;
    // set_Size only changes the field, so the bodies take the new scale through this call.
    update_display();
    return true;
}

double coordinate_system3d::get_DoubleParameter(ParameterId id) const { return id == system_size ? size_ : 0.0; }

// The value states all three switches at once: a bit missing from it is switched off. Other flag
// bits survive, so taken can differ from value; starting at 18 (16 + 2), a value of 12 turns both
// axis widgets on and gives 30.
bool coordinate_system3d::set_IntegerParameter(ParameterId id, int value, int& taken, int)
{
    if (id != system_display_flags)
        return false;
    set_ShowSystem((value & show_system_bit) != 0);
    set_XAxisWidgets((value & x_axis_widgets_bit) != 0);
    set_YAxisWidgets((value & y_axis_widgets_bit) != 0);
    taken = display_flags_;
    update_display();
    return true;
}

int coordinate_system3d::get_IntegerParameter(ParameterId id) const
{
    return id == system_display_flags ? display_flags_ : 0;
}

// Null is accepted and clears the reference, while an attribute that is not a snap point is
// refused and changes nothing. The frame is not rebuilt here; the new reference counts from the
// next update_Axes.
bool coordinate_system3d::set_SnapPointParameter(ParameterId id, ATTRIB* reference, int)
{
    const auto field = reference_field(id);
    if (field == nullptr)
        return false;
    snap_point* const taken = dynamic_cast<snap_point*>(reference);
    if (reference != nullptr && taken == nullptr)
        return false;
    set_field(this->*field, taken);
    return true;
}

// Null means either an id without a reference field or a field that is empty.
ATTRIB* coordinate_system3d::get_SnapPointParameter(ParameterId id) const
{
    const auto field = reference_field(id);
    return field == nullptr ? nullptr : this->*field;
}

// One dependent reference is enough; the base class is asked only when none of the five depends on
// the list.
bool coordinate_system3d::depends_on(const ENTITY_LIST& list) const
{
    for (const snap_point* reference : reference_list())
        if (reference != nullptr && reference->depends_on(list))
            return true;
    return entity_qvl::depends_on(list);
}

bool coordinate_system3d::references(const ENTITY_LIST& list, int flag) const
{
    for (const snap_point* reference : reference_list())
        if (reference != nullptr && reference->references(list, flag))
            return true;
    return entity_qvl::references(list, flag);
}

bool coordinate_system3d::move_between_owners(ENTITY* old_owner, ENTITY* new_owner, ENTITY* follow)
{
    // The owner is cleared through a callback that goes by way of set_OwnerEntity, so the change
    // is made with set_field like the other field changes.
    return move_system_between_owners(*this, old_owner, new_owner, follow, [this] { set_OwnerEntity(nullptr); });
}

}  // namespace dimensions
