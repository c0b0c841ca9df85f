// Writes the flat and bent bodies of the part the unfold service builds from
// staircases of 10, 40 and 160 bends as SAT files, one pair per staircase,
// and the whole model holding the part built with "Create parametric part"
// on (its sketches, flange bends and punches) as one more file per
// staircase, into the folder given on the command line; the numbers of
// bends may follow it (10, 40 and 160 when none are given). Two builds of the
// system are compared by running this with each and diffing the files
// (their header lines carry the date, the rest must match): a speed change
// to the pick, the run or the build must not change a single saved number.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/part/smpart.h"
#include "options/options_unfolder.h"
#include "platform/kernel/sat/sat_file.h"
#include "staircase_world.h"
#include "unfold_workflow/unfold_service.h"

namespace {

bool write_staircase(const std::string& folder, int bends, bool parametric)
{
    const Staircase staircase(bends);
    if (staircase.part.body == nullptr)
        return false;
    COptionsHolder::GetUnfolder().m_blnCreateParametricPart = parametric ? 1 : 0;
    smpart_manager* root = StaircaseWorld::open_root();
    unfold_workflow::UnfoldService service;
    const unfold_workflow::FaceAnalysis analysis = service.PickFace(staircase.first_leg);
    const unfold_workflow::UnfoldBuildResult built = service.Unfold();
    bool written = analysis.analysed && built.part != nullptr;
    const std::string stem = folder + "/staircase_" + std::to_string(bends);
    if (written && parametric) {
        ENTITY_LIST model;
        model.add(root);
        written = built.notice.empty() && api_save_entity_list(stem + "_parametric.sat", model).ok();
    } else if (written) {
        written = api_save_entity_list(stem + "_flat.sat", built.part->get_Bodies2D()).ok() &&
                  api_save_entity_list(stem + "_bent.sat", built.part->get_Bodies3D()).ok();
    }
    StaircaseWorld::close_root();
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder> [bends...]\n", argv[0]);
        return 2;
    }
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10, 40, 160};
    const StaircaseWorld world;
    int failures = 0;
    for (const int bends : sizes) {
        for (const bool parametric : {false, true}) {
            if (!write_staircase(argv[1], bends, parametric)) {
                std::fprintf(stderr, "staircase of %d bends%s: no part\n", bends,
                             parametric ? " (parametric)" : "");
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
