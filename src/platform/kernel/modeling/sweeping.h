#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/modeling/sweep_options.h"

class AcisOptions;
class BODY;
class ENTITY;
class FACE;

// Sweeps. A face is swept in place: its body becomes the swept solid
// (other faces of a sheet body stay as they were); the face, its edges and
// vertices stay at the start of the sweep and keep their attributes. A
// wire body profile becomes the swept sheet, or with options' solid on and
// a closed planar wire, the swept solid. A draft angle (radians, |angle| below
// a right angle) is built along a vector for a planar profile with one
// loop: the sides lean out from the vector by the angle (in when
// negative) and meet at their intersections; rounded gaps (gap type 1),
// drafts about an axis or along a path are not built ("not available").
// Along a path, the options' rails (api_make_rails) keep the profile's
// attitude to the rails' fixed direction; a face profile must then have
// one loop. Vectors, axes and paths are in the own
// coordinates of the profile's body (a path body's transform is applied
// to bring it there).

// Along a vector. new_body is the profile's body.
outcome api_sweep_with_options(ENTITY* profile, const SPAvector& path, sweep_options* opts, BODY*& new_body,
                               AcisOptions* ao = nullptr);
// About the axis through root by the options' sweep angle.
outcome api_sweep_with_options(ENTITY* profile, const SPAposition& root, const SPAvector& axis, sweep_options* opts,
                               BODY*& new_body, AcisOptions* ao = nullptr);
// Along a path: a wire body or an edge.
outcome api_sweep_with_options(ENTITY* profile, ENTITY* path, sweep_options* opts, BODY*& new_body,
                               AcisOptions* ao = nullptr);

// The classic face sweeps, with the argument orders callers use:
// (face, 1, vector, draft, gap type), (face, 1, root, axis, angle, steps,
// draft, gap type), (face, 1, path body, draft, gap type). The second
// argument must be 1 (the face's body becomes the solid).
outcome api_sw_face_vec(FACE* face, int in_place, const SPAvector& vec, double draft_angle, int gap_type,
                        AcisOptions* ao = nullptr);
outcome api_sw_face_axis(FACE* face, int in_place, const SPAposition& root, const SPAvector& axis, double angle,
                         int steps, double draft_angle, int gap_type, AcisOptions* ao = nullptr);
outcome api_sw_face_wire(FACE* face, int in_place, BODY* path, double draft_angle, int gap_type,
                         AcisOptions* ao = nullptr);
