/*
 * Supplies the frame a reference dimension is measured in: an origin, two axes and a normal.
 * Regeneration sets it to one of three fixed planes or derives it from snap points, one for the
 * origin and two for each axis, read in the owner's space. The widgets are drawn from the
 * positions stored by the last regeneration, so a moved snap point shows only after regenerate_end
 * and then update_display have run. The snap point parameters share one lookup from id to member,
 * and menu and edit requests go on to the owning dimension.
 */
#include "dimensions/entities/reference_dimension_plane.h"

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_drawing.h"
#include "dimensions/geometry/snap_point_view_position.h"
#include "sketch/snap_point.h"

namespace dimensions {

auto reference_dimension_coordinat_system::own_links()
{
    using S = reference_dimension_coordinat_system;
    return link_table<S>(model_link(&S::owner_, "get_OwnerEntity"), model_link(&S::origin_snap_, "get_Origin"),
                         model_link(&S::major_start_snap_, "get_MajorAxisStart"),
                         model_link(&S::major_end_snap_, "get_MajorAxisEnd"),
                         model_link(&S::minor_start_snap_, "get_MinorAxisStart"),
                         model_link(&S::minor_end_snap_, "get_MinorAxisEnd"));
}

auto reference_dimension_coordinat_system::own_fields()
{
    using S = reference_dimension_coordinat_system;
    // The order here is the order of the record. The frame itself is recorded only from version
    // 148, and the four axis positions are not recorded at all; regeneration from snap points
    // fills them again.
    return model_record<S>(record_link(&S::owner_), record_int(&S::kind_, "Kind"), record_real(&S::offset_, "Offset"),
                           record_link(&S::origin_snap_), record_link(&S::major_start_snap_),
                           record_link(&S::major_end_snap_), record_link(&S::minor_start_snap_),
                           record_link(&S::minor_end_snap_), record_position(&S::origin_).since(148),
                           record_unit_vector(&S::x_axis_).since(148), record_unit_vector(&S::y_axis_).since(148),
                           record_unit_vector(&S::normal_).since(148));
}

KERNEL_ENTITY_DEF_RECORD(reference_dimension_coordinat_system, "reference_dimension_coordinat_system")

bool is_reference_dimension_coordinat_system(const ENTITY* e)
{
    return is_type<reference_dimension_coordinat_system>(e);
}

reference_dimension_coordinat_system::reference_dimension_coordinat_system(reference_dimension* owner)
    : owner_(owner)
{
}

// Carries over the axis positions alone, the values that own_fields does not list.
void reference_dimension_coordinat_system::copy_fields(const reference_dimension_coordinat_system& from)
{
    for (int i = 0; i < 4; ++i)
        axis_positions_[i] = from.axis_positions_[i];
}

SPAunit_vector reference_dimension_coordinat_system::get_Axis(int index) const
{
    // Index 0 is x, 1 is y and 2 the normal; the measuring code relies on this numbering.
    switch (index) {
    case 0:
        return x_axis_;
    case 1:
        return y_axis_;
    case 2:
        return normal_;
    default:
        return SPAunit_vector();
    }
}

SPAposition reference_dimension_coordinat_system::get_AxisPosition(int index) const
{
    // The order is major start, major end, minor start, minor end. An index outside 0 to 3 gives
    // the model origin and never reads past the array.
    return index >= 0 && index < 4 ? axis_positions_[index] : SPAposition(0, 0, 0);
}

void reference_dimension_coordinat_system::set_Frame(const SPAposition& origin, const SPAunit_vector& x,
                                                     const SPAunit_vector& y, const SPAunit_vector& normal)
{
    // The four members are assigned directly, not through set_field, so the old state has to be
    // recorded for undo before the first of them changes.
    backup();
    origin_ = origin;
    x_axis_ = x;
    y_axis_ = y;
    normal_ = normal;
}

regen_status reference_dimension_coordinat_system::regenerate_end()
{
    // Without an owning dimension there is no space to read the snap points in, so the frame stays
    // as it was.
    if (owner_ == nullptr || !is_reference_dimension(owner_))
        return regen_status(9, this);
    const SPAposition zero(0, 0, 0);
    switch (kind_) {
    case plane_xy:
        set_Frame(zero, SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0), SPAunit_vector(0, 0, 1));
        break;
    case plane_yz:
        set_Frame(zero, SPAunit_vector(0, 1, 0), SPAunit_vector(0, 0, 1), SPAunit_vector(1, 0, 0));
        break;
    case plane_xz:
        // The normal is x cross y, as in the other two planes: (1, 0, 0) cross (0, 0, 1) is (0,
        // -1, 0). A positive y here would make the frame left-handed and reverse the sense of
        // measured angles.
        set_Frame(zero, SPAunit_vector(1, 0, 0), SPAunit_vector(0, 0, 1), SPAunit_vector(0, -1, 0));
        break;
    case plane_by_snap_points: {
        const int space = owner_->get_Space();
        SPAposition origin;
        (void)get_snap_point_view_position(origin_snap_, space, origin);
        snap_point* const axis_snaps[4] = {major_start_snap_, major_end_snap_, minor_start_snap_, minor_end_snap_};
        // The order of this array fixes the meaning of the indices in axis_positions_, on which
        // get_AxisPosition and the widget table depend.
        for (int i = 0; i < 4; ++i)
            (void)get_snap_point_view_position(axis_snaps[i], space, axis_positions_[i]);
        // Coincident or parallel axis points give zero vectors, never NaN.
        const SPAunit_vector x = normalise(axis_positions_[1] - axis_positions_[0]);
        // Only a first guess: the minor axis points need not be square to the major axis.
        SPAunit_vector y = normalise(axis_positions_[3] - axis_positions_[2]);
        SPAunit_vector n = normalise(x * y);
        // Squares the frame while keeping x. With x = (1, 0, 0) and a minor direction of (0.6,
        // 0.8, 0), n is (0, 0, 1) and y becomes (0, 1, 0). Swapping the two minor points reverses
        // both y and n.
        y = normalise(n * x);
        n = normalise(x * y);
        set_Frame(origin, x, y, n);
        break;
    }
    default:
        break;
    }
    return regen_status(16, this);
}

void reference_dimension_coordinat_system::update_display()
{
    // The tests run in this order because the owner may be null or of another type, and only a
    // real dimension can be asked whether it is hidden. Fixed planes have no points to drag, so
    // they show no widgets.
    const bool usable = get_ShowDisplayObjects() && kind_ == plane_by_snap_points && owner_ != nullptr &&
                        is_reference_dimension(owner_) && !owner_->get_Hidden();
    const int bits = usable ? owner_->get_DisplayConfiguration() : 0;
    const struct {
        int id;
        int bit;
        SPAposition at;
    } widgets[] = {
        {parameter::plane_origin, display_bits::plane_origin_widget, origin_},
        {parameter::major_axis_start, display_bits::major_axis_widgets, axis_positions_[0]},
        {parameter::major_axis_end, display_bits::major_axis_widgets, axis_positions_[1]},
        {parameter::minor_axis_start, display_bits::minor_axis_widgets, axis_positions_[2]},
        {parameter::minor_axis_end, display_bits::minor_axis_widgets, axis_positions_[3]},
    };
    // Each widget is passed on even when it is not to be seen, with shown set to false, so that
    // one drawn earlier can be taken away.
    for (const auto& w : widgets) {
        ReferenceDimensionWidget shown;
        shown.id = w.id;
        shown.shown = usable && (bits & w.bit) != 0;
        shown.highlighted = get_Highlighted();
        shown.position = w.at;
        shown.normal = normal_;
        shown.space = owner_ != nullptr ? owner_->get_Space() : model_space;
        reference_dimension_drawing().show_widget(this, shown);
    }
}

bool reference_dimension_coordinat_system::set_Highlighted(bool on)
{
    // The base class stores the state first, because update_display reads it back through
    // get_Highlighted for each widget.
    entity_qvl::set_Highlighted(on);
    update_display();
    return true;
}

void reference_dimension_coordinat_system::lose()
{
    // The drawing lets go of this plane before its snap points and the plane itself go away.
    reference_dimension_drawing().forget(this);
    // The plane disposes of its snap points along with itself. The is_lost test skips those
    // already gone, and the slots are cleared so that no pointer to an erased point remains.
    for (snap_point** s : {&origin_snap_, &major_start_snap_, &major_end_snap_, &minor_start_snap_, &minor_end_snap_}) {
        if (*s != nullptr && !(*s)->is_lost())
            (*s)->erase();
        *s = nullptr;
    }
    // The points gathered in replaced_ are erased under the same test, before the base class ends
    // the entity.
    for (snap_point* s : replaced_)
        if (s != nullptr && !s->is_lost())
            s->erase();
    replaced_.clear();
    entity_qvl::lose();
}

bool reference_dimension_coordinat_system::get_DisplayText(IVMDisplayObject* object, std::string& text, int)
{
    if (object == nullptr)
        return false;
    const char* prompt = nullptr;
    // The prompt is picked by the widget under the pointer. An object that matches none of the
    // five ids returns false and leaves text unchanged.
    switch (reference_dimension_drawing().widget_id(object)) {
    case parameter::plane_origin:
        prompt = "Click and drag Origin";
        break;
    case parameter::major_axis_start:
        prompt = "Click and drag X-Axis Startpoint";
        break;
    case parameter::major_axis_end:
        prompt = "Click and drag X-Axis Endpoint";
        break;
    case parameter::minor_axis_start:
        prompt = "Click and drag Y-Axis Startpoint";
        break;
    case parameter::minor_axis_end:
        prompt = "Click and drag Y-Axis Endpoint";
        break;
    default:
        return false;
    }
    text = prompt;
    return true;
}

bool reference_dimension_coordinat_system::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    return owner_ != nullptr && owner_->append_context_menu(object, menu, flag);
}

bool reference_dimension_coordinat_system::edit(int flag) { return owner_ != nullptr && owner_->edit(flag); }

// The one place that ties a parameter id to its member. Returning the member's address lets the
// setter replace the pointer as well as read it, and null marks an id that is no snap point of
// this plane.
snap_point** reference_dimension_coordinat_system::slot(ParameterId id)
{
    switch (id) {
    case parameter::plane_origin:
        return &origin_snap_;
    case parameter::major_axis_start:
        return &major_start_snap_;
    case parameter::major_axis_end:
        return &major_end_snap_;
    case parameter::minor_axis_start:
        return &minor_start_snap_;
    case parameter::minor_axis_end:
        return &minor_end_snap_;
    default:
        return nullptr;
    }
}

snap_point* const* reference_dimension_coordinat_system::slot(ParameterId id) const
{
    // Reuses the lookup above, which changes nothing itself; the const in the return type keeps
    // callers from replacing a pointer through it.
    return const_cast<reference_dimension_coordinat_system*>(this)->slot(id);
}

bool reference_dimension_coordinat_system::set_DoubleParameter(ParameterId id, double value, double& taken, int)
{
    if (id != parameter::plane_offset)
        return false;
    // The value is accepted as given and reported back in taken. For a foreign id both the offset
    // and taken stay untouched.
    set_Offset(value);
    taken = value;
    return true;
}

bool reference_dimension_coordinat_system::set_IntegerParameter(ParameterId id, int value, int& taken, int)
{
    if (id != parameter::plane_kind)
        return false;
    set_Kind(value);
    taken = value;
    return true;
}

bool reference_dimension_coordinat_system::set_SnapPointParameter(ParameterId id, ATTRIB* snap, int)
{
    snap_point** s = slot(id);
    if (s == nullptr)
        return false;
    // A null snap is valid and empties the slot, while an attribute that is not a snap point is
    // refused and the slot keeps its old point. This method does not erase the point it replaces.
    snap_point* point = snap != nullptr ? as_snap_point(snap) : nullptr;
    if (snap != nullptr && point == nullptr)
        return false;
    set_field(*s, point);
    return true;
}

double reference_dimension_coordinat_system::get_DoubleParameter(ParameterId id) const
{
    // A foreign id also gives 0, so a caller cannot tell it from a real offset of 0.
    return id == parameter::plane_offset ? offset_ : 0.0;
}

int reference_dimension_coordinat_system::get_IntegerParameter(ParameterId id) const
{
    return id == parameter::plane_kind ? kind_ : 0;
}

ATTRIB* reference_dimension_coordinat_system::get_SnapPointParameter(ParameterId id) const
{
    snap_point* const* s = slot(id);
    return s != nullptr ? *s : nullptr;
}

void reference_dimension_coordinat_system::collect_if_depends(ENTITY_LIST& list)
{
    // Adds what the snap points are attached to, not the points themselves; empty slots are
    // skipped.
    for (const snap_point* s : {origin_snap_, major_start_snap_, major_end_snap_, minor_start_snap_, minor_end_snap_})
        if (s != nullptr)
            s->add_Source_to_list(list);
}

bool reference_dimension_coordinat_system::depends_on(const ENTITY_LIST& list) const
{
    // One dependent snap point is enough to settle the answer; the base class is asked only when
    // none of the five depends on the list.
    for (const snap_point* s : {origin_snap_, major_start_snap_, major_end_snap_, minor_start_snap_, minor_end_snap_})
        if (s != nullptr && s->depends_on(list))
            return true;
    return entity_qvl::depends_on(list);
}

bool reference_dimension_coordinat_system::references(const ENTITY_LIST& list, int flag) const
{
    // Same order as in depends_on, with the flag handed unchanged to the snap points and the base
    // class.
    for (const snap_point* s : {origin_snap_, major_start_snap_, major_end_snap_, minor_start_snap_, minor_end_snap_})
        if (s != nullptr && s->references(list, flag))
            return true;
    return entity_qvl::references(list, flag);
}

}  // namespace dimensions
