/*
 * Starts the partner program on an exported DXF file. A plan step reads the program's place from
 * the settings and checks the inputs, the starter passed in launches the result, and the sender
 * reports most failures in a message box and returns the outcome. The launch happens only when the
 * plan returns started, so up to then that value means ready to start.
 */
#include "shell/output/view_export_handover.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/services/application_globals.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "shell/frame/startup_steps.h"

namespace shell {
namespace {

bool is_program_file(const std::filesystem::path& path)
{
    // With the error_code overload a path that cannot be examined counts as missing instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

const std::string& cannot_start_text()
{
    static const std::string text = "Unable to create process \"" + std::string(partner_program_text) + "\"";
    return text;
}

}  // namespace

HandoverResult plan_partner_start(std::string_view dxf_path, std::string_view user_name, PartnerStartRequest& start)
{
    if (dxf_path.empty())
        return HandoverResult::no_file;
    const services::SettingsProfile& profile = services::SettingsProfile::current();
    const std::string version = profile.get_string(partner_section, "CurrentVersion", "");
    if (version.empty())
        return HandoverResult::not_installed;
    // The version names the subsection: with CurrentVersion 7, SetupPath is read from
    // partner_section followed by \7.
    const std::string setup = profile.get_string(std::string(partner_section) + "\\" + version, "SetupPath", "");
    if (setup.empty())
        return HandoverResult::not_installed;
    // Filled before the remaining checks so that the missing-program message can name the path
    // that was tried.
    start.program = std::filesystem::path(setup) / "programs" / "welvarn.exe";
    start.arguments = {"/user=" + std::string(user_name), "/dxf=" + std::string(dxf_path)};
    if (!is_safe_partner_text(user_name))
        return HandoverResult::unsafe_user_name;
    if (!is_program_file(start.program))
        return HandoverResult::program_missing;
    return HandoverResult::started;
}

bool start_detached_process(const PartnerStartRequest& start)
{
    QStringList arguments;
    for (const std::string& argument : start.arguments)
        arguments << QString::fromStdString(argument);
    // Each argument is its own list entry, so a path with spaces stays whole. Success means the
    // process was started, not that it finished.
    return QProcess::startDetached(QString::fromStdString(start.program.string()), arguments);
}

HandoverResult SendToWelvarn(std::string_view dxf_path, const ProcessStarter& starter)
{
    PartnerStartRequest start;
    HandoverResult result = plan_partner_start(dxf_path, services::get_partner_user_name(), start);
    if (result == HandoverResult::started && !starter(start))
        result = HandoverResult::start_failed;
    switch (result) {
    case HandoverResult::started:
    // No message here: the caller learns of the absence only from the returned result.
    case HandoverResult::not_installed:
        break;
    case HandoverResult::no_file:
        services::message_box("No file to open.");
        break;
    case HandoverResult::program_missing:
        services::message_box(cannot_start_text() + ":\n" + start.program.string() + " does not exist.");
        break;
    case HandoverResult::unsafe_user_name:
        services::message_box(cannot_start_text() + ":\nthe user name holds control characters or quotes.");
        break;
    case HandoverResult::start_failed:
        services::message_box(cannot_start_text());
        break;
    }
    return result;
}

}  // namespace shell
