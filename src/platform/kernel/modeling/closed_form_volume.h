#pragma once

#include <optional>

class TopoDS_Shape;

// The volume that a shape's closed shells enclose, as the engine's
// BRepGProp::VolumeProperties(shape, props, true) measures it (shells that
// do not close are left out, each face counts as often as the shape holds
// it), but in closed form instead of by integrating over every face.
//
// A boolean's result is checked for enclosing volume after every
// operation, and on a plate with hundreds of round holes the engine's
// integration cost a third of the cut itself. The closed form covers what
// such parts are made of: planar faces bounded by lines, circles and
// ellipses, and cylinders whose boundaries are straight in the cylinder's
// parameters (circles across the axis, lines along it, helices). For any
// other face, or a face held inside or outside a solid, it answers no
// value and the caller integrates with the engine.
std::optional<double> closed_form_volume(const TopoDS_Shape& shape);
