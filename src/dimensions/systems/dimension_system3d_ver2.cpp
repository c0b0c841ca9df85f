/*
 * Drives a value of another entity from a reference dimension. update_Axes() brings that dimension
 * up to date and caches its start, end and axes as a frame; get_LocalMeasurePoint() measures the
 * end point in that frame, and get_DoubleParameter() gives out one coordinate of the result. The
 * cached values are not saved, so a measurement is only as current as the last update_Axes().
 * Solving goes through the solve_ member, which begin_Solve() starts and regenerate_end() steps,
 * and which also decides whether the system may be marked invalid.
 */
#include "dimensions/systems/dimension_system3d_ver2.h"

#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_plane.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/systems/driven_system_solve.h"
#include "dimensions/systems/system_frame.h"
#include "dimensions/systems/system_owner_move.h"
#include "model/part/smpart.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"

namespace dimensions {

auto dimension_system3d_ver2::own_links()
{
    using D = dimension_system3d_ver2;
    return link_table<D>(model_link(&D::reference_dimension_, "get_ReferenceDimension"),
                         model_link(&D::driven_entity_, "get_DrivenEntity"));
}

// Listed in the order of the record. The points, axes and frame are left out because update_Axes()
// computes them again.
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

// The part of the sketch plane a point's first snap point lies on.
smpart* part_of_point(const reference_dimension_point* point)
{
    // A missing point, snap point or plane ends the chain with null, which regenerate_end() passes
    // on as it is.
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
    // A source that is not an entity_qvl is passed over, since the cast gives null for it.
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
    collect_with_driven(*this, list, flag);
}

// Works from the sources outwards: first the entities behind the end points, then the dimension,
// and only then are its points and plane read. Read earlier, they could still hold the values from
// before a change. Without a dimension, all cached values stay as they are.
void dimension_system3d_ver2::update_Axes()
{
    if (reference_dimension_ == nullptr) return;
    update_line_source(reference_dimension_->get_StartPoint());
    update_line_source(reference_dimension_->get_EndPoint());
    (void)reference_dimension_->regenerate_end();
    // A missing start point, end point or plane leaves its own cached values unchanged, at first
    // the defaults given in the header.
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

// Uses frame_ and end_ as they stand and does not call update_Axes() itself.
SPAvector dimension_system3d_ver2::get_LocalMeasurePoint() { return solve_.measure(frame_, end_); }

double dimension_system3d_ver2::get_DoubleParameter(ParameterId id) const
{
    // An id outside the three coordinates reads as 0.0, the same answer as a coordinate that
    // really is zero.
    if (id < measured_x || id > measured_z) return 0.0;
    // The cast is needed because get_LocalMeasurePoint() is not const.
    return measured_coordinate(const_cast<dimension_system3d_ver2*>(this)->get_LocalMeasurePoint(), id);
}

// Stores only the measured parameter, yet accepts every id. For a vertical dimension, id 32 with
// 75.0 makes the wanted value 75.0, while id 31 with 75.0 changes nothing; both report 75.0 as
// taken and return true.
bool dimension_system3d_ver2::set_DoubleParameter(ParameterId id, double value, double& taken, int)
{
    taken = value;
    if (id == get_MeasuredParameter()) set_field(wanted_value_, value);
    return true;
}

regen_status dimension_system3d_ver2::begin_Solve(bool solving) { return solve_.begin(*this, solving); }

// Each call is one step of the solve. The parts of the two end points are looked up afresh every
// time, and both are null without a dimension.
regen_status dimension_system3d_ver2::regenerate_end()
{
    const bool measured = reference_dimension_ != nullptr;
    return solve_.step(*this, measured ? part_of_point(reference_dimension_->get_StartPoint()) : nullptr,
                       measured ? part_of_point(reference_dimension_->get_EndPoint()) : nullptr);
}

// While the solve refuses the mark, the base class is not told and the answer is false.
bool dimension_system3d_ver2::set_Invalid(bool on)
{
    if (!solve_.allows_invalid_mark()) return false;
    (void)feature::set_Invalid(on);
    return true;
}

bool dimension_system3d_ver2::depends_on(const ENTITY_LIST& list) const
{
    if (driven_depends_on(get_DrivenFeature(), driven_entity_, list)) return true;
    return entity_qvl::depends_on(list);
}

bool dimension_system3d_ver2::references(const ENTITY_LIST& list, int flag) const
{
    if (driven_references(get_DrivenFeature(), driven_entity_, list, flag)) return true;
    return feature::references(list, flag);
}

bool dimension_system3d_ver2::move_between_owners(ENTITY* old_owner, ENTITY* new_owner, ENTITY* follow)
{
    return move_system_between_owners(*this, old_owner, new_owner, follow, [this] { set_SMPart(nullptr); });
}

}  // namespace dimensions
