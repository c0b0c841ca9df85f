/*
 * Connects the materials holder and the K-factor table files to the options code through service
 * slots and a settings registration. The installed objects read the live holder or the file at
 * each call, so the options see current values. The slots get plain pointers to the two globals
 * here, which start_up_compensation installs and shut_down_compensation takes out again.
 */
#include "compensation/compensation_services.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "compensation/k_factor_file.h"
#include "compensation/materials_holder.h"
#include "options/neighbour_services.h"
#include "options/resettable_settings.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

namespace compensation {

namespace {

// Reads each table file once and again only when its size or time changes,
// since the options ask for one K-factor per bend.
class KFactorTableFiles : public options::KFactorTableService {
public:
    bool can_read(const std::string& path) override { return table(path) != nullptr; }

    std::optional<double> k_factor(const std::string& path, double angle, double radius_over_thickness) override
    {
        const KFactorGrid* grid = table(path);
        if (grid == nullptr)
            return std::nullopt;
        // The grid takes the ratio first and the angle in degrees second, the reverse of this
        // method's order.
        return grid->interpolate(radius_over_thickness, angle * 57.29577951308232);
    }

private:
    struct Cached {
        std::string bytes;
        bool parsed = false;
        std::optional<KFactorGrid> grid;
    };

    const KFactorGrid* table(const std::string& path)
    {
        // The file is read on each call; what the cache saves is the parsing. A file that cannot
        // be read loses its entry, so it is parsed afresh when it returns.
        const auto bytes = services::read_data_file(path);
        if (!bytes) {
            cache_.erase(path);
            return nullptr;
        }
        Cached& entry = cache_[path];
        // The flag tells a new entry from a file with no bytes. A failed parse is kept too, as an
        // empty grid, until the bytes change.
        if (!entry.parsed || entry.bytes != *bytes) {
            entry.parsed = true;
            entry.bytes = *bytes;
            entry.grid = read_k_factor_table(*bytes);
        }
        // Points into the cache, so it holds only until a later call for the same path parses
        // again or erases the entry.
        return entry.grid ? &*entry.grid : nullptr;
    }

    std::map<std::string, Cached> cache_;
};

class CurrentMaterialOfHolder : public options::MaterialsService {
public:
    std::optional<options::CurrentMaterial> current_material() override
    {
        const CMaterialsHolder* holder = CMaterialsHolder::Instance();
        if (holder == nullptr)
            return std::nullopt;
        return options::CurrentMaterial{holder->GetMaterialName(), holder->m_dblSelectedKC};
    }
};

// The unit switch resets the materials settings to the new unit system's
// defaults, in the live holder when there is one.
class MaterialsSettingsReset : public options::ResettableSettings {
public:
    void LoadSettings(bool defaults_only) override { holder().LoadSettings(defaults_only); }
    void SaveSettings() override { holder().SaveSettings(); }
    void SaveWindowPosition(bool reset) override
    {
        if (reset)
            services::clear_dialog_position(CMaterialsHolder::position_name);
    }

private:
    CMaterialsHolder& holder()
    {
        // Looked up at each use, since the holder can come or go during this object's life.
        if (CMaterialsHolder* live = CMaterialsHolder::Instance())
            return *live;
        return own_;
    }
    CMaterialsHolder own_;
};

KFactorTableFiles g_table_files;
CurrentMaterialOfHolder g_current_material;

}  // namespace

void start_up_compensation()
{
    // The holder must exist before Instance() is dereferenced below, and it is loaded before the
    // services that read it are installed.
    CMaterialsHolder::Create().LoadSettings(false);
    CMaterialsHolder::Instance()->ReloadLibrary();
    NeighbourSlot<options::KFactorTableService>::install(&g_table_files);
    NeighbourSlot<options::MaterialsService>::install(&g_current_material);
    options::register_resettable_settings("CDialogMaterials",
                                          [] { return std::make_unique<MaterialsSettingsReset>(); });
}

void shut_down_compensation()
{
    // Start-up in reverse: the options lose their ways in before the holder is destroyed.
    options::register_resettable_settings("CDialogMaterials", {});
    NeighbourSlot<options::MaterialsService>::install(nullptr);
    NeighbourSlot<options::KFactorTableService>::install(nullptr);
    CMaterialsHolder::Destroy();
}

}  // namespace compensation
