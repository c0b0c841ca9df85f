/*
 * Walks the root's parts in order, giving the current material to those without one and stopping
 * at the first material the table lacks.
 */
#include "shell/document/materials_check.h"

#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"

MaterialsCheck check_part_materials(smpart_manager* root, const std::function<bool(const std::string&)>& in_table,
                                    const std::string& current)
{
    MaterialsCheck check;
    if (root == nullptr)
        return check;
    for (smpart* part = root->get_FirstSMPart(); part != nullptr; part = part->get_NextSMPart()) {
        const std::string material = part->get_MaterialName();
        if (material.empty()) {
            // With no current material either, the part stays without one and does not count as
            // changed.
            if (!current.empty()) {
                part->set_Material(current);
                check.changed = true;
            }
            continue;
        }
        if (!in_table(material)) {
            // Parts after this one are not visited. Both results can be set at once, when an
            // earlier part was given the current material.
            check.missing = material;
            break;
        }
    }
    return check;
}
