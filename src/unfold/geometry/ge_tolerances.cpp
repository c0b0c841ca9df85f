/*
 * Supplies the tolerances of the unfold geometry model, either from the snapshot of the innermost
 * open scope or from the profile and options. Opening a scope points a per-thread variable at the
 * scope's own copy of the values, and closing it puts the previous pointer back. The readers check
 * that pointer first and fall back to the profile when it is null.
 */
#include "unfold/geometry/ge_tolerances.h"

#include <cmath>
#include <string>

#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/services/c_locale.h"
#include "platform/services/settings_profile.h"

namespace {

constexpr const char* section = "OptionsUnfolder";
// Handed to the profile as the fallback text, so getting it back means no entry exists. An entry
// holding this very text is treated as absent too.
constexpr const char* never_stored = "-99";

thread_local const GeTolerances* active_scope = nullptr;

// A fuzz value: the built-in default is stored on the first read, an empty
// text gives the default without storing, and a stored value must pass its
// own test.
double read_fuzz(const char* name, double fallback, bool (*acceptable)(double))
{
    auto& profile = services::SettingsProfile::current();
    const std::string text = profile.get_string(section, name, never_stored);
    if (text == never_stored) {
        profile.set_double(section, name, fallback);
        return fallback;
    }
    if (text.empty())
        return fallback;
    const double value = services::c_atof(text);
    return acceptable(value) ? value : fallback;
}

}  // namespace

GeTolerances GeTolerances::Read()
{
    GeTolerances t;
    // A stored 1e-9 fails this test, so 0.006 is used while the profile keeps its entry; the span
    // tolerance below would accept the same number.
    t.fuzz = read_fuzz("g_dblFuzz", 0.006, [](double v) { return std::fabs(v) >= 1e-8 && v > 0.0; });
    t.spline_span_fuzz = read_fuzz("g_dblFuzzForSplineCurveSpan", 1e-8, [](double v) { return v > 0.0; });
    auto& profile = services::SettingsProfile::current();
    t.save_original_spline_points = profile.get_int(section, "m_blnUnfoldSaveOrinalSplineCurvePoints", 1) != 0;
    // Without general options the three Unfolder values keep their defaults from the struct.
    if (COptionsHolder::HasGeneral()) {
        const COptionsUnfolder& u = COptionsHolder::GetUnfolder();
        t.spline_arc_tolerance = u.GetSplineArcTolerance();
        t.check_sweep_to_spline_curve = u.m_blnCheckSweepToSplineCurve;
        t.check_is_spline_curve_a_line = u.m_blnCheckIsSplineCurveALine;
    }
    return t;
}

GeToleranceScope::GeToleranceScope() : GeToleranceScope(GeTolerances::Read()) {}

// The active pointer refers to this object's own member, so scopes must close in reverse order of
// opening, on the thread that opened them.
GeToleranceScope::GeToleranceScope(const GeTolerances& values) : values_(values), previous_(active_scope)
{
    active_scope = &values_;
}

GeToleranceScope::~GeToleranceScope() { active_scope = previous_; }

GeTolerances current_ge_tolerances() { return active_scope != nullptr ? *active_scope : GeTolerances::Read(); }

const COptionsUnfolder& ge_unfolder_options()
{
    if (COptionsHolder::HasGeneral())
        return COptionsHolder::GetUnfolder();
    static const COptionsUnfolder defaults;
    return defaults;
}

double get_fuzz()
{
    if (active_scope != nullptr)
        return active_scope->fuzz;
    // Default and test must match those in Read(), or the value would differ inside and outside a
    // scope.
    return read_fuzz("g_dblFuzz", 0.006, [](double v) { return std::fabs(v) >= 1e-8 && v > 0.0; });
}

double get_fuzz_for_spline_curve_span()
{
    if (active_scope != nullptr)
        return active_scope->spline_span_fuzz;
    return read_fuzz("g_dblFuzzForSplineCurveSpan", 1e-8, [](double v) { return v > 0.0; });
}
