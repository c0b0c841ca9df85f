/*
 * Moves entities between memory and SAT text for the attribute tests and collects the attributes
 * hanging on them. Failures are reported as gtest expectations and do not stop the caller, so
 * restore_first can return null and its result needs a check. Saving switches the configured
 * version for one call and puts it back before looking at the outcome. Restored entities are the
 * caller's to lose.
 */
#include "attrib_walk.h"

#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/ops/topology_check.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::vector<ATTRIB*> reachable_attribs(ENTITY* start)
{
    ENTITY_LIST seen;
    seen.add(start);
    // The list grows while it is walked: a closure over copy_scan.
    for (int i = 0; i < seen.count(); ++i)
        if (ENTITY* e = seen[i])
            e->copy_scan(seen);
    std::vector<ATTRIB*> found;
    for (ENTITY* e : seen)
        if (is_ATTRIB(e))
            found.push_back(static_cast<ATTRIB*>(e));
    return found;
}

ENTITY* restore_first(const std::string& text)
{
    ENTITY_LIST top;
    const outcome r = api_restore_checked(text, top);
    EXPECT_TRUE(r.ok()) << r.message();
    return top.iteration_count() > 0 ? top[0] : nullptr;
}

std::string save_to_text(ENTITY* e, int version)
{
    const int before = configured_save_version();
    EXPECT_TRUE(api_save_version(version / 100, version % 100).ok());
    ENTITY_LIST list;
    list.add(e);
    std::string text;
    const outcome saved = api_save_entity_list_to_text(list, text);
    (void)api_save_version(before / 100, before % 100);
    EXPECT_TRUE(saved.ok()) << saved.message();
    return text;
}

ENTITY* save_and_restore(ENTITY* e, int version) { return restore_first(save_to_text(e, version)); }

std::string read_text_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
