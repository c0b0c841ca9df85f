/*
 * Turns the snap points a dimension system refers to into a frame, measures one of them in that
 * frame, and keeps the links and values that are saved with the system. update_Axes copies the
 * snap points' positions into positions_ and derives axes_ and frame_ from them; the measuring
 * methods read only those cached values, so a moved reference counts only after update_Axes has
 * run. Driving the value is left to solve_, which begin_Solve resets and regenerate_end advances
 * by one step. The parameter methods reach the same state by number, and the dependency queries
 * cover the driven entity as well as the snap points.
 */
#include "dimensions/systems/dimension_system3d.h"

#include "dimensions/systems/coordinate_system3d.h"
#include "dimensions/systems/driven_system_solve.h"
#include "dimensions/systems/system_bodies.h"
#include "dimensions/systems/system_owner_move.h"
#include "dimensions/systems/system_size_option.h"
#include "model/part/smpart.h"
#include "platform/kernel/topology/body.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"

namespace dimensions {

namespace {

// Null when the reference is missing or has no source sketch plane, so callers need no check of
// their own before asking.
smpart* part_of_source_plane(const snap_point* reference)
{
    const sketch_plane* plane = reference != nullptr ? reference->get_SourceSketchPlane() : nullptr;
    return plane != nullptr ? plane->get_SMPart() : nullptr;
}

}  // namespace

auto dimension_system3d::own_links()
{
    using D = dimension_system3d;
    // The pointers listed here are the ones own_fields records with record_link; a new entity
    // pointer has to be added to both.
    return link_table<D>(model_link(&D::origin_, "get_Origin"), model_link(&D::major_start_, "get_MajorAxisStart"),
                         model_link(&D::major_end_, "get_MajorAxisEnd"),
                         model_link(&D::minor_start_, "get_MinorAxisStart"),
                         model_link(&D::minor_end_, "get_MinorAxisEnd"),
                         model_link(&D::measure_point_, "get_MeasurePoint"),
                         model_link(&D::driven_entity_, "get_DrivenEntity"),
                         model_link(&D::x_axis_body_, "m_pXAxisBody"), model_link(&D::y_axis_body_, "m_pYAxisBody"),
                         model_link(&D::z_axis_body_, "m_pZAxisBody"), model_link(&D::origin_body_, "m_pOrigoBody"),
                         model_link(&D::measure_point_body_, "m_pMeasurementPointBody"));
}

auto dimension_system3d::own_fields()
{
    using D = dimension_system3d;
    // The order is the saved layout described in the header, so moving an entry would make
    // existing records read into the wrong fields. The size comes last and carries the model
    // version from which it is present.
    return model_record<D>(
        record_link(&D::origin_), record_link(&D::major_start_), record_link(&D::major_end_),
        record_link(&D::minor_start_), record_link(&D::minor_end_), record_link(&D::measure_point_),
        record_int(&D::major_axis_, "Major axis"), record_int(&D::minor_side_, "Minor side"),
        record_link(&D::driven_entity_), record_int(&D::driven_parameter_, "Driven parameter"),
        record_int(&D::measured_parameter_, "Measured parameter"), record_real(&D::wanted_value_, "Wanted value"),
        record_link(&D::x_axis_body_), record_link(&D::y_axis_body_), record_link(&D::z_axis_body_),
        record_link(&D::origin_body_), record_link(&D::measure_point_body_),
        record_int(&D::display_flags_, "Display flags"), record_real(&D::size_, "Size").since(110));
}

KERNEL_ENTITY_DEF_RECORD(dimension_system3d, "dimension_system3d")

bool is_dimension_system3d(const ENTITY* e) { return is_type<dimension_system3d>(e); }

// The designer's size replaces the default of 10.0 given at the field's declaration.
dimension_system3d::dimension_system3d() : size_(designer_system_size()) {}

dimension_system3d::dimension_system3d(std::string name)
    : feature(nullptr, std::move(name)), size_(designer_system_size())
{}

void dimension_system3d::set_DrivenEntity(ENTITY* driven, ParameterId parameter)
{
    set_field(driven_entity_, driven);
    set_field(driven_parameter_, parameter);
}

bool dimension_system3d::set_MeasuredParameter(ParameterId id)
{
    // The range test relies on the three measured ids being consecutive: 31 to 33 pass, while 34
    // is refused and leaves the previous choice in place.
    if (id < measured_x || id > measured_z) return false;
    set_field(measured_parameter_, id);
    return true;
}

feature* dimension_system3d::get_DrivenFeature() const { return driven_feature_of(driven_entity_); }

void dimension_system3d::collect_if_references(ENTITY_LIST& list, int flag)
{
    collect_with_driven(*this, list, flag);
}

// Gives a pointer to member rather than the snap point itself, so the getter and the setter share
// one mapping from id to field. An id that names no reference gives null, which both callers test.
snap_point* dimension_system3d::* dimension_system3d::reference_field(ParameterId id) const
{
    switch (id) {
    case system_origin: return &dimension_system3d::origin_;
    case system_measure_point: return &dimension_system3d::measure_point_;
    case system_major_start: return &dimension_system3d::major_start_;
    case system_major_end: return &dimension_system3d::major_end_;
    case system_minor_start: return &dimension_system3d::minor_start_;
    case system_minor_end: return &dimension_system3d::minor_end_;
    default: return nullptr;
    }
}

void dimension_system3d::update_Axes()
{
    // The measure point is not required here: without one the frame is still built, and
    // positions_[1] keeps its last value.
    if (origin_ == nullptr || major_start_ == nullptr || major_end_ == nullptr || minor_start_ == nullptr ||
        minor_end_ == nullptr)
        return;
    // A drag moves a position the reference does not have yet.
    const auto refs = reference_list();
    for (std::size_t i = 0; i < refs.size() && !drag_.active(); ++i)
        if (refs[i] != nullptr) (void)refs[i]->get_ModelPosition(positions_[i]);
    // Coinciding ends give a zero direction, which keeps the last frame.
    const SPAunit_vector major = normalise(positions_[3] - positions_[2]);
    // Indices follow reference_list: 2 and 3 are the major start and end, 4 and 5 the minor ones.
    // A minor axis from (0, 0, 0) to (0, 10, 0) gives the direction (0, 1, 0).
    const SPAunit_vector minor = normalise(positions_[5] - positions_[4]);
    axes_ = build_system_axes(major_axis_, minor_side_, major, minor, axes_);
    frame_ = system_frame_transform(positions_[0], axes_);
}

SPAvector dimension_system3d::get_LocalMeasurePoint() { return solve_.measure(frame_, positions_[1]); }

// Reads the coordinate as it is now, whereas set_DoubleParameter stores the wanted one; the two
// agree only once a solve has reached its goal.
double dimension_system3d::get_DoubleParameter(ParameterId id) const
{
    if (id < measured_x || id > measured_z) return 0.0;
    // Measuring goes through the non-const solve_, hence the cast; the frame and the references
    // stay as they are.
    return measured_coordinate(const_cast<dimension_system3d*>(this)->get_LocalMeasurePoint(), id);
}

bool dimension_system3d::set_DoubleParameter(ParameterId id, double value, double& taken, int)
{
    taken = value;
    // Other ids are accepted without storing anything: with 31 measured, setting 31 to 80 makes 80
    // the wanted value, while setting 32 to 80 changes nothing and still answers true.
    if (id == measured_parameter_) set_field(wanted_value_, value);
    return true;
}

regen_status dimension_system3d::begin_Solve(bool solving) { return solve_.begin(*this, solving); }

regen_status dimension_system3d::regenerate_end()
{
    // The step is given the parts on which the origin and the measure point lie, looked up afresh
    // each time because either reference can be replaced between passes.
    return solve_.step(*this, part_of_source_plane(origin_), part_of_source_plane(measure_point_));
}

bool dimension_system3d::set_Invalid(bool on)
{
    // While the solve forbids the mark, the base class is not reached and the system's state stays
    // unchanged.
    if (!solve_.allows_invalid_mark()) return false;
    (void)feature::set_Invalid(on);
    return true;
}

void dimension_system3d::lose()
{
    for (snap_point* dimension_system3d::* field :
         {&dimension_system3d::origin_, &dimension_system3d::major_start_, &dimension_system3d::major_end_,
          &dimension_system3d::minor_start_, &dimension_system3d::minor_end_, &dimension_system3d::measure_point_}) {
        snap_point* reference = this->*field;
        // A reference that is already lost must not be erased a second time.
        if (reference != nullptr && !reference->is_lost()) reference->erase();
        // Cleared before feature::lose runs, so nothing reached from there can follow a pointer to
        // an erased snap point.
        this->*field = nullptr;
    }
    feature::lose();
}

bool dimension_system3d::get_DisplayText(IVMDisplayObject* object, std::string& text, int)
{
    // The text is overwritten even when there is no prompt; the answer tells the caller whether it
    // is usable.
    text = system_widget_prompt(system_widget_id(object));
    return !text.empty();
}

bool dimension_system3d::set_SnapPointParameter(ParameterId id, ATTRIB* reference, int)
{
    const auto field = reference_field(id);
    if (field == nullptr) return true;
    snap_point* const taken = dynamic_cast<snap_point*>(reference);
    // A null reference is valid and clears the field; only an attribute that is not a snap point
    // is refused, with the old reference kept.
    if (reference != nullptr && taken == nullptr) return false;
    set_field(this->*field, taken);
    return true;
}

ATTRIB* dimension_system3d::get_SnapPointParameter(ParameterId id) const
{
    const auto field = reference_field(id);
    return field == nullptr ? nullptr : this->*field;
}

// One match is enough: the driven entity is asked first, then the snap points that are present,
// then the base class.
bool dimension_system3d::depends_on(const ENTITY_LIST& list) const
{
    if (driven_depends_on(get_DrivenFeature(), driven_entity_, list)) return true;
    for (const snap_point* reference : reference_list())
        if (reference != nullptr && reference->depends_on(list)) return true;
    return entity_qvl::depends_on(list);
}

bool dimension_system3d::references(const ENTITY_LIST& list, int flag) const
{
    if (driven_references(get_DrivenFeature(), driven_entity_, list, flag)) return true;
    for (const snap_point* reference : reference_list())
        if (reference != nullptr && reference->references(list, flag)) return true;
    return feature::references(list, flag);
}

bool dimension_system3d::move_between_owners(ENTITY* old_owner, ENTITY* new_owner, ENTITY* follow)
{
    // The shared helper receives the clearing of the part as a callback; once it has run,
    // is_stored_in_part answers false.
    return move_system_between_owners(*this, old_owner, new_owner, follow, [this] { set_SMPart(nullptr); });
}

}  // namespace dimensions
