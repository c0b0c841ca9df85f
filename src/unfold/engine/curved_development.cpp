#include "unfold/engine/curved_development.h"

#include "compensation/compensation_table.h"
#include "model/neighbours/compensation_neighbour.h"

namespace {

// The run's compensation table as the developers ask for K-factors.
class TableCompensation : public CompensationNeighbour {
public:
    explicit TableCompensation(const compensation::CompensationTable& table) : table_(table) {}

    bool k_factor(double thickness, double radius, double angle, const std::string& material, double& k) override
    {
        k = table_.GetKFactor(thickness, radius, angle, material);
        return true;
    }

private:
    const compensation::CompensationTable& table_;
};

}  // namespace

CurvedDevelopment develop_conical_surface(const ConicalDevelopmentInput& input)
{
    CurvedDevelopment result;
    if (input.surface == nullptr)
        return result;
    std::unique_ptr<TableCompensation> k_factors;
    if (input.compensation != nullptr)
        k_factors = std::make_unique<TableCompensation>(*input.compensation);
    bool full_turn = false;
    double sweep = 0.0;
    result.flat =
        input.surface->Unfold(input.points, result.developed_points, input.reference_line, result.reference_line,
                              result.developed_direction, k_factors.get(), input.thickness, input.measure_side,
                              input.reference_point, false, full_turn, sweep, &result.error);
    return result;
}
