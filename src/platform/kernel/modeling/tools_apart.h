#pragma once

#include <vector>

class TopoDS_Shape;

// Whether no two of the shapes can meet: their boxes, widened by their
// tolerances and a little more, are pairwise apart. Shapes so placed can be
// checked for self-intersection together, as one compound, with the verdict
// each would get alone: the check finds nothing between shapes whose boxes
// do not meet. Checking each tool of a batch on its own costs the engine's
// whole set-up per tool, and a batch may hold a thousand holes.
bool shapes_lie_apart(const std::vector<const TopoDS_Shape*>& shapes);
