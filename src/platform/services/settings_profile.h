#pragma once
// The per-user settings profile: one INI file holding the sections and value
// names the program has always used. Plain C++ types only; the storage lives
// behind the implementation.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace services {

class SettingsProfile {
public:
    // Opens (or creates on the first write) the INI file at ini_file.
    explicit SettingsProfile(const std::filesystem::path& ini_file);
    ~SettingsProfile();
    SettingsProfile(const SettingsProfile&) = delete;
    SettingsProfile& operator=(const SettingsProfile&) = delete;

    // The process-wide profile: the user's INI (organization "Qvelmark",
    // application "Korvane"), or the temporary one of a ScopedTestProfile.
    static SettingsProfile& current();

    int get_int(std::string_view section, std::string_view name, int default_value) const;
    void set_int(std::string_view section, std::string_view name, int value);
    // Stored as the integer 0 or 1; any non-zero integer reads as true.
    bool get_bool(std::string_view section, std::string_view name, bool default_value) const;
    void set_bool(std::string_view section, std::string_view name, bool value);
    std::string get_string(std::string_view section, std::string_view name, std::string_view default_value) const;
    void set_string(std::string_view section, std::string_view name, std::string_view value);
    // Written as "%.16f" text, read back like the C library's atof in the C locale.
    double get_double(std::string_view section, std::string_view name, double default_value) const;
    void set_double(std::string_view section, std::string_view name, double value);
    // Packed 0x00BBGGRR, written as unsigned decimal text.
    std::uint32_t get_colour(std::string_view section, std::string_view name, std::uint32_t default_value) const;
    void set_colour(std::string_view section, std::string_view name, std::uint32_t value);

    // The stored text of a value, or nothing when the value is absent.
    std::optional<std::string> raw_text(std::string_view section, std::string_view name) const;
    bool contains(std::string_view section, std::string_view name) const;
    void remove(std::string_view section, std::string_view name);
    void remove_section(std::string_view section);
    // Writes pending changes to the file now (they are written on exit anyway).
    void flush();

    std::filesystem::path file_path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Makes SettingsProfile::current() a fresh, empty profile in a temporary
// folder until destroyed, so tests never touch the user's profile. Nests.
class ScopedTestProfile {
public:
    ScopedTestProfile();
    ~ScopedTestProfile();
    ScopedTestProfile(const ScopedTestProfile&) = delete;
    ScopedTestProfile& operator=(const ScopedTestProfile&) = delete;

    std::string path() const;  // the INI file

private:
    std::filesystem::path folder_;
    std::unique_ptr<SettingsProfile> profile_;
    SettingsProfile* previous_ = nullptr;
};

// A dialog's stored screen position: section "Dlg position", values
// "lng" + dialog name + "X" and "lng" + dialog name + "Y".
struct DialogPosition {
    static constexpr int none = -100000;  // the stored value meaning "no position"
    int x = none;
    int y = none;
    bool stored() const { return x != none && y != none; }
};

inline constexpr std::string_view dialog_position_section = "Dlg position";

DialogPosition load_dialog_position(std::string_view dialog_name);
void save_dialog_position(std::string_view dialog_name, DialogPosition position);
// Writes -100000 to both values (the way dialogs reset their position).
void clear_dialog_position(std::string_view dialog_name);

}  // namespace services
