/*
 * Turns a part's punch features, and the copies that patterns make of them, into shape records.
 * collect_with walks the feature list and reads each punch into a ReadPunch in the part's own
 * space. collect_punch then places the original, looks up the pattern that copies it and places
 * each copy from the same values. placed_record sets a record's centre and angle before it applies
 * the part transform, and file_punch_record files the record under the switches. The ReadPunch is
 * not changed after reading, so the original and its copies start from equal values.
 */
#include "session/punch_records_of_features.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "export/contours_geo/punch_pattern_instances.h"
#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"
#include "features/reference_feature.h"
#include "model/part/smpart.h"
#include "platform/services/settings_profile.h"
#include "punch/active_punch_tool_library.h"
#include "punch/punch_feature.h"
#include "punch/punch_feature_anchorage.h"
#include "punch/punch_feature_ball_imprint.h"
#include "punch/punch_feature_circular.h"
#include "punch/punch_feature_countersink.h"
#include "punch/punch_feature_dimple_circular.h"
#include "punch/punch_feature_dimple_obround.h"
#include "punch/punch_feature_louver_1.h"
#include "punch/punch_feature_louver_2.h"
#include "punch/punch_feature_polygon.h"
#include "punch/punch_feature_stretched.h"
#include "punch/punch_shape_geometry.h"
#include "punch/punch_tool_features.h"
#include "punch/punch_tool_library.h"

namespace session {

namespace {

// When a rotation counts as a half turn: the older punches compare with
// the angle tolerance, the newer ones with the modeller's.
constexpr double older_half_turn_tolerance = 1e-8;
constexpr double modeller_half_turn_tolerance = 1e-6;

// How a punch's record angle follows its rotation.
enum class Turning {
    none,      // round kinds: always 0
    in_plane,  // polygons: the turned x axis as the sketch plane gives it
    in_model,  // stretched kinds: the same carried on through the part
};

// One punch as the collection reads it: the record's kind values, and
// where and how it lies in the part's own space (the sketch coordinates).
struct ReadPunch {
    // Holds the kind's values only; placed_record sets the centre and the angle on a copy of its
    // own.
    GeLoopShape values;
    SPAposition centre;
    SPAvector x_axis{1, 0, 0};
    SPAvector y_axis{0, 1, 0};
    double rotation = 0.0;  // the feature's own, degrees
    Turning turning = Turning::none;
    // Empty when the punch has none; pattern_instances tests this before it turns copies about it.
    std::optional<SPAposition> measure_origin;
    double half_turn_tolerance = modeller_half_turn_tolerance;
};

double degrees_about_z(const SPAvector& v)
{
    // atan2 answers between -180 and 180 degrees, and a negative angle gets a full turn: the
    // direction (0, -1) gives -90, which becomes 270. A negative angle very close to zero can
    // round to exactly 360.
    double a = std::atan2(v.y(), v.x()) * 180.0 / std::numbers::pi;
    if (a < 0.0)
        a += 360.0;
    return a;
}

double record_angle(const ReadPunch& punch, double rotation, const SPAtransf& part_transform)
{
    if (punch.turning == Turning::none)
        return 0.0;
    const double a = rotation * std::numbers::pi / 180.0;
    // Turns the x axis towards the y axis. With the default axes and a rotation of 90 the cosine
    // term vanishes, the direction is the y axis and the angle comes out as 90.
    SPAvector direction = punch.x_axis * std::cos(a) + punch.y_axis * std::sin(a);
    // A vector times a transform is turned but not moved, so the part's position does not disturb
    // the angle.
    if (punch.turning == Turning::in_model)
        direction = direction * part_transform;
    return degrees_about_z(direction);
}

std::unique_ptr<GeLoopShape> placed_record(const ReadPunch& punch, const SPAposition& centre, double rotation,
                                           const SPAtransf& part_transform)
{
    // Each record is a fresh copy of the kind's values, so changes made to one while it is placed
    // or filed do not reach the next.
    auto record = std::make_unique<GeLoopShape>(punch.values);
    // localX and localY take the centre in the part's own space, before the part transform is
    // applied.
    record->localX = centre.x();
    record->localY = centre.y();
    record->SetCentre(centre);
    record->SetAngle(record_angle(punch, rotation, part_transform));
    record->Transform(part_transform);
    return record;
}

GeLoopShape fresh_values(int shape, double thickness)
{
    GeLoopShape values;
    values.shape = shape;
    values.kind = shape == ge_shape_rectangle ? 1 : shape == ge_shape_slot ? 2 : 0;
    // extra3 carries the part's thickness for all kinds, while extra1, extra2 and extraFlag are
    // filled later by the kinds that use them.
    values.extra3 = thickness;
    values.recognised = true;
    return values;
}

// The name of the first library tool that stands for the punch; empty
// without a library or a matching tool. Only read: an export never adds
// tools to the library.
std::string tool_name_of(const punch_feature_ver2& punch)
{
    const punch::punch_tool_library* library = punch::ActivePunchToolLibrarySlot::get().get_punch_tool_library();
    if (library == nullptr)
        return {};
    // The first match wins, so the library's order decides the name when several tools match.
    for (const punch::punch_tool* tool : library->tools())
        if (punch::tool_matches_feature(*tool, &punch))
            return tool->get_Name();
    return {};
}

void read_stretched(const punch_feature_stretched& punch, ReadPunch& read)
{
    read.values.length = punch.get_SizeX();
    read.values.width = punch.get_SizeY();
    read.rotation = punch.get_RotationDegrees();
    read.turning = Turning::in_model;
}

std::optional<ReadPunch> read_newer_punch(const punch_feature_ver2& punch, double thickness)
{
    const int code = punch.get_ToolKind();
    // The tool kind doubles as the record's shape code, so it must lie between round and
    // countersink, both included. Any other code gives no record, and collect_with passes over the
    // punch.
    if (code < ge_shape_round || code > ge_shape_countersink)
        return std::nullopt;
    ReadPunch read;
    read.values = fresh_values(code, thickness);
    // get_Axes fills three axes, but the angle is worked out from x and y alone.
    SPAvector z;
    punch.get_Axes(read.x_axis, read.y_axis, z);
    read.centre = punch.get_Center();
    if (punch.has_MeasureOriginPosition())
        read.measure_origin = punch.get_MeasureOriginPosition();
    GeLoopShape& v = read.values;
    // Tested apart from the chain below, so that a punch which is both stretched and one of the
    // chain's kinds takes its sizes and rotation here and its depth or angle there.
    if (const auto* stretched = dynamic_cast<const punch_feature_stretched*>(&punch))
        read_stretched(*stretched, read);
    // The chain stops at the first class that fits. A punch that fits none keeps its shape,
    // thickness, position and any stretched sizes.
    if (const auto* p = dynamic_cast<const punch_feature_circular*>(&punch)) {
        v.diameter = p->get_Diameter();
    } else if (const auto* p = dynamic_cast<const punch_feature_polygon*>(&punch)) {
        v.diameter = v.innerDiameter = p->get_Diameter();
        v.sideCount = p->get_NumberOfEdges();
        v.acrossCorners = p->get_InsideDiameter();
        read.rotation = p->get_RotationDegrees();
        // Without this the rotation would be stored but record_angle would still answer 0, the
        // default for round kinds.
        read.turning = Turning::in_plane;
    } else if (const auto* p = dynamic_cast<const punch_feature_dimple_circular*>(&punch)) {
        v.diameter = p->get_Diameter();
        v.innerDiameter = p->get_HoleDiameter();
        // Where a kind has them, extra1 holds its angle in degrees and extra2 its depth; the other
        // kinds leave these fields as they were constructed.
        v.extra1 = p->get_AngleDegrees();
        v.extra2 = p->get_Depth();
        v.extraFlag = p->get_PopDown();
    } else if (const auto* p = dynamic_cast<const punch_feature_dimple_obround*>(&punch)) {
        v.extra2 = p->get_Depth();
        v.extraFlag = p->get_PopDown();
    } else if (const auto* p = dynamic_cast<const punch_feature_louver_1*>(&punch)) {
        v.extra2 = p->get_Depth();
        v.extraFlag = p->get_PopDown();
    } else if (const auto* p = dynamic_cast<const punch_feature_louver_2*>(&punch)) {
        v.extra1 = p->get_AngleDegrees();
        v.extra2 = p->get_Depth();
        v.extraFlag = p->get_PopDown();
    } else if (const auto* p = dynamic_cast<const punch_feature_ball_imprint*>(&punch)) {
        // The drawings halve the size: a ball imprint's size is its diameter.
        v.diameter = p->get_Diameter();
        v.extra2 = p->get_Depth();
        v.extraFlag = p->get_PopDown();
    } else if (const auto* p = dynamic_cast<const punch_feature_anchorage*>(&punch)) {
        v.diameter = p->get_Diameter();
        v.extraFlag = p->get_PopDown();
    } else if (const auto* p = dynamic_cast<const punch_feature_countersink*>(&punch)) {
        v.diameter = p->get_DiameterTop();
        v.innerDiameter = p->get_DiameterBottom();
        v.extra1 = p->get_AngleDegrees();
        v.extraFlag = p->get_PopDown();
    }
    // Only the newer punches get a tool name; read_older_punch does not set one.
    v.SetName(tool_name_of(punch));
    return read;
}

ReadPunch read_older_punch(const punch_feature& punch, double thickness)
{
    using Kind = older_punch::PunchFeatureKind;
    const Kind kind = punch.get_Kind();
    // A kind that is neither rectangular nor obround is read as round and gets a diameter, not a
    // length and width.
    const int shape = kind == Kind::rectangular ? ge_shape_rectangle : kind == Kind::obround ? ge_shape_slot
                                                                                             : ge_shape_round;
    ReadPunch read;
    read.values = fresh_values(shape, thickness);
    read.half_turn_tolerance = older_half_turn_tolerance;
    SPAvector z;
    punch.get_Axes(read.x_axis, read.y_axis, z);
    read.centre = punch.get_Position();
    // The origin is read only when the punch has a snap point for it; otherwise the optional stays
    // empty.
    if (punch.get_MeasureOriginSnapPoint() != nullptr)
        read.measure_origin = punch.get_MeasureOrigin();
    // A round punch returns early, which leaves its rotation at 0, its turning at none and its
    // centre at the punch's position.
    if (shape == ge_shape_round) {
        read.values.diameter = punch.get_Diameter();
        return read;
    }
    read.values.length = punch.get_SizeX();
    read.values.width = punch.get_SizeY();
    read.rotation = punch.get_Rotation();
    read.turning = Turning::in_model;
    // The position of a stretched punch need not be its middle, so the centre is worked out from
    // the axes, sizes, rotation and insertion. It replaces the position read above, and the
    // pattern's copies are placed from it too.
    read.centre = punch::stretched_centre(read.centre, read.x_axis, read.y_axis, punch.get_SizeX(),
                                          punch.get_SizeY(), punch.get_Rotation(), punch.get_Insertion());
    return read;
}

// The first later reference feature that copies the punch.
const feature* pattern_of(const feature& punch)
{
    // The search starts behind the punch in the feature list and ends at the first match, so a
    // punch copied by two patterns takes its copies from the earlier one.
    for (const feature* f = punch.get_NextFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (!is_reference_feature(f))
            continue;
        for (ENTITY* source : static_cast<const reference_feature*>(f)->get_SourceFeatures())
            if (source == &punch)
                return f;
    }
    return nullptr;
}

RectangularPunchPattern rectangular_values(const rectangular_array_feature& pattern)
{
    const rectangular_array_feature::Grid g = pattern.get_Grid();
    // The values are matched by position, so this order must follow the members of
    // RectangularPunchPattern. Swapping two of the same type would still compile.
    return {g.number_x, g.number_y, g.distance_x, g.distance_y, g.start_angle, g.fill_angle, g.fit_distance,
            g.hex_symmetry};
}

CircularPunchPattern circular_values(const polar_array_feature& pattern)
{
    const polar_array_feature::Rings r = pattern.get_Rings();
    // Matched by position as well: a change to the members of CircularPunchPattern has to be
    // repeated here.
    return {r.grid,       r.rings,    r.elements,         r.ring_distance, r.start_angle,
            r.fill_angle, r.rotate,   r.hex_symmetry,     r.full_circle};
}

// The copies the punch's pattern makes; a message names a pattern whose
// copies cannot be placed.
std::vector<PunchInstance> pattern_instances(const feature& punch, const ReadPunch& read, std::string& message)
{
    const feature* pattern = pattern_of(punch);
    if (pattern == nullptr)
        return {};
    if (is_rectangular_array_feature(pattern))
        return rectangular_punch_instances(rectangular_values(*static_cast<const rectangular_array_feature*>(pattern)),
                                           read.centre, read.x_axis, read.y_axis, read.rotation);
    // A duplicate is a reference feature too, but it is no array, so it adds no copies here.
    if (!is_polar_array_feature(pattern))
        return {};
    const CircularPunchPattern values = circular_values(*static_cast<const polar_array_feature*>(pattern));
    // Without rings the copies turn about the measure origin, so one must exist. With rings an
    // empty origin is allowed and handed on as it is.
    if (!values.rings && !read.measure_origin) {
        // The message gathers text over the whole collection, so a line break keeps this one apart
        // from what is already there.
        if (!message.empty())
            message += "\n";
        message += "The circular pattern \"" + pattern->get_FeatureName() + "\" of the punch \"" +
                   punch.get_FeatureName() +
                   "\" has no measure origin to turn about: its copies are left out of the export.";
        return {};
    }
    return circular_punch_instances(values, read.centre, read.measure_origin, read.x_axis, read.y_axis,
                                    read.rotation);
}

void collect_punch(const feature& punch, const ReadPunch& read, const smpart& part,
                   const PunchCollectionSwitches& switches, PunchRecordArrays& arrays, std::string& message)
{
    const SPAtransf T = part.get_Transf();
    // When the original is not filed its copies are not worked out either, so a pattern that
    // cannot be placed adds no message in that case.
    if (!file_punch_record(placed_record(read, read.centre, read.rotation, T), switches, read.half_turn_tolerance,
                           arrays))
        return;
    // Each copy is made from the punch's values before its kind rules, so a
    // rectangle turned a quarter for its length is turned once, not twice.
    for (const PunchInstance& instance : pattern_instances(punch, read, message))
        (void)file_punch_record(placed_record(read, instance.centre, instance.rotation, T), switches,
                                read.half_turn_tolerance, arrays);
}

}  // namespace

PunchCollectionSwitches punch_collection_switches_of_profile()
{
    const services::SettingsProfile& profile = services::SettingsProfile::current();
    PunchCollectionSwitches switches;
    // The switch's initial value is handed in as the fallback, so the defaults stay in
    // PunchCollectionSwitches alone.
    switches.cutting = profile.get_bool("Export DXF", "m_blnPunchSaveNegativePunchFeatures", switches.cutting);
    switches.forming = profile.get_bool("Export DXF", "m_blnPunchSavePositivePunchFeatures", switches.forming);
    return switches;
}

bool PunchRecordsOfFeatures::collect(const smpart& part, PunchRecordArrays& arrays, std::string& message)
{
    // The profile is read again for each collection, so a changed setting counts from the next
    // call on.
    return collect_with(part, punch_collection_switches_of_profile(), arrays, message);
}

bool PunchRecordsOfFeatures::collect_with(const smpart& part, const PunchCollectionSwitches& switches,
                                          PunchRecordArrays& arrays, std::string& message)
{
    const double thickness = part.get_Thickness();
    for (const feature* f = part.get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        // The two punch families are told apart here: the older by its kind test, the newer by its
        // class. Other features, the patterns among them, are passed over, because a pattern is
        // reached through the punch it copies.
        if (is_punch_feature(f)) {
            collect_punch(*f, read_older_punch(*static_cast<const punch_feature*>(f), thickness), part, switches,
                          arrays, message);
        } else if (const auto* punch = dynamic_cast<const punch_feature_ver2*>(f)) {
            // A punch whose tool kind has no record is left out without a message.
            if (const std::optional<ReadPunch> read = read_newer_punch(*punch, thickness))
                collect_punch(*f, *read, part, switches, arrays, message);
        }
    }
    // No path answers false, so copies that were left out are told through the message alone.
    return true;
}

}  // namespace session
