#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"

class AcisOptions;

// Hidden-line views of bodies. The component is started and stopped with
// api_initialize_interactive_hidden_line / api_terminate_interactive_hidden_line
// (modeling/modeling_options.h).
//
// api_ihl_compute projects the bodies of `entities` (in model space; other
// entities are passed over) as seen from eye towards target and appends
// IHL_SEGMENT entities to `segments`, in the view's plane: origin at the
// target, y along model +z as seen (model +y when looking along z), x to
// the right. The switches, each 0 or 1:
//   perspective        a central projection from the eye (0: parallel)
//   hide_smooth_edges  drop edges between tangent-continuous faces
//   keep_hidden        deliver hidden pieces too, marked hidden (0: visible only)
//   seam_lines         add the seam lines of closed surfaces
//   skip_outlines      drop the silhouettes of curved faces
// Curved lines become runs of equal chords within a chord height of a
// thousandth of the bodies' size. The caller owns the new segments. A
// failure adds no segment.
outcome api_ihl_compute(ENTITY_LIST& entities, int token, const SPAposition& eye, const SPAposition& target,
                        int perspective, int hide_smooth_edges, int keep_hidden, int seam_lines, int skip_outlines,
                        ENTITY_LIST& segments, AcisOptions* ao = nullptr);
