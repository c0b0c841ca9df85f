#pragma once

// The values a fillet or chamfer preview last showed become the Designer's
// start values for the next one. Each value is written (to the settings at
// once) only when it differs from the stored one, so that a preview redrawn
// without change writes nothing. Without an options sheet nothing is
// written.

void remember_fillet_radius(double radius);
void remember_chamfer_values(double distance1, double distance2, double angle_degrees, int mode);
