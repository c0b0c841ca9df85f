/*
 * Answers the export commands and the commands that link to other CAD programs.
 * run_export_command() carries one out and export_command_state() tells whether it can be chosen;
 * both sort the ids in the same way, link commands first, then the three exports, and leave other
 * ids to someone else. The link commands end in a message box, while the exports need an active
 * view.
 */
#include "shell/output/export_commands.h"

#include "dialogs/export_exchange/dialog_export_step.h"
#include "exchange/export/cad_links.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "shell/view/document_view.h"
#include "shell/output/view_export_commands.h"
#include "shell/output/view_export_source.h"

namespace shell {
namespace {

namespace ids = services::ids;

// Message ids for services::message_box(). None may be 0, which run_cad_link_command() uses for
// "no message chosen".
constexpr int ids_requires_inventor = 61459;
constexpr int ids_launch_inventor = 61460;
constexpr int ids_requires_solidworks = 61463;
constexpr int ids_launch_solidworks = 61464;
constexpr int ids_inventor_not_installed = 61469;
constexpr int ids_inventor_not_running = 61470;
constexpr int ids_solidworks_not_installed = 61472;
constexpr int ids_solidworks_not_running = 61473;

// The send and retrieve commands. The links are never available here, so
// the first test answers; the rest keeps the order the commands follow.
bool run_cad_link_command(int id)
{
    // Ids outside this group are taken as the other program's, so the caller has to test with
    // is_cad_link_command() first.
    const bool inventor = id == ids::ID_RETRIEVE_FROM_INVENTOR || id == ids::ID_SEND_FLAT_PATTERN_TO_INVENTOR ||
                          id == ids::ID_SEND_MODEL_TO_INVENTOR;
    const bool retrieve = id == ids::ID_RETRIEVE_FROM_INVENTOR || id == ids::ID_RETRIEVE_FROM_SOLIDWORKS;
    const bool available = inventor ? exchange::is_inventor_available() : exchange::is_solidworks_available();
    const bool running = inventor ? exchange::is_inventor_running() : exchange::is_solidworks_running();
    int message = 0;
    if (!available)
        message = retrieve ? (inventor ? ids_inventor_not_installed : ids_solidworks_not_installed)
                           : (inventor ? ids_requires_inventor : ids_requires_solidworks);
    else if (!running)
        message = retrieve ? (inventor ? ids_inventor_not_running : ids_solidworks_not_running)
                           : (inventor ? ids_launch_inventor : ids_launch_solidworks);
    if (message != 0)
        services::message_box(message, services::MessageButtons::ok, services::MessageIcon::information);
    else
        services::message_box("The link to the running program is not available.");
    return true;
}

bool is_cad_link_command(int id)
{
    // The range test relies on the link ids being numbered without a gap between these two;
    // another command given a number in between would be treated as a link command.
    return id >= ids::ID_RETRIEVE_FROM_INVENTOR && id <= ids::ID_SEND_MODEL_TO_SOLIDWORKS;
}

}  // namespace

const std::vector<ExportMenuEntry>& export_menu_entries()
{
    static const std::vector<ExportMenuEntry> entries{{ids::ID_EXPORT, "&Export..."},
                                                      {ID_EXPORT_STEP, "Export &STEP..."},
                                                      {ids::ID_EXPORT_VIEWS, "Export &Views..."}};
    return entries;
}

bool run_export_command(int id, QWidget* parent, CPlakenorView* view)
{
    if (is_cad_link_command(id))
        return run_cad_link_command(id);
    if (id != ids::ID_EXPORT && id != ID_EXPORT_STEP && id != ids::ID_EXPORT_VIEWS)
        return false;
    // The id is known but there is nothing to export, so the command counts as handled and nothing
    // happens.
    if (view == nullptr)
        return true;
    // Export... and Export Views... are the window's own commands.
    if (id != ID_EXPORT_STEP)
        return on_view_output_command(*view, id);
    // The dialog's result is dropped because the command counts as handled however the dialog
    // ended.
    ViewExportSource source(*view);
    (void)dialogs::run_export_step_dialog(parent, source);
    return true;
}

std::optional<CommandState> export_command_state(int id, const CPlakenorView* view)
{
    // The link commands work without a view, so their state does not depend on one.
    if (is_cad_link_command(id))
        return CommandState{};
    if (id == ids::ID_EXPORT || id == ID_EXPORT_STEP || id == ids::ID_EXPORT_VIEWS)
        return CommandState{.enabled = view != nullptr, .checked = false};
    return std::nullopt;
}

}  // namespace shell
