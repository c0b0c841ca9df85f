/*
 * Carries six tooling values into the modal Tools Settings dialog and back out after OK. The
 * version and both catalogue names in values stay as the caller passed them.
 */
#include "dialogs/flange/tools_settings_run.h"

#include "dialogs/press_brake_tools/dialog_bend_tools_settings.h"

namespace dialogs {

ToolsSettingsAnswer run_program_tools_settings(QWidget* parent, ToolingValues& values, bool has_tooling)
{
    CDialogBendToolsSettings settings(parent);
    settings.SetRestorePosition(false);
    // Without tooling the values are not handed over, whatever they hold, and loading from the
    // options stays switched as the dialog set it.
    if (has_tooling) {
        settings.SetLoadFromOptions(false);
        settings.m_strDieName = values.die_name;
        settings.m_dblDieWidth = values.die_width;
        settings.m_dblDieRadius = values.die_radius;
        settings.m_dblDieAngle = values.die_angle_degrees;
        settings.m_strPunchName = values.punch_name;
        settings.m_dblPunchRadius = values.punch_radius;
    }
    if (settings.exec() != QDialog::Accepted)
        return ToolsSettingsAnswer::cancelled;
    // Tested before anything is copied out, so after deleted, as after cancelled, the caller's
    // values are unchanged.
    if (settings.m_intDeleteTool != 0)
        return ToolsSettingsAnswer::deleted;
    values.die_name = settings.m_strDieName;
    values.die_width = settings.m_dblDieWidth;
    values.die_radius = settings.m_dblDieRadius;
    values.die_angle_degrees = settings.m_dblDieAngle;
    values.punch_name = settings.m_strPunchName;
    values.punch_radius = settings.m_dblPunchRadius;
    return ToolsSettingsAnswer::accepted;
}

}  // namespace dialogs
