#pragma once
// The common extent, face area and thickness of the flat parts of a list,
// for the exports' part records. Each part's flat bodies are united into one
// body by the part model (smpart::unite_Bodies) and measured.

#include <vector>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"

class BODY;

// One part's united flat body (null when the part yields none) with the
// part's sheet thickness.
struct PartBody {
    double thickness = 0.0;
    BODY* body = nullptr;
};

// For each part of the list (other entities are passed over): thickness
// becomes its sheet thickness, its united body (bend-waist switch and
// reduction handed to every feature) is measured and added to the result
// (the caller's), measured as by measure_part_bodies below.
ENTITY_LIST compute_parts_box_area(const ENTITY_LIST& entities, SPAposition& low, SPAposition& high, double& area,
                                   double& thickness, bool bend_waist, double reduction);

// The measures of bodies already united, in order: thickness becomes each
// one's thickness, null bodies are passed over, the others are returned
// (ownership passes with them). The first body's box sets low and high;
// later boxes widen them in X and Y only. area sums the areas of each
// body's first face. Area and thickness start at 0.
ENTITY_LIST measure_part_bodies(const std::vector<PartBody>& parts, SPAposition& low, SPAposition& high, double& area,
                                double& thickness);
