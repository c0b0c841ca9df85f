#pragma once

// The Designer options' grid and snap pushed into the sketch planes of a
// model: grid on and both grid spacings, snap on and both snap spacings of
// every sketch plane of every part (spacings through their lower limits).

class smpart_manager;

// The number of planes set; 0 for no model.
int apply_grid_settings_to_sketch_planes(smpart_manager* root, bool grid, double grid_spacing, bool snap,
                                         double snap_spacing);
