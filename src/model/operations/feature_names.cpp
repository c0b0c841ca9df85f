#include "model/operations/feature_names.h"

#include "model/design/feature.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"

#include <string>
#include <unordered_set>

namespace {

// The lowest free "%s %d" among the names taken.
std::string lowest_free_name(const std::string& base, const std::unordered_set<std::string>& taken)
{
    for (long long n = 1;; ++n) {
        std::string candidate = base + " " + std::to_string(n);
        if (taken.count(candidate) == 0)
            return candidate;
    }
}

}  // namespace

void make_feature_name(const smpart* part, std::string& name)
{
    if (part == nullptr)
        return;
    std::unordered_set<std::string> taken;
    for (const feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        taken.insert(f->get_FeatureName());
    name = lowest_free_name(name, taken);
}

void make_part_name(const smpart_manager* root, std::string& name)
{
    if (root == nullptr)
        return;
    std::unordered_set<std::string> taken;
    for (const smpart* p = root->get_FirstSMPart(); p != nullptr; p = p->get_NextSMPart())
        taken.insert(p->get_SMPartName());
    name = lowest_free_name(name, taken);
}
