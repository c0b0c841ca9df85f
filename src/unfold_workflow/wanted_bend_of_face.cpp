/*
 * Reads a face's wanted bend values from its bend information, and counts any Enable value other
 * than 1 as off.
 */
#include "unfold_workflow/wanted_bend_of_face.h"

#include "model/objects/bend_info_attribs.h"
#include "platform/kernel/topology/face.h"

std::optional<WantedBend> wanted_bend_of_face(FACE* face)
{
    const bendinfo* info = find_bendinfo(face);
    if (info == nullptr || info->get_Enable() != 1)
        return std::nullopt;
    return WantedBend{info->get_WantedKFactor(), info->get_WantedRadius()};
}
