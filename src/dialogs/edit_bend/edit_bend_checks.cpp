/*
 * Decides whether the texts typed as New data may be stored, and which field to blame when they
 * may not. check_new_data parses the K-factor and radius texts itself, then runs bend_size_passes
 * over each bend with the wanted values that bend already carries, not with the numbers just
 * parsed.
 */
#include "dialogs/edit_bend/edit_bend_checks.h"

#include <cmath>

#include "bend_edit/stored_bend_data.h"
#include "platform/services/number_text.h"

namespace dialogs {
namespace {

bool number_of(std::string text, double& value)
{
    return services::is_number_text(text) && services::parse_double(text, value);
}

}  // namespace

bool is_valid_positive(const std::string& text, double& value)
{
    double parsed = 0.0;
    if (!number_of(text, parsed) || parsed < 0.0 || !non_zero(parsed))
        return false;
    // The caller's value is written only on success, so a refused text leaves it as it was.
    value = parsed;
    return true;
}

bool bend_size_passes(const BendValues& bend)
{
    const double t = bend.thickness;
    if (!non_zero(t))
        return true;
    const double phi = bend.angle;
    const double r0 = bend.inner_radius;
    const double r1 = bend.wanted_radius;
    const double k0 = bend.k_factor;
    const double k1 = bend.wanted_k_factor;
    const double c = std::tan(phi / 2.0) * (r0 - r1);
    // With phi = pi/2 and r0 = 1, r1 = 2 gives c = -1 and d = 2 - 1.27 = 0.73, which passes; r1 =
    // 5 gives d = 5 - 5.09 = -0.09 and leaves the decision to s.
    const double d = r1 + 2.0 * c / phi;
    if (non_zero(d) && d > 0.0)
        return true;
    const double s = 4.0 * c / (k0 * phi) + k1 * t / k0 + 2.0 * r1 / k0 - 2.0 * r0 / k0;
    // An angle of 0 makes both d and s NaN, and isfinite turns that into a refusal.
    return std::isfinite(s) && non_zero(s) && s > 0.0;
}

std::optional<NewDataError> check_new_data(const NewDataTexts& texts, const std::vector<BendValues>& bends)
{
    std::optional<NewDataError> error;
    double value = 0.0;
    if (texts.thickness_enabled && !is_valid_positive(texts.thickness, value))
        error = NewDataError{ErrorField::thickness};
    // The K-factor is checked even after a thickness error and names itself.
    double k = 0.0;
    const bool k_is_number = number_of(texts.k_factor, k);
    if (!k_is_number)
        error = NewDataError{ErrorField::k_factor};
    if (error)
        return error;
    double r = 0.0;
    if (!number_of(texts.radius, r))
        return NewDataError{ErrorField::radius};
    // Both zero checks come before the sign checks, so k = -1 with r = 0 names the radius.
    if (!non_zero(k))
        return NewDataError{ErrorField::k_factor};
    if (!non_zero(r))
        return NewDataError{ErrorField::radius};
    if (k < 0.0)
        return NewDataError{ErrorField::k_factor};
    if (r < 0.0)
        return NewDataError{ErrorField::radius};
    for (const BendValues& bend : bends)
        if (!bend_size_passes(bend))
            return NewDataError{ErrorField::radius, true};
    return std::nullopt;
}

}  // namespace dialogs
