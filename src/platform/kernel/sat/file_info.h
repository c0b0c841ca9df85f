#pragma once

#include "platform/kernel/bb/outcome.h"

#include <string>

// What the header of a saved file says about its origin and units.
class FileInfo {
public:
    const std::string& product_id() const { return product_id_; }
    const std::string& acis_version() const { return acis_version_; }
    const std::string& date() const { return date_; }
    // Millimetres per model unit.
    double units() const { return units_; }

    void set_product_id(std::string id) { product_id_ = std::move(id); }
    void set_units(double mm_per_unit) { units_ = mm_per_unit; }
    void set_acis_version(std::string text) { acis_version_ = std::move(text); }
    void set_date(std::string text) { date_ = std::move(text); }

private:
    std::string product_id_ = "Korvane";
    std::string acis_version_ = "ACIS 14.0 NT";
    std::string date_;
    double units_ = 1.0;
};

// Which fields api_set_file_info takes from its argument.
enum file_info_field : unsigned { FileIdent = 1u, FileUnits = 2u };

// The product id and units written into every saved file. The product id
// must not be empty and the units must be a positive finite number.
outcome api_set_file_info(unsigned fields, const FileInfo& info);
outcome api_get_file_info(FileInfo& info);
const FileInfo& current_file_info();

// The save version of files written from now on: 100 * major + minor,
// 700 to 2400 (the layouts this kernel writes completely). 1400 at start.
// The single number form takes the version as files state it (1400).
outcome api_save_version(int major, int minor);
outcome api_save_version(int version);
int configured_save_version();

// Oldest and newest save versions the reader accepts.
inline constexpr int SAT_OLDEST_READ_VERSION = 700;
inline constexpr int SAT_NEWEST_READ_VERSION = 3300;
inline constexpr int SAT_OLDEST_WRITE_VERSION = 700;
inline constexpr int SAT_NEWEST_WRITE_VERSION = 2400;
