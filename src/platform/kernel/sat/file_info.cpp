/*
 * Holds one set of save settings for the whole process, the file info and the save version, behind
 * setters that check their input and plain getters. The settings are created on first use with
 * version 1400.
 */
#include "platform/kernel/sat/file_info.h"

#include <cmath>

namespace {

struct save_settings {
    FileInfo info;
    int version = 1400;
};

save_settings& settings()
{
    static save_settings s;
    return s;
}

}  // namespace

outcome api_set_file_info(unsigned fields, const FileInfo& info)
{
    if ((fields & FileIdent) != 0 && info.product_id().empty())
        return make_failure(KERN_BAD_ARGUMENT, "the product id must not be empty");
    if ((fields & FileUnits) != 0 && !(std::isfinite(info.units()) && info.units() > 0.0))
        return make_failure(KERN_BAD_ARGUMENT, "the units must be a positive number");
    // Both checks come before the first write, so a rejected call changes neither field, even if
    // the other one was valid.
    if ((fields & FileIdent) != 0)
        settings().info.set_product_id(info.product_id());
    if ((fields & FileUnits) != 0)
        settings().info.set_units(info.units());
    return outcome();
}

outcome api_get_file_info(FileInfo& info)
{
    info = settings().info;
    return outcome();
}

// The reference is to the live settings, so later api_set_file_info calls show through it;
// api_get_file_info fills the caller's own object.
const FileInfo& current_file_info() { return settings().info; }

outcome api_save_version(int major, int minor)
{
    if (minor < 0 || minor > 99)
        return make_failure(SAT_UNSUPPORTED_VERSION,
                            "cannot write save version " + std::to_string(major) + "." + std::to_string(minor));
    // Two digits are kept for minor, so 14 and 0 give 1400; a minor of 100 would run into the next
    // major.
    return api_save_version(100 * major + minor);
}

outcome api_save_version(int version)
{
    if (version < SAT_OLDEST_WRITE_VERSION || version > SAT_NEWEST_WRITE_VERSION)
        return make_failure(SAT_UNSUPPORTED_VERSION, "cannot write save version " + std::to_string(version));
    settings().version = version;
    return outcome();
}

int configured_save_version() { return settings().version; }
