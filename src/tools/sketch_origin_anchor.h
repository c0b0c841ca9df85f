#pragma once
// The origin a sketch appended at a flange is measured from: a point of a
// construction line on the sketch's plane (its end, middle or start, as
// the "Sketch origin" setting says), taken as the snap point the plane has
// there and copied into the sketch, so that the sketch's vertex dimensions
// follow that point when the model changes (a longer edge moves the middle
// with it).

class construction_entity;
class sketch_feature;
class sketch_plane;

namespace sketch_origin {

// The settings' choices: the line's end point, its mid point, its start point.
enum Choice : int { line_end = 0, line_middle = 1, line_start = 2 };

// Makes the snap point at the chosen point of `source` the sketch's origin
// snap point; true when it did. Any other choice, a source without that
// point, or no snap point there leaves the sketch without an origin snap
// point. Runs inside the caller's kernel transaction; the plane's snap
// points are cleared again afterwards.
bool anchor(sketch_plane& plane, sketch_feature& sketch, const construction_entity& source, int choice);

}  // namespace sketch_origin
