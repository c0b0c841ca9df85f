/*
 * Answers which kinds of model a view offers, from its display type, viewed parts and document,
 * without changing them.
 */
#include "shell/view/view_conditions.h"

#include "model/part/smpart.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_kinds.h"

namespace shell {
namespace {

// One part with a feature is enough. Null entries and entities that are no smpart fail the cast
// and are skipped.
bool views_part_with_feature(CPlakenorView& view)
{
    for (ENTITY* viewed : view.GetViewedParts())
        if (const auto* part = dynamic_cast<smpart*>(viewed); part != nullptr && part->get_FirstFeature() != nullptr)
            return true;
    return false;
}

}  // namespace

bool view_has_imported_model(CPlakenorView& view)
{
    return view.GetDisplayType() == view_model && view.GetShowImportedModel() &&
           !view.document().imported_bodies().empty();
}

bool view_has_model(CPlakenorView& view)
{
    // Tested first, since a bend simulator may view a part with features and would otherwise pass.
    if (view.GetDisplayType() == view_bend_simulator)
        return false;
    return views_part_with_feature(view) || view_has_imported_model(view);
}

bool view_has_flat_pattern(CPlakenorView& view)
{
    return view.GetDisplayType() == view_flat_pattern && views_part_with_feature(view);
}

}  // namespace shell
