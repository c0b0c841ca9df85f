/*
 * Answers the model's questions about dimensions by passing them on. Creation requests go to the
 * free functions of the dimension operations with their plane and leg structures unpacked, feature
 * dimensions go to the installed drawing object, and the remaining queries read the dimension or
 * the active part manager's dimension manager. The class holds no state, so each call looks up
 * what it needs afresh. Entities arrive as plain ENTITY pointers and are tested for their type
 * before they are cast.
 */
#include "dimensions/operations/dimensions_of_model.h"

#include "dimensions/entities/feature_dimension_drawing.h"
#include "dimensions/entities/reference_dimension.h"
#include "dimensions/entities/reference_dimension_manager.h"
#include "dimensions/entities/reference_dimension_point.h"
#include "dimensions/operations/reference_dimension_operations.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"

namespace dimensions {

namespace {

// Null stands for both no active root and a root whose manager is absent or of another type, so
// callers need a single test.
reference_dimension_manager* active_dimension_manager()
{
    smpart_manager* root = get_active_smpart_manager();
    return root != nullptr ? dynamic_cast<reference_dimension_manager*>(root->get_ReferenceDimensionManager())
                           : nullptr;
}

}  // namespace

// False means the entity was not a reference dimension manager and nothing was rebuilt. The type
// test has to come first, because the static_cast after it checks nothing.
bool DimensionsOfModel::rebuild_reference_dimensions(ENTITY* manager)
{
    if (!is_reference_dimension_manager(manager))
        return false;
    auto* dimensions = static_cast<reference_dimension_manager*>(manager);
    dimensions->rebuild_dimensions();
    // A regenerated part may be seen in views that were opened, or had their
    // lists changed, since the dimensions were last shown: each view gets
    // exactly the dimensions it lists again.
    dimensions->update_views();
    return true;
}

bool DimensionsOfModel::show_feature_dimension(ENTITY* owner, const FeatureDimension& dimension, bool visible)
{
    return feature_dimension_drawing().show(owner, dimension, visible);
}

bool DimensionsOfModel::feature_dimension_parameter(ENTITY* owner, IVMDisplayObject* object, int& parameter)
{
    return feature_dimension_drawing().parameter_of(owner, object, parameter);
}

// The namespace qualifier is needed: without it the name would find this member and the call would
// recurse without end.
bool DimensionsOfModel::is_reference_dimension(const ENTITY* e) { return dimensions::is_reference_dimension(e); }

// The owner is whatever the dimension's previous link holds. An entity that is not a reference
// dimension gives null.
ENTITY* DimensionsOfModel::reference_dimension_owner(ENTITY* dimension)
{
    return dimensions::is_reference_dimension(dimension) ? static_cast<reference_dimension*>(dimension)->get_Previous()
                                                         : nullptr;
}

// Both end points are tested before either output is written, so a false answer leaves first and
// second as the caller had them.
bool DimensionsOfModel::reference_dimension_end_positions(const ENTITY* dimension, SPAposition& first,
                                                          SPAposition& second)
{
    if (!dimensions::is_reference_dimension(dimension))
        return false;
    const auto* d = static_cast<const reference_dimension*>(dimension);
    if (d->get_StartPoint() == nullptr || d->get_EndPoint() == nullptr)
        return false;
    first = d->get_StartPoint()->get_Position(1);
    second = d->get_EndPoint()->get_Position(1);
    return true;
}

// The answer is false, with nothing created, when kind is not one of the distance types or
// standard_plane is not a standard plane.
bool DimensionsOfModel::create_reference_dimension(const SPAposition& first, const SPAposition& second,
                                                   const SPAposition& text_position, int kind, int standard_plane,
                                                   double plane_offset, const std::string& text)
{
    return dimensions::create_reference_dimension(first, second, text_position, kind, standard_plane, plane_offset,
                                                  text);
}

// The plane's origin serves as the start of both axes, so the three points are enough to define
// it.
bool DimensionsOfModel::create_reference_dimension_in_plane(const SPAposition& first, const SPAposition& second,
                                                            const SPAposition& text_position, int kind,
                                                            const DimensionPlanePoints& plane, double plane_offset,
                                                            const std::string& text)
{
    return dimensions::create_reference_dimension_in_plane(first, second, text_position, kind, plane.origin,
                                                           plane.first_axis_point, plane.second_axis_point,
                                                           plane_offset, text);
}

// There is no kind to pass, since two legs make a line angle dimension. Each leg becomes one
// dimension end with two snap points.
bool DimensionsOfModel::create_reference_dimension_between_lines(const DimensionLeg& first,
                                                                 const DimensionLeg& second,
                                                                 const SPAposition& text_position, int standard_plane,
                                                                 double plane_offset, const std::string& text)
{
    return dimensions::create_reference_dimension_between_lines(first.start, first.end, second.start, second.end,
                                                                text_position, standard_plane, plane_offset, text);
}

bool DimensionsOfModel::create_reference_dimension_between_lines_in_plane(
    const DimensionLeg& first, const DimensionLeg& second, const SPAposition& text_position,
    const DimensionPlanePoints& plane, double plane_offset, const std::string& text)
{
    return dimensions::create_reference_dimension_between_lines_in_plane(
        first.start, first.end, second.start, second.end, text_position, plane.origin, plane.first_axis_point,
        plane.second_axis_point, plane_offset, text);
}

// Without a manager nothing has switched the dimensions off, so the answer is true.
bool DimensionsOfModel::reference_dimensions_shown()
{
    const reference_dimension_manager* manager = active_dimension_manager();
    return manager == nullptr || manager->get_ShowDimensions();
}

ENTITY* DimensionsOfModel::last_reference_dimension()
{
    const reference_dimension_manager* manager = active_dimension_manager();
    return manager != nullptr ? manager->get_LastReferenceDimension() : nullptr;
}

}  // namespace dimensions
