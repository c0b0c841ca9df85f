/*
 * Walks a part's features in order and, from the third on, counts the unsuppressed flat objects
 * that have an operation and how many of them are flagged as aligned. It only reads those flags,
 * so the part must be regenerated first. fold_notice turns the two counts and the regeneration's
 * messages into one text.
 */
#include "unfold_workflow/fold_check.h"

#include "model/design/feature.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"

namespace unfold_workflow {

FoldCheck check_folded_plates(const smpart& part)
{
    FoldCheck check;
    int index = 0;
    for (feature* f = part.get_FirstFeature(); f != nullptr; f = f->get_NextFeature(), ++index) {
        if (index < 2)
            continue;
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* e : objects) {
            if (!is_flat_object(e))
                continue;
            const auto* flat = static_cast<const flat_object*>(e);
            if (!flat->get_Operation() || flat->get_Suppressed() != 0)
                continue;
            ++check.plates;
            if (flat->is_AlignedInPass())
                ++check.folded;
        }
    }
    return check;
}

std::string fold_notice(const std::string& part_name, const FoldCheck& check,
                        const std::vector<std::string>& regeneration_messages)
{
    std::string text;
    // With 5 plates and 3 folded the text says 2 of its 5; with no plates counted, 0 equals 0 and
    // the part is complete.
    if (!check.complete())
        text = "The part \"" + part_name + "\" was built, but " + std::to_string(check.plates - check.folded) +
               " of its " + std::to_string(check.plates) +
               " plates could not be folded against the plate they touch: its flat pattern is right, its 3D body "
               "is not the part that was unfolded.";
    for (const std::string& message : regeneration_messages)
        text += (text.empty() ? "" : "\n") + message;
    return text;
}

}  // namespace unfold_workflow
