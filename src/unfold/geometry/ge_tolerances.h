#pragma once
// The tolerances of the unfold geometry model. The coincidence tolerance
// "g_dblFuzz" and the knot-span tolerance "g_dblFuzzForSplineCurveSpan" live
// in the profile section "OptionsUnfolder"; the spline tolerances come from
// the Unfolder options. An unfold run reads them all once by opening a
// GeToleranceScope; inside it every reader answers from that snapshot, so no
// inner loop touches the profile. Outside a scope each call reads anew.

struct GeTolerances {
    double fuzz = 0.006;
    double spline_span_fuzz = 1e-8;
    double spline_arc_tolerance = 0.05;
    bool check_sweep_to_spline_curve = true;
    bool check_is_spline_curve_a_line = true;
    bool save_original_spline_points = true;

    // Reads every value now (profile and Unfolder options).
    static GeTolerances Read();
};

// The snapshot of one unfold run on this thread; scopes nest.
class GeToleranceScope {
public:
    GeToleranceScope();
    explicit GeToleranceScope(const GeTolerances& values);
    ~GeToleranceScope();
    GeToleranceScope(const GeToleranceScope&) = delete;
    GeToleranceScope& operator=(const GeToleranceScope&) = delete;

    const GeTolerances& values() const { return values_; }

private:
    GeTolerances values_;
    const GeTolerances* previous_;
};

// The tolerances in force: the innermost scope's, or freshly read ones.
GeTolerances current_ge_tolerances();

// The Unfolder options in force: the holder's page while the options exist,
// the built-in defaults otherwise (headless tools and tests).
class COptionsUnfolder;
const COptionsUnfolder& ge_unfolder_options();

double get_fuzz();
double get_fuzz_for_spline_curve_span();
