// A program that links nothing but the kernel library and names none of
// its classes, as an outside program would: it restores a SAT file holding
// every kind of kernel record and checks that every record was restored as
// its own type. Before the kernel registered its classes itself, the
// linker left their files out and every record was skipped as unknown.
//
// Usage: kernel_restore_with_kernel_only FILE.sat (exit code 0: passed).

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/sat_file.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

// Records per type as the file states them: "-12 string_attrib-name_attrib-gen-attrib ..."
// counts under its own type, "string_attrib".
std::map<std::string, int> records_in_file(const char* path)
{
    std::map<std::string, int> counts;
    std::ifstream in(path, std::ios::binary);
    const std::regex record_start(R"(^-\d+ ([a-z_]+))");
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, record_start))
            ++counts[m[1].str()];
    return counts;
}

int fail(const std::string& why)
{
    std::fprintf(stderr, "FAILED: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return fail("usage: kernel_restore_with_kernel_only FILE.sat");
    const std::map<std::string, int> expected = records_in_file(argv[1]);
    if (expected.size() < 25)
        return fail("the file does not hold every kind of record");

    ENTITY_LIST top;
    sat_restore_report report;
    const outcome r = api_restore_entity_list(std::string(argv[1]), top, &report);
    if (!r.ok())
        return fail("restore: " + r.message());
    if (report.skipped_records != 0)
        return fail(std::to_string(report.skipped_records) + " records skipped");
    if (report.records != report.header.record_count)
        return fail(std::to_string(report.records) + " records read, the file states " +
                    std::to_string(report.header.record_count));

    std::map<std::string, int> restored;
    for (ENTITY* e : report.all)
        ++restored[e->type_name()];
    int status = 0;
    for (const auto& [type, count] : expected)
        if (restored[type] != count) {
            std::fprintf(stderr, "FAILED: %s: %d in the file, %d restored\n", type.c_str(), count, restored[type]);
            status = 1;
        }
    if (status == 0)
        std::printf("restored %d records of %zu kinds\n", report.records, expected.size());
    return status;
}
