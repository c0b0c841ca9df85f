/*
 * Walks the part's feature chain once, asks the feature-kinds neighbour for the bend lines of each
 * reference feature and appends them to the caller's vector.
 */
#include "model/design/reference_bend_lines.h"

#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"

bool collect_reference_bend_lines(const smpart& part, std::vector<bend_line*>& lines, std::string& why)
{
    FeatureKindsNeighbour& kinds = feature_kinds_neighbour();
    for (feature* f = part.get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (!kinds.is_reference_feature(f))
            continue;
        ENTITY_LIST found;
        if (!kinds.get_ReferenceBendLines(f, found)) {
            // Lines of earlier reference features are already in the vector here, so after a false
            // result it may be partly filled.
            why = "the bend lines of the reference feature \"" + f->get_FeatureName() + "\" are not available";
            return false;
        }
        for (ENTITY* e : found)
            if (is_bend_line(e))
                lines.push_back(static_cast<bend_line*>(e));
    }
    return true;
}
