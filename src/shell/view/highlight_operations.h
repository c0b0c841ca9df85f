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

// The pale green of chosen features: a material pushed onto the 3D body of
// each of the features' objects. A body tinted already keeps one tint, not
// two. The features stay tinted until untinted: a rebuild of their part's
// display objects tints them again (tint_feature_bodies_again).
void tint_feature_bodies(std::vector<feature*> features);
// Takes the tint off the features' bodies again; a body without it stays
// as it is.
void untint_feature_bodies(std::vector<feature*> features);
// The part's tinted features tinted again, on display objects rebuilt.
void tint_feature_bodies_again(smpart* part);

// The tint's colour, (200, 255, 225) of 255.
inline constexpr double feature_tint_red = 200.0 / 255.0;
inline constexpr double feature_tint_green = 1.0;
inline constexpr double feature_tint_blue = 225.0 / 255.0;

}  // namespace shell
