/*
 * Hands a corner feature, or null in its place, to the panel with the given number; nothing is
 * kept here between calls.
 */
#include "features/corner_panel_road.h"

#include "features/feature_dimension_rows.h"
#include "model/neighbours/panels_neighbour.h"

namespace corner_panel_road {

bool show(ENTITY* corner_feature, int panel) { return panels_neighbour().show_feature_panel(panel, corner_feature); }

void hold(ENTITY* corner_feature, int panel) { panels_neighbour().set_panel_feature(panel, corner_feature); }

void leave(ENTITY* corner_feature, int panel, FeatureDimensionRows& rows)
{
    panels_neighbour().set_panel_feature(panel, nullptr);
    // Set before publish, so that the rows go out as hidden.
    rows.set_shown(false);
    (void)rows.publish(corner_feature);
}

}  // namespace corner_panel_road
