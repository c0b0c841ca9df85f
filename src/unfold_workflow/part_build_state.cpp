/*
 * Snapshots the Unfolder options into a plain value for one build; a stored tolerance of 0 comes
 * out as 1e-8, while 0.01 passes through unchanged.
 */
#include "unfold_workflow/part_build_state.h"

#include <algorithm>

#include "options/options_unfolder.h"
#include "unfold/faces/unfolder_settings.h"

namespace unfold_workflow {

AnalysisSettings AnalysisSettings::FromOptions()
{
    const COptionsUnfolder& options = unfolder_settings();
    AnalysisSettings settings;
    settings.connection = std::max(options.GetToleranceToConection(), 1e-8);
    settings.spline = std::max(options.GetSplineCurveTol(), 1e-8);
    settings.simplify_bend_ends = options.GetSimplifyBendEnds();
    return settings;
}

}  // namespace unfold_workflow
