#include "platform/kernel/modeling/tools_apart.h"

#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <TopoDS_Shape.hxx>

#include <algorithm>

namespace {

// A little more than the engine's own tolerances, as for the boxes of the
// touched-faces check.
constexpr double apart_box_gap = 1e-4;

struct span {
    double low[3];
    double high[3];
};

bool overlap(const span& a, const span& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (a.high[axis] < b.low[axis] || b.high[axis] < a.low[axis])
            return false;
    return true;
}

}  // namespace

bool shapes_lie_apart(const std::vector<const TopoDS_Shape*>& shapes)
{
    std::vector<span> spans;
    spans.reserve(shapes.size());
    for (const TopoDS_Shape* shape : shapes) {
        Bnd_Box box;
        BRepBndLib::Add(*shape, box, false);
        if (box.IsVoid() || box.IsOpen())
            return false;
        box.Enlarge(apart_box_gap);
        span s{};
        box.Get(s.low[0], s.low[1], s.low[2], s.high[0], s.high[1], s.high[2]);
        spans.push_back(s);
    }
    // Swept along x: only spans whose x ranges overlap are compared.
    std::sort(spans.begin(), spans.end(), [](const span& a, const span& b) { return a.low[0] < b.low[0]; });
    for (std::size_t i = 0; i < spans.size(); ++i)
        for (std::size_t j = i + 1; j < spans.size() && spans[j].low[0] <= spans[i].high[0]; ++j)
            if (overlap(spans[i], spans[j]))
                return false;
    return true;
}
