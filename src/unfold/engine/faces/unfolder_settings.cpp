/*
 * Returns the unfolder options held by the application, or one shared default set when none exist.
 */
#include "unfold/engine/faces/unfolder_settings.h"

#include "options/options_holder.h"
#include "options/options_unfolder.h"

const COptionsUnfolder& unfolder_settings()
{
    if (COptionsHolder::HasGeneral())
        return COptionsHolder::GetUnfolder();
    static const COptionsUnfolder defaults;
    return defaults;
}
