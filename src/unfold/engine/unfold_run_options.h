#pragma once
// The Unfolder and Compensation option values an unfold run reads, taken
// from the options holder at the point of use so a change on the options
// pages counts from the next call. Without a holder (batch tools, tests that
// set none up) the options' own defaults stand in.

struct UnfoldRunOptions {
    double connection_tolerance = 0.001;        // "m_dblToleranceToConection"
    double connection_angle_tolerance = 0.001;  // "m_dblToleranceToConectionNormaler", radians
    double straightness_tolerance = 0.05;       // "m_dblSplineCurveTol"
    int compensation_method = 1;                // "m_intCompensationMethod"

    static UnfoldRunOptions Read();
};
