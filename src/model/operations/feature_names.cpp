#include "model/operations/feature_names.h"

#include "model/design/feature.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Marks in taken the number n when name is exactly base, a blank and n
// written as std::to_string writes it (no sign, no leading zero), for n from
// 1 up to taken's size; other names take no number. The names are only
// read, so a part of thousands of features costs no allocation per name.
void mark_numbered_name(std::string_view base, std::string_view name, std::vector<bool>& taken)
{
    if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 || name[base.size()] != ' ')
        return;
    const std::string_view digits = name.substr(base.size() + 1);
    if (digits.front() == '0' || digits.size() > 18)
        return;
    std::size_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    if (n <= taken.size())
        taken[n - 1] = true;
}

// The lowest free "%s %d": among count names at most count numbers are
// taken, so the answer is at most count + 1.
template <class Names>
std::string lowest_free_name(const std::string& base, std::size_t count, const Names& for_each_name)
{
    std::vector<bool> taken(count + 1, false);
    for_each_name([&](std::string_view name) { mark_numbered_name(base, name, taken); });
    std::size_t n = 0;
    while (taken[n])
        ++n;
    return base + " " + std::to_string(n + 1);
}

}  // namespace

void make_feature_name(const smpart* part, std::string& name)
{
    if (part == nullptr)
        return;
    std::size_t count = 0;
    for (const feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        ++count;
    name = lowest_free_name(name, count, [part](const auto& visit) {
        for (const feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            visit(f->get_FeatureName());
    });
}

void make_part_name(const smpart_manager* root, std::string& name)
{
    if (root == nullptr)
        return;
    std::size_t count = 0;
    for (const smpart* p = root->get_FirstSMPart(); p != nullptr; p = p->get_NextSMPart())
        ++count;
    name = lowest_free_name(name, count, [root](const auto& visit) {
        for (const smpart* p = root->get_FirstSMPart(); p != nullptr; p = p->get_NextSMPart())
            visit(p->get_SMPartName());
    });
}
