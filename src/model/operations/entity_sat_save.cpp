/*
 * Writes one entity as a SAT file by wrapping it in a one-element list for the kernel's list save.
 * The header fields are state shared with other saves, so a guard object holds the old values
 * while this save sets its own.
 */
#include "model/operations/entity_sat_save.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_file.h"

#include <fstream>

namespace {

// The header fields this save sets, put back when it ends so that model
// saves and exports keep their own.
class ScopedFileInfo {
public:
    ScopedFileInfo() : previous_(current_file_info()) {}
    ~ScopedFileInfo() { api_set_file_info(FileIdent | FileUnits, previous_); }
    ScopedFileInfo(const ScopedFileInfo&) = delete;
    ScopedFileInfo& operator=(const ScopedFileInfo&) = delete;

private:
    FileInfo previous_;
};

}  // namespace

bool save_entity_sat(ENTITY* entity, const std::string& path)
{
    if (entity == nullptr)
        return false;
    std::ofstream file(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file)
        return false;
    // Has to stand before the header is set, since it copies the values current at that moment;
    // its destructor then covers the early return too.
    const ScopedFileInfo keep_header;
    FileInfo info;
    info.set_product_id("Korvane for Windows");
    info.set_units(1.0);
    if (!api_set_file_info(FileIdent | FileUnits, info).ok())
        return false;
    ENTITY_LIST only;
    only.add(entity);
    const bool saved = api_save_entity_list(file, only).ok();
    // Closed before the test, so that a failure to flush the last buffered bytes also makes the
    // save answer false.
    file.close();
    return saved && !file.fail();
}
