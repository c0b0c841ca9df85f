/*
 * Walks the active root's linked list of parts and sets one material on each. A root without parts
 * still answers true; false means that no root is active.
 */
#include "session/parts_material_of_active_model.h"

#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"

namespace session {

bool PartsMaterialOfActiveModel::give_every_part(const std::string& material)
{
    smpart_manager* root = get_active_smpart_manager();
    if (root == nullptr)
        return false;
    for (smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart())
        part->set_Material(material);
    return true;
}

}  // namespace session
