/*
 * Reads the arrow size option, with a fixed length to fall back on without an options sheet.
 */
#include "dimensions/systems/system_size_option.h"

#include "options/options_designer.h"
#include "options/options_holder.h"

namespace dimensions {

double designer_system_size()
{
    if (COptionsHolder::GetSheet() == nullptr) return 10.0;
    return COptionsHolder::GetDesigner().m_dblEditDimSyst3DSize;
}

}  // namespace dimensions
