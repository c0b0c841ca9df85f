#pragma once

// Where things lie relative to a bend, from the bend's cross-section: the
// direction in which the sheet leaves a bend zone (the flange tool orients
// its preview by it), the place of an offset construction line measured from
// a flange bend, and the flat profile the Flange Bend Settings dialog
// measures in. The bend turns the sheet about a centre line at the inner
// radius from the inner face; both faces leave the bend at their tangent
// points; the flange runs along the flat's direction turned by the angle.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"

#include <optional>

class bend_object;
class flange_bend_feature;

// The direction in which the sheet leaves the bend zone, in model space.
// False (direction unchanged) without a bend object.
bool get_flange_direction_after_bend(const bend_object* bend, SPAunit_vector& direction);

// What an offset construction line at a flange bend asks for. The line's own
// class resolves its source reference (the stored position when it says to
// use it, else its snap point's model position) before the call; a source
// reference makes reference kind 3.
struct OffsetLineBendRequest {
    const flange_bend_feature* source = nullptr;
    // The sheet lies on the negative z side of the sketch plane, so the
    // bend's reference positions lie on its upper face.
    bool material_below_plane = false;
    SPAtransf model_to_sketch;
    int direction_mode = 0;  // measured along 0 the flat's in-plane normal, 1 the sheet normal, 2 the flange
    int reference_kind = 0;  // 0 the flat's tangent point, 1 the virtual sharp, 2 the flange's tangent point
    int reference_face = 0;  // 0 upper, 1 lower
    int line_face = 0;       // 0 upper, 1 lower
    double distance = 0.0;
    std::optional<SPAposition> source_reference;
};

// The bend's cross-section read from the model (or made up by a test):
// everything the placement reads, nothing it looks up itself.
struct BendCrossSection {
    SPAposition origin_reference;  // reference space
    SPAposition axis_reference;    // reference space
    SPAtransf reference_to_model;
    SPAposition outline_start;    // model space: the first outline edge's start (V0)
    SPAposition line_foot_start;  // reference space: V1 of the outline
    SPAposition line_foot_end;    // reference space: V2 of the outline
    double thickness = 0.0;
    double inner_radius = 0.0;
    double angle_degrees = 0.0;
    bool normal_z = true;
    bool material_below_plane = false;
    std::optional<double> die_width;  // when the bend or its part has designer data
};

struct OffsetLinePlacement {
    SPAposition start, end;                // model space
    SPAposition sketch_start, sketch_end;  // sketch space
    SPAposition base_point;
    SPAunit_vector in_plane_normal;   // w
    SPAunit_vector sheet_normal;      // E
    SPAunit_vector flange_direction;  // K
    double flange_distance = 0.0;
    double measuring_distance = 0.0;
    bool has_die = false;
    double die_distance = 0.0;
};

// The cross-section of the request's flange bend: false when the feature has
// no bend object or its outline does not have exactly four edges.
bool read_bend_cross_section(const OffsetLineBendRequest& request, BendCrossSection& section);

// Places the line; false (placement unchanged) for a refused mode, angle or
// outline and for a line that would not lie on the flange. The caller
// reports its regeneration stage as missing input then.
bool place_offset_line_bend_xy(const OffsetLineBendRequest& request, OffsetLinePlacement& placement);
// The same on a cross-section already read.
bool place_offset_line_in_section(const BendCrossSection& section, const OffsetLineBendRequest& request,
                                  OffsetLinePlacement& placement);

// The Flange Bend Settings dialog's profile in the xy plane, z the bend axis.
struct FlangeSettingsProfileInput {
    double angle_degrees = 90.0;
    double inner_radius = 0.0;
    double thickness = 0.0;
    double length = 0.0;
    bool flipped = false;
    int origin_kind = 0;  // 3: the user origin
    int origin_side = 0;  // 0 inner radius, 1 inner radius plus thickness
    int target_face = 0;  // 0 upper, 1 lower
    int method = 0;       // 0 horizontal, 1 vertical, 2 along the flange
    SPAposition user_origin;
    double bend_start_offset = 0.0;
    bool use_die = false;
    double die_width = 0.0;
};

struct FlangeSettingsProfile {
    SPAposition upper_tangent;  // o: where the upper face leaves the bend
    SPAposition lower_tangent;  // v
    SPAunit_vector flange_direction{1.0, 0.0, 0.0};
    double origin_distance = 0.0;
    double rest_length = 0.0;
    bool has_die = false;
    double die_distance = 0.0;
};

// Never fails for the dialog's three methods; any other method measures
// nothing (both distances 0, no die) rather than guessing a direction.
FlangeSettingsProfile compute_flange_settings_profile(const FlangeSettingsProfileInput& input);
