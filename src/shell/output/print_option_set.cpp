/*
 * Looks up the option set name for a purpose and unit system, and swaps option sets and print
 * modes for the length of a scope. Both guards remember the value in force when they are built and
 * write it back when they end, so nested guards have to end in reverse order, as local variables
 * do.
 */
#include "shell/output/print_option_set.h"

#include "options/options_holder.h"
#include "platform/services/application_globals.h"

namespace shell {

std::string output_option_set_name(OutputOptionSet purpose, int units_type)
{
    const bool inches = units_type == 0;
    switch (purpose) {
    case OutputOptionSet::print:
        return inches ? COptionsGeneral::GetPrintOptionsNameInches()
                      : COptionsGeneral::GetPrintOptionsNameMillimeters();
    case OutputOptionSet::thumbnail:
        return inches ? COptionsGeneral::GetPreviewOptionsNameInches()
                      : COptionsGeneral::GetPreviewOptionsNameMillimeters();
    case OutputOptionSet::tool_pictures:
        return inches ? COptionsGeneral::GetToolsOptionsNameInches()
                      : COptionsGeneral::GetToolsOptionsNameMillimeters();
    }
    return {};
}

ScopedOutputOptionSet::ScopedOutputOptionSet(OutputOptionSet purpose)
{
    if (!COptionsHolder::HasGeneral())
        return;
    COptionsGeneral& general = COptionsHolder::GetGeneral();
    // Taken before the switch, because the destructor has nothing but this name to go back by.
    previous_ = general.GetCurrentOptionsName();
    general.ApplyOptionSet(output_option_set_name(purpose, general.GetUnitsType()));
    applied_ = true;
}

ScopedOutputOptionSet::~ScopedOutputOptionSet()
{
    // Asks for the holder again, as the options may have gone since the constructor ran.
    if (applied_ && COptionsHolder::HasGeneral())
        COptionsHolder::GetGeneral().ApplyOptionSet(previous_);
}

ScopedPrintMode::ScopedPrintMode(int mode) : previous_(services::get_print_mode()) { services::set_print_mode(mode); }

ScopedPrintMode::~ScopedPrintMode() { services::set_print_mode(previous_); }

}  // namespace shell
