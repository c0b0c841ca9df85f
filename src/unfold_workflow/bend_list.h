#pragma once
// The bends of an unfold result as the part's bend data: a developed bend
// zone is a flat surface of its own whose bending information holds one
// bend; a flat face may carry a list of bend lines. The list gathers them;
// a bend feature is made for a developed bend, and a flat or bend object
// gets one bend line per entry.

#include <vector>

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"

class ENTITY_LIST;
class FACE;
class GePlaneSurface;
class bend_feature;
class bendinfo;
class flat_object;
class smpart;

namespace unfold_workflow {

struct Attachment;

// The state a developed bend zone's flat surface carries: that of a
// developed circular cylinder.
inline constexpr int developed_bend_state = 32;

struct BendEntry {
    SPAposition start;
    SPAposition end;
    double k_factor = 1.0;
    double angle_degrees = 0.0;  // positive
    bool direction = false;
    double radius = 0.0;
    FACE* face = nullptr;
};

// The bend of a developed bend (single, when its line is at least 1e-8
// long) or the bend-line list of a flat (entries longer than 1e-8).
std::vector<BendEntry> CollectBendList(const GePlaneSurface& surface, bool single);

// The first surface of a result has nothing to hang from: its bend axis
// goes through the loop point farthest from the bend line, across it. False
// when every loop point lies on the line (the surface is then a flat).
bool FirstBendPlacement(const ENTITY_LIST& outer_loop, const BendEntry& bend, Attachment& placement);

// The bend feature of a developed bend with its outline from the loop, its
// axis from the placement and its bend lines. Any failed step raises the
// kernel error (the build rolls back); the outline edges belong to the
// bend object afterwards.
bend_feature* BuildBendFeature(smpart* part, const ENTITY_LIST& outer_loop, const Attachment& placement,
                               std::vector<BendEntry>& bends);

// One bend line per entry on the object, in order; a bend feature's lines
// point to its enabled bend information, a flat's to that of each entry's
// face. Raises the kernel error on a failed creation.
void CreateBendLines(flat_object* object, const std::vector<BendEntry>& bends, bendinfo* enabled_info);

// The face's bend information when the user enabled it; null otherwise.
bendinfo* enabled_bendinfo(const FACE* face);

// Raises the kernel error of a failed outcome inside an API block.
void raise_if_failed(const outcome& result);

}  // namespace unfold_workflow
