#pragma once
// The common extent, face area and thickness of the flat parts of a list,
// for the exports' part records. A part's flat bodies are united into one
// body by the part model; that operation is reached through the seam below,
// installed by the layer that builds it. Until then the measure reports
// "not available" instead of an empty extent that looks like a result.

#include <functional>

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"

class BODY;
class smpart;

// One new body uniting the part's output bodies (bend-waist switch and
// reduction handed to every feature), owned by the caller; null when the
// part yields none.
using PartBodyUniter = std::function<BODY*(smpart* part, bool bend_waist, double reduction)>;

// Installs the uniter (an empty function removes it).
void install_part_body_uniter(PartBodyUniter uniter);

// For each part of the list (other entities are passed over): thickness
// becomes its sheet thickness, its united body is measured and added to the
// result (the caller's). The first body's box sets low and high; later
// boxes widen them in X and Y only. area sums the areas of each body's
// first face. Area and thickness start at 0. status, when given, is
// KERN_NOT_AVAILABLE when parts were met but no uniter is installed.
ENTITY_LIST compute_parts_box_area(const ENTITY_LIST& entities, SPAposition& low, SPAposition& high, double& area,
                                   double& thickness, bool bend_waist, double reduction, outcome* status = nullptr);
