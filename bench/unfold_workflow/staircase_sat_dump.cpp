// Writes the flat and bent bodies of the part the unfold service builds from
// staircases of 10, 40 and 160 bends as SAT files, one pair per staircase,
// into the folder given on the command line. Two builds of the system are
// compared by running this with each and diffing the files (their header
// lines carry the date, the rest must match): a speed change to the pick,
// the run or the build must not change a single saved number.

#include <cstdio>
#include <string>

#include "model/framework/active_model_root.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "sheet_metal_parts.h"
#include "unfold_workflow/unfold_service.h"

namespace {

smpart_manager* current_root = nullptr;

bool write_staircase(const std::string& folder, int bends)
{
    const SheetPart part = make_sheet_part(staircase_shape(bends));
    if (part.body == nullptr)
        return false;
    smpart_manager* root = nullptr;
    (void)api_qvl_create_smpart_manager(&root);
    current_root = root;
    unfold_workflow::UnfoldService service;
    const unfold_workflow::FaceAnalysis analysis = service.PickFace(face_at(part.body, part.left_skin_probes.front()));
    const unfold_workflow::UnfoldBuildResult built = service.Unfold();
    bool written = analysis.analysed && built.part != nullptr;
    if (written) {
        const std::string stem = folder + "/staircase_" + std::to_string(bends);
        written = api_save_entity_list(stem + "_flat.sat", built.part->get_Bodies2D()).ok() &&
                  api_save_entity_list(stem + "_bent.sat", built.part->get_Bodies3D()).ok();
    }
    current_root = nullptr;
    api_delent(part.body);
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    COptionsHolder::Create();
    COptionsHolder::LoadAll(true);
    COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
    COptionsHolder::GetCompensation().m_intConstantKFactor = 100;
    static ActiveModelRootFunction active_root_lookup([]() -> entity_qvl* { return current_root; });
    NeighbourSlot<ActiveModelRoot>::install(&active_root_lookup);
    int failures = 0;
    for (const int bends : {10, 40, 160}) {
        if (!write_staircase(argv[1], bends)) {
            std::fprintf(stderr, "staircase of %d bends: no part\n", bends);
            ++failures;
        }
    }
    NeighbourSlot<ActiveModelRoot>::install(nullptr);
    COptionsHolder::Destroy();
    return failures == 0 ? 0 : 1;
}
