// Finding the seam of a closed cone or cylinder face: the first two
// overlapping boundary lines (as they came from the model); the face is then
// cut open along the line through them (ge_seam_cut).

#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_seam_cut.h"

bool GeConicalSurface::ResolveSeam()
{
    const GeLine* seam[2] = {nullptr, nullptr};
    GeLine seam_line[2];
    if (!ge_find_seam_lines(*this, true, seam, seam_line))
        return true;

    const GePoint4 s = seam_line[0].GetStart();
    const GeVector3 direction = IsCylinder() ? GetAxis() : seam_line[0].GetEnd().Subtract(s).Normalized();
    GeSeam cut;
    cut.first = seam[0];
    cut.second = seam[1];
    cut.drop_lines = seam_line[0].HasSameEndPoints(&seam_line[1], 1e-5);
    cut.on_seam = [s, direction](const GePoint4& p) {
        double d = 0.0;
        return p.DistanceToLine(direction, s, d) && d < 1e-5;
    };
    cut.far_reference = s.AddVector(direction.Scaled(-1e9));
    auto loops = ge_cut_at_seam(*this, cut);
    DeleteLoops();
    for (auto& loop : loops)
        AppendLoopAsIs(std::move(loop));
    return true;
}
