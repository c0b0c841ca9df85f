#pragma once

// Journalled creation of the plain features: each runs in its own
// transaction, names the feature after its kind with the lowest free number
// in the part ("Contour 1", "Bend Static 1" ...), puts it at the end of the
// part's feature list and into the model root's root group, and hands it
// back through the out-parameter (left as the caller set it on failure).
// Like the model's own create operations they record no undo event and
// regenerate nothing.

#include "platform/kernel/bb/outcome.h"

class smpart;
class flat_feature;
class bend_feature;
class flange_bend_feature;
class relief_feature;
class fillet_feature;
class chamfer_feature;
class flat_object;
class join_corner_feature;

outcome api_qvl_create_flat_feature(smpart* part, flat_feature** out);
outcome api_qvl_create_bend_feature(smpart* part, bend_feature** out);
// A flange bend ("Bend 1" ...) without its bend zone: the caller sets its
// mode and dimensions, then makes the zone with create_on_edge.
outcome api_qvl_create_flange_bend_feature(smpart* part, flange_bend_feature** out);
// A relief ("Relief 1" ...) without its cut: create_ReliefObject makes it.
outcome api_qvl_create_relief_feature(smpart* part, relief_feature** out);
// A fillet ("Fillet 1" ...) of the radius, without corners: add_Corner
// adds them.
outcome api_qvl_create_fillet_feature(smpart* part, double radius, fillet_feature** out);
// A chamfer ("Chamfer 1" ...) of the two distances, its angle and mode
// from the Designer options, without corners: add_Corner adds them.
outcome api_qvl_create_chamfer_feature(smpart* part, double distance1, double distance2, chamfer_feature** out);
// A join corner ("Join Corner 1" ...) of the two flats, its method, gap,
// angle method, angle and adjust-bend-to-sketch flag from the Designer
// options (their start values without options). The caller then places its
// snap points (place_JoinSnapPoints).
outcome api_qvl_create_join_corner_feature(smpart* part, flat_object* first, flat_object* second,
                                           join_corner_feature** out);
