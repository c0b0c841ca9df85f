#pragma once
// Highlights the tools and feature menus put on whole parts and features:
// the shared highlight of the views (view_highlight.h) on a part's bodies, the
// test whether an entity shows it, and the fixed tint of chosen features.

#include <vector>

class ENTITY;
class feature;
class smpart;

namespace shell {

// The shared highlight on (or off) the 2D bodies of the part's flats, then
// on its 3D bodies. Nothing for a null part.
void highlight_part(smpart* part, bool on);

// Whether the entity's top display object draws the shared highlight now:
// false without display object, and false when another material lies on
// top even though the highlight lies further down.
bool is_highlighted(ENTITY* entity);

// The pale green of chosen features: a new material, not shared and never
// taken off here, pushed onto the 3D body of each of the features' objects;
// it goes with the display objects when they are rebuilt.
void tint_feature_bodies(std::vector<feature*> features);

// The tint's colour, (200, 255, 225) of 255.
inline constexpr double feature_tint_red = 200.0 / 255.0;
inline constexpr double feature_tint_green = 1.0;
inline constexpr double feature_tint_blue = 225.0 / 255.0;

}  // namespace shell
