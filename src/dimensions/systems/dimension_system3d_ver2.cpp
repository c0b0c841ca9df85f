#include "dimensions/systems/dimension_system3d_ver2.h"

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/systems/driven_parameter_target.h"
#include "dimensions/systems/source_parts_regeneration.h"
#include "dimensions/systems/system_frame.h"
#include "model/part/smpart.h"
#include "platform/services/messages.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

namespace dimensions {

auto dimension_system3d_ver2::own_links()
{
    using D = dimension_system3d_ver2;
    return link_table<D>(model_link(&D::reference_dimension_, "get_ReferenceDimension"),
                         model_link(&D::driven_entity_, "get_DrivenEntity"));
}

auto dimension_system3d_ver2::own_fields()
{
    using D = dimension_system3d_ver2;
    return model_record<D>(record_link(&D::reference_dimension_), record_link(&D::driven_entity_),
                           record_int(&D::driven_parameter_, "Driven parameter"),
                           record_real(&D::wanted_value_, "Wanted value"));
}

KERNEL_ENTITY_DEF_RECORD(dimension_system3d_ver2, "dimension_system3d_ver2")

bool is_dimension_system3d_ver2(const ENTITY* e) { return is_type<dimension_system3d_ver2>(e); }

namespace {

driven_parameter_target target_of(dimension_system3d_ver2& system)
{
    return driven_parameter_target(system.get_DrivenEntity(), system.get_DrivenParameter(), [&system] {
        system.update_Axes();
        return system.get_DoubleParameter(system.get_MeasuredParameter());
    });
}

// The part of the sketch plane a point's first snap point lies on.
smpart* part_of_point(const reference_dimension_point* point)
{
    const snap_point* snap = point != nullptr ? point->get_Point(1) : nullptr;
    const sketch_plane* plane = snap != nullptr ? snap->get_SourceSketchPlane() : nullptr;
    return plane != nullptr ? plane->get_SMPart() : nullptr;
}

// An end point on the line where two faces meet is only current once the
// entity that line comes from has brought it up to date.
void update_line_source(const reference_dimension_point* point)
{
    const snap_point* snap = point != nullptr ? point->get_Point(1) : nullptr;
    if (snap == nullptr || !is_type<snap_point_intersection_line_between_planes_3d>(snap)) return;
    ENTITY_LIST sources;
    snap->add_Source_to_list(sources);
    for (ENTITY* source : sources)
        if (auto* e = dynamic_cast<entity_qvl*>(source); e != nullptr) (void)e->regenerate_end();
}

}  // namespace

dimension_system3d_ver2::dimension_system3d_ver2(std::string name) : feature(nullptr, std::move(name)) {}

void dimension_system3d_ver2::set_DrivenEntity(ENTITY* driven, ParameterId parameter)
{
    set_field(driven_entity_, driven);
    set_field(driven_parameter_, parameter);
}

ParameterId dimension_system3d_ver2::get_MeasuredParameter() const
{
    return reference_dimension_ != nullptr && reference_dimension_->get_Type() == vertical_dimension ? measured_y
                                                                                                     : measured_x;
}

feature* dimension_system3d_ver2::get_DrivenFeature() const { return driven_feature_of(driven_entity_); }

void dimension_system3d_ver2::collect_if_references(ENTITY_LIST& list, int flag)
{
    // A stored system takes what it drives along: both change together.
    if (references(list, flag)) {
        list.add(this);
        if (is_stored_in_part() && driven_entity_ != nullptr) list.add(driven_entity_);
    }
    feature::collect_if_references(list, flag);
}

void dimension_system3d_ver2::update_Axes()
{
    if (reference_dimension_ == nullptr) return;
    update_line_source(reference_dimension_->get_StartPoint());
    update_line_source(reference_dimension_->get_EndPoint());
    (void)reference_dimension_->regenerate_end();
    if (const reference_dimension_point* start = reference_dimension_->get_StartPoint(); start != nullptr)
        start_ = start->get_Position(1);
    if (const reference_dimension_point* end = reference_dimension_->get_EndPoint(); end != nullptr)
        end_ = end->get_Position(1);
    if (const reference_dimension_coordinat_system* plane = reference_dimension_->get_Plane(); plane != nullptr) {
        x_axis_ = plane->get_Axis(0);
        y_axis_ = plane->get_Axis(1);
        normal_ = plane->get_Axis(2);
    }
    frame_ = coordinate_transf(start_, x_axis_, y_axis_);
}

SPAvector dimension_system3d_ver2::get_LocalMeasurePoint()
{
    const local_coordinates local = measure_in_frame(frame_, end_);
    if (local.singular_frame && solve_.note_singular_frame()) services::beep();
    return local.value;
}

double dimension_system3d_ver2::get_DoubleParameter(ParameterId id) const
{
    if (id < measured_x || id > measured_z) return 0.0;
    const SPAvector local = const_cast<dimension_system3d_ver2*>(this)->get_LocalMeasurePoint();
    return local.coordinate(id - measured_x);
}

bool dimension_system3d_ver2::set_DoubleParameter(ParameterId id, double value, double& taken, int)
{
    taken = value;
    if (id == get_MeasuredParameter()) set_field(wanted_value_, value);
    return true;
}

regen_status dimension_system3d_ver2::begin_Solve(bool solving)
{
    driven_parameter_target target = target_of(*this);
    if (solving) {
        solve_.stop();
        (void)set_Invalid(false);
    }
    solve_.begin(target, solving);
    return regen_status(regen_status::DONE, this);
}

regen_status dimension_system3d_ver2::regenerate_end()
{
    if (!solve_.solving()) return regen_status(regen_status::DONE, this);
    if (const feature* driven = get_DrivenFeature(); driven != nullptr && reference_dimension_ != nullptr)
        regenerate_source_parts(driven->get_SMPart(), part_of_point(reference_dimension_->get_StartPoint()),
                                part_of_point(reference_dimension_->get_EndPoint()));
    driven_parameter_target target = target_of(*this);
    const bool gave_up_before = solve_.gave_up();
    const int flags = solve_.step(target, wanted_value_);
    if (solve_.gave_up() && !gave_up_before) {
        marking_invalid_ = true;
        (void)set_Invalid(true);
        marking_invalid_ = false;
    }
    return regen_status(static_cast<unsigned>(flags), this);
}

bool dimension_system3d_ver2::set_Invalid(bool on)
{
    if (solve_.solving() && !marking_invalid_) return false;
    (void)feature::set_Invalid(on);
    return true;
}

bool dimension_system3d_ver2::depends_on(const ENTITY_LIST& list) const
{
    const feature* driven = get_DrivenFeature();
    if (driven != nullptr && driven->depends_on(list)) return true;
    if (const auto* e = dynamic_cast<const entity_qvl*>(driven_entity_); e != nullptr && e->depends_on(list))
        return true;
    return entity_qvl::depends_on(list);
}

bool dimension_system3d_ver2::references(const ENTITY_LIST& list, int flag) const
{
    const feature* driven = get_DrivenFeature();
    if (driven != nullptr && driven->references(list, flag)) return true;
    if (const auto* e = dynamic_cast<const entity_qvl*>(driven_entity_); e != nullptr && e->references(list, flag))
        return true;
    return feature::references(list, flag);
}

}  // namespace dimensions
