/*
 * Computes a K-factor from thickness, inner radius and angle by a selectable method, one of which
 * looks it up in a table read from a file. LoadFromOptions sets the method and constant and reads
 * the file only when the method needs it; it must come before a lookup, because without a table
 * the file method answers 1.0. k_factor_from_options wraps both steps and refuses in cases where
 * the class alone would quietly give a default. Its table is local to the call unless an
 * OptionsTableScope is alive, in which case the one behind open_options_table is shared. That
 * pointer is not synchronised, so scopes and lookups belong on one thread.
 */
#include "compensation/compensation_table.h"

#include <cmath>
#include <memory>

#include "compensation/k_factor_file.h"
#include "compensation/materials_holder.h"
#include "options/options_holder.h"
#include "platform/services/program_files.h"

namespace compensation {

bool CompensationTable::ReadFromFile(const std::string& file_name, FileError* error)
{
    if (file_name.empty())
        return refuse(error, 0, "no K-factor file is named");
    const auto bytes = services::read_data_file(file_name);
    if (!bytes)
        return refuse(error, 0, "cannot read " + file_name);
    // Parsing goes into a local grid, so no refusal up to here has touched grid_.
    auto grid = read_k_factor_table(*bytes, error);
    if (!grid)
        return false;
    grid_ = std::move(*grid);
    return true;
}

bool CompensationTable::WriteToFile(const std::string& file_name, FileError* error) const
{
    if (file_name.empty())
        return refuse(error, 0, "no K-factor file is named");
    if (!grid_)
        return refuse(error, 0, "no K-factor table is loaded");
    // The old file supplies the comments and trailer, so this method cannot create a new file.
    const auto old_bytes = services::read_data_file(file_name);
    if (!old_bytes)
        return refuse(error, 0, "cannot read " + file_name);
    const auto new_bytes = rewrite_k_factor_table(*old_bytes, *grid_, error);
    if (!new_bytes)
        return false;
    std::string write_error;
    if (!services::write_data_file(file_name, *new_bytes, &write_error))
        return refuse(error, 0, write_error);
    return true;
}

double CompensationTable::Interpolate(double thickness, double inner_radius, double angle) const
{
    // Written as a negated "greater than" so that a not-a-number thickness also ends here.
    if (!grid_ || !(thickness > 1e-8))
        return 1.0;
    // The grid wants r/t and degrees, the angle comes in radians: t = 2, r = 3 and 1.5708 look up
    // ratio 1.5 at 90 degrees.
    return grid_->interpolate(inner_radius / thickness, angle * 57.29577951308232);
}

bool CompensationTable::LoadFromOptions(FileError* error)
{
    if (!COptionsHolder::HasGeneral())
        return true;
    const COptionsCompensation& options = COptionsHolder::GetCompensation();
    // Method and constant are taken before the file is read, so they stay changed even when the
    // read fails.
    method_ = options.m_intCompensationMethod;
    constant_percent_ = options.m_intConstantKFactor;
    if (method_ != compensation_k_factor_file)
        return true;
    return ReadFromFile(options.GetKFactorFileName(), error);
}

double CompensationTable::GetKFactor(double t, double r, double angle, const std::string& /*material_name*/) const
{
    // A negative radius or a not-a-number argument must not reach a flat length.
    const double k = MethodKFactor(t, r, angle);
    return std::isfinite(k) ? k : 1.0;
}

double CompensationTable::MethodKFactor(double t, double r, double angle) const
{
    switch (method_) {
    case compensation_k_factor_file:
        return Interpolate(t, r, angle);
    case compensation_din_6935:
        return options::din_6935_k_factor(t, r);
    case compensation_constant:
        // The constant is a whole percentage: 75 gives 0.75.
        return constant_percent_ * 0.01;
    case compensation_projected_outside:
        return options::projected_outside_k_factor(t, r, angle);
    case compensation_projected_inside:
        return options::projected_inside_k_factor(t, r, angle);
    case compensation_according_to_material:
        return options::material_k_factor(t, r, current_material_coefficients().KC);
    default:
        return 1.0;
    }
}

bool CompensationTable::SetGrid(KFactorGrid grid)
{
    // Only the sizes are checked here. The caller must supply angles and ratios that never fall,
    // because the lookup searches them as sorted lists.
    if (!grid.is_complete())
        return false;
    grid_ = std::move(grid);
    return true;
}

namespace {

// The table of the Compensation options as read once for an open scope.
struct OptionsTable {
    // Set after the first attempt, successful or not, so a file that failed is not read again for
    // each bend and later calls repeat the same error.
    bool read = false;
    bool usable = false;
    CompensationTable table;
    FileError error;
};

std::unique_ptr<OptionsTable> open_options_table;

}  // namespace

// The pointer is tested before the body fills it, so an inner scope finds it set and creates
// nothing.
OptionsTableScope::OptionsTableScope() : outermost_(open_options_table == nullptr)
{
    if (outermost_)
        open_options_table = std::make_unique<OptionsTable>();
}

OptionsTableScope::~OptionsTableScope()
{
    if (outermost_)
        open_options_table.reset();
}

bool k_factor_from_options(double thickness, double inner_radius, double angle, const std::string& material_name,
                           double& k, std::string* why_not)
{
    auto refused = [why_not](std::string why) {
        if (why_not != nullptr)
            *why_not = std::move(why);
        return false;
    };
    // Without options the table would keep its own first method, a K-factor
    // nobody chose.
    if (!COptionsHolder::HasGeneral())
        return refused("no Compensation options are loaded");
    // Without a scope this fresh table is used, and the options are read anew at each call.
    OptionsTable own;
    OptionsTable& in_use = open_options_table != nullptr ? *open_options_table : own;
    if (!in_use.read) {
        in_use.usable = in_use.table.LoadFromOptions(&in_use.error);
        in_use.read = true;
    }
    const CompensationTable& table = in_use.table;
    if (!in_use.usable)
        return refused("the K-factor file of the Compensation options cannot be used: " + in_use.error.describe());
    // Mild Steel stands in for a missing current material elsewhere; a bend
    // must not take it unasked.
    if (table.Method() == compensation_according_to_material && CMaterialsHolder::Instance() == nullptr)
        return refused("the Compensation options take the current material's K-factor and no material is loaded");
    const double found = table.GetKFactor(thickness, inner_radius, angle, material_name);
    if (!std::isfinite(found))
        return refused("the Compensation options give no finite K-factor");
    k = found;
    return true;
}

}  // namespace compensation
