/*
 * Adapts the DXF settings holder to the options' reset interface and registers a factory for it,
 * so a holder exists only once the factory has been called.
 */
#include "export/dxf/dxf_settings_reset.h"

#include "export/dxf/dxf_settings_holder.h"
#include "options/resettable_settings.h"
#include "platform/services/settings_profile.h"

#include <memory>

namespace export_dxf {

namespace {

class DxfSettingsReset : public options::ResettableSettings {
public:
    void LoadSettings(bool defaults_only) override { holder_.LoadSettings(defaults_only); }
    void SaveSettings() override { holder_.SaveSettings(false); }
    void SaveWindowPosition(bool reset) override
    {
        // With reset false nothing happens: the dialog's position is not stored here.
        if (reset)
            services::clear_dialog_position(export_dxf_position_name);
    }

private:
    DxfSettingsHolder holder_;
};

}  // namespace

void register_dxf_settings_reset()
{
    options::register_resettable_settings("CDialogExportDXF", [] { return std::make_unique<DxfSettingsReset>(); });
}

}  // namespace export_dxf
