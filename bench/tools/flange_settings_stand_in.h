#pragma once
// The "Create Flange Settings" the flange tool benchmarks hand the tool: the
// real settings, shown and hidden without a window, and the maker the tool
// asks for them, which keeps the last one made for the benchmark to fill.

#include <memory>

#include "dialogs/create_flange/create_flange_settings.h"
#include "tools/flange_tool.h"

namespace flange_bench {

struct ShownSettings : dialogs::CreateFlangeSettings {
    bool shown = false;
    bool IsVisible() const override { return shown; }
    void Show() override { shown = true; }
    void Hide() override { shown = false; }
};

struct SettingsMaker : FlangeSettingsDialogs {
    ShownSettings* made = nullptr;
    std::unique_ptr<FlangeSettingsSource> make(FlangeApplier&) override
    {
        auto settings = std::make_unique<ShownSettings>();
        made = settings.get();
        return settings;
    }
};

}  // namespace flange_bench
