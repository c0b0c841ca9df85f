#include "unfold/engine/curved_development.h"

#include <cmath>

bool is_developable_conical_surface(const GeConicalSurface& surface)
{
    return surface.IsCylinder() && std::fabs(surface.GetRadiusRatio() - 1.0) < 1e-8;
}

CurvedDevelopment develop_conical_surface(const ConicalDevelopmentInput& input)
{
    CurvedDevelopment result;
    (void)input;
    result.error = "Error: The development of circular cylinders is not available.";
    return result;
}
