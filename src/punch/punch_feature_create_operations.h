#pragma once

// Journalled creation of the punch kinds: each runs in its own
// transaction, names the punch after its kind with the lowest free number
// in the part ("Punch Circular 1" ...), puts it at the end of the part's
// feature list and into the model root's root group, and hands it back
// through the out-parameter (left as the caller set it on failure). The new
// punch starts with the Designer's last values of its kind and has no
// plane, measure origin or outline yet: the caller sets them and calls
// update_Outline. Nothing is recorded for undo and nothing regenerates.

#include "platform/kernel/bb/outcome.h"

class smpart;
class punch_feature;
class punch_feature_circular;
class punch_feature_rectangular;
class punch_feature_obround;
class punch_feature_polygon;
class punch_feature_dimple_circular;
class punch_feature_louver_2;
class punch_feature_dimple_obround;
class punch_feature_louver_1;
class punch_feature_ball_imprint;
class punch_feature_anchorage;
class punch_feature_countersink;

outcome api_qvl_create_punch_feature_circular(smpart* part, punch_feature_circular** out);
outcome api_qvl_create_punch_feature_rectangular(smpart* part, punch_feature_rectangular** out);
outcome api_qvl_create_punch_feature_obround(smpart* part, punch_feature_obround** out);
outcome api_qvl_create_punch_feature_polygon(smpart* part, punch_feature_polygon** out);
// The formed kinds ("Emboss Round 1", "Emboss Oval 1", "Louver Closed End
// 1", "Louver Open End 1", "Weld Boss 1",
// "Extrusion 1", "Countersink 1" ...).
outcome api_qvl_create_punch_feature_dimple_circular(smpart* part, punch_feature_dimple_circular** out);
outcome api_qvl_create_punch_feature_dimple_obround(smpart* part, punch_feature_dimple_obround** out);
outcome api_qvl_create_punch_feature_louver_1(smpart* part, punch_feature_louver_1** out);
outcome api_qvl_create_punch_feature_louver_2(smpart* part, punch_feature_louver_2** out);
outcome api_qvl_create_punch_feature_ball_imprint(smpart* part, punch_feature_ball_imprint** out);
outcome api_qvl_create_punch_feature_anchorage(smpart* part, punch_feature_anchorage** out);
outcome api_qvl_create_punch_feature_countersink(smpart* part, punch_feature_countersink** out);

// Makes sure the punch feature classes are linked in and known to restore.
void register_punch_feature_classes();

// The older punch ("Punch 1" ...) with the Designer's last punch sizes,
// circular, without plane, measure origin or outline: the part building
// from an unfold result sets its kind, sizes and placement, then calls
// build_Outline, which names it after its kind.
outcome api_qvl_create_punch_feature(smpart* part, punch_feature** out);
