#pragma once

// Journalled creation of the model's own entities: each operation runs in
// its own transaction, makes the object with its constructor (which links it
// into the model), hands it back through the out-parameter and returns the
// transaction's outcome. A failed operation leaves the model as it was and
// the out-parameter as the caller set it. No operation records undo events
// or regenerates: callers do.

#include "platform/kernel/bb/outcome.h"

#include <string>

class smpart_manager;
class smpart;
class group;
class view_config;
class flat_object;
class bend_object;
class feature;
class ENTITY;
class bendinfo;
class bendinfo_designer;
class bend_line;
class entitymap;

// A new model root with its history manager and its group manager
// ("Korvane Group Manager").
outcome api_qvl_create_smpart_manager(smpart_manager** out);
// A new part at the end of the model's part list, named from "SMpart" and
// made unique among the model's parts, with the given material. A thickness
// that is not above 0 or an inner radius below 0 is refused, naming it.
outcome api_qvl_create_smpart(smpart_manager* root, smpart** out, double thickness, double inner_radius,
                              std::string material);
// The same part without a sheet (thickness 0): the flat part an unfold
// builds with compensation off, which shows only its faces.
outcome api_qvl_create_faces_only_smpart(smpart_manager* root, smpart** out, double inner_radius,
                                         std::string material);
// A group with exactly the given name (not made unique), linked nowhere.
outcome api_qvl_create_group(std::string name, group** out);
outcome api_qvl_create_view_config(view_config** out);

// A flat object of the feature (its owning feature), with no outline yet:
// build_Body1D gives it one. Operation true makes a plate, false a cut.
outcome api_qvl_create_flat_object(feature* owner, int axis_to_align, bool operation, ENTITY* sketch_plane,
                                   flat_object** out);
// A bend object of the feature with the angle (degrees) and inner radius.
outcome api_qvl_create_bend_object(feature* owner, int axis_to_align, double angle_degrees, double inner_radius,
                                   ENTITY* sketch_plane, bend_object** out);

// A bendinfo on the bend face with the values of a new one (enabled,
// version 1, everything else zero or empty), linked to no chain.
outcome api_qvl_create_bendinfo(ENTITY* face, bendinfo** out);
// The press-brake tooling of a part, empty.
outcome api_qvl_create_bendinfo_designer(ENTITY* part, bendinfo_designer** out);
// A bend line at the head of the flat's bend-line list, with no edge yet.
outcome api_qvl_create_bend_line(flat_object* flat, bend_line** out);
// The map saying which model entity the owner (a generated body) stands for.
outcome api_qvl_create_entitymap(entitymap** out, ENTITY* owner, ENTITY* mapped);
