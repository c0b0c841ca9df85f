#include "unfold_workflow/unfold_service.h"

namespace unfold_workflow {

namespace {
const char* const not_available = "Unfolding is not available yet.";
}

struct UnfoldService::State {
    FaceAnalysis analysis;
    std::vector<FACE*> built_faces;
    std::string part_name;
    double thickness = 0.0;
};

UnfoldService::UnfoldService() : state_(std::make_unique<State>()) {}
UnfoldService::~UnfoldService() = default;

void UnfoldService::SetModelRoot(smpart_manager*) {}
void UnfoldService::SetDocumentTitle(const std::string&) {}

FaceAnalysis UnfoldService::PickFace(FACE*, const UnfoldProgressCallback&)
{
    state_->analysis = FaceAnalysis();
    state_->analysis.message = not_available;
    return state_->analysis;
}

const FaceAnalysis& UnfoldService::GetAnalysis() const { return state_->analysis; }
void UnfoldService::Reset() { state_->analysis = FaceAnalysis(); }
double UnfoldService::GetThickness() const { return state_->thickness; }
void UnfoldService::SetThickness(double thickness) { state_->thickness = thickness; }
int UnfoldService::GetReferenceEdgeCount() const { return 0; }
int UnfoldService::GetReferenceEdgeIndex() const { return -1; }
bool UnfoldService::ChooseReferenceEdge(int) { return false; }
bool UnfoldService::GetReferenceEdge(SPAposition&, SPAposition&) const { return false; }
int UnfoldService::GetDirection() const { return 0; }
void UnfoldService::FlipDirection() {}
bool UnfoldService::GetDirectionArrow(SPAposition&, SPAvector&) const { return false; }
void UnfoldService::SetPartName(const std::string& name) { state_->part_name = name; }
std::string UnfoldService::GetPartName() const { return state_->part_name; }
std::string UnfoldService::ValidatePartName() const { return {}; }
std::string UnfoldService::MakeDefaultPartName() { return {}; }

UnfoldRunResult UnfoldService::Run(const UnfoldProgressCallback&)
{
    UnfoldRunResult result;
    result.error = not_available;
    return result;
}

UnfoldBuildResult UnfoldService::Build(const UnfoldProgressCallback&)
{
    UnfoldBuildResult result;
    result.error = not_available;
    return result;
}

UnfoldBuildResult UnfoldService::Unfold(const UnfoldProgressCallback& progress)
{
    const UnfoldRunResult run = Run(progress);
    if (!run.ok) {
        UnfoldBuildResult result;
        result.cancelled = run.cancelled;
        result.error = run.error;
        return result;
    }
    return Build(progress);
}

const std::vector<FACE*>& UnfoldService::GetBuiltFaces() const { return state_->built_faces; }
double UnfoldService::GetLastRunSeconds() const { return 0.0; }
double UnfoldService::GetLastBuildSeconds() const { return 0.0; }

int GetFaceKind(const FACE*) { return face_kind_none; }
std::string GetFaceKindName(int) { return {}; }

}  // namespace unfold_workflow
