#include "unfold/engine/thickness_survey_memo.h"

#include "options/options_holder.h"
#include "unfold/geometry/ge_database.h"

// The surface tests of the survey read these options at each call: a
// change to any of them calls for a new survey.
ThicknessSurveyMemo::Tolerances ThicknessSurveyMemo::CurrentTolerances()
{
    if (!COptionsHolder::HasGeneral())
        return {-1.0, -1.0, -1.0, -1.0, -1.0, -1.0};  // the built-in defaults, which cannot change
    const COptionsUnfolder& u = COptionsHolder::GetUnfolder();
    return {u.m_dblStructureAnalyzePlaneSurfaceNormalTol,
            u.m_dblStructureAnalyzeConicalSurfaceAxisDirectionTol,
            u.m_dblStructureAnalyzeConicalSurfaceTaperDirectionTol,
            u.m_dblStructureAnalyzeConicalSurfaceMinorTol,
            u.m_dblStructureAnalyzeConicalSurfaceCenterTol,
            u.m_dblStructureAnalyzeConicalSurfaceThicknessTol};
}

const ThicknessSurveyMemo::Answer* ThicknessSurveyMemo::Find(const GeDatabase& db) const
{
    if (!answer_ || edition_ != db.GetEdition() || tolerances_ != CurrentTolerances())
        return nullptr;
    return &*answer_;
}

void ThicknessSurveyMemo::Remember(const GeDatabase& db, Answer answer)
{
    edition_ = db.GetEdition();
    tolerances_ = CurrentTolerances();
    answer_ = std::move(answer);
}
