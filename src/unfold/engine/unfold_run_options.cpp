/*
 * Takes a fresh snapshot of four option values on each call and caches nothing; HasGeneral is
 * asked first, so the getters are reached only when a holder is set up.
 */
#include "unfold/engine/unfold_run_options.h"

#include "options/options_holder.h"

UnfoldRunOptions UnfoldRunOptions::Read()
{
    UnfoldRunOptions values;
    if (!COptionsHolder::HasGeneral())
        return values;
    const COptionsUnfolder& unfolder = COptionsHolder::GetUnfolder();
    values.connection_tolerance = unfolder.GetToleranceToConection();
    values.connection_angle_tolerance = unfolder.GetToleranceToConectionNormaler();
    values.straightness_tolerance = unfolder.GetSplineCurveTol();
    values.compensation_method = COptionsHolder::GetCompensation().m_intCompensationMethod;
    return values;
}
