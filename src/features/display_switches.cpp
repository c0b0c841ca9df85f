/*
 * Sets the display-object flag on the root's own feature chain and on that of each part reached
 * from it, then redraws the view; without an active manager it changes nothing and returns false.
 */
#include "features/display_switches.h"

#include "model/design/feature.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"

namespace {

void switch_feature_chain(feature* first, bool show)
{
    for (feature* f = first; f != nullptr; f = f->get_NextFeature())
        f->set_ShowDisplayObjects(show);
}

}  // namespace

bool set_all_display_objects(bool show)
{
    smpart_manager* root = get_active_smpart_manager();
    if (root == nullptr)
        return false;
    switch_feature_chain(root->get_FirstFeature(), show);
    for (smpart* part = root->get_SMPart(); part != nullptr; part = part->get_PreviousSMPart())
        switch_feature_chain(part->get_FirstFeature(), show);
    // One redraw after the last chain, so the view shows all flags together.
    shell_neighbour().redraw_active_view();
    return true;
}
