#include "model/operations/feature_names.h"

#include "model/design/feature.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// The number n when name is exactly base, a blank and n written as
// std::to_string writes it (no sign, no leading zero); 0 for any other
// name. The names are only read, so a part of thousands of features costs
// no allocation per name.
std::size_t number_in_name(std::string_view base, std::string_view name)
{
    if (name.size() <= base.size() + 1 || name.compare(0, base.size(), base) != 0 || name[base.size()] != ' ')
        return 0;
    const std::string_view digits = name.substr(base.size() + 1);
    if (digits.front() == '0' || digits.size() > 18)
        return 0;
    std::size_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + static_cast<std::size_t>(c - '0');
    }
    return n;
}

// The lowest free "%s %d". The names are read in one walk, which gathers
// their numbers and counts them: among count names at most count numbers
// are taken, so the answer is at most count + 1. A part's names are asked
// for every feature made, and a second walk to count them first cost as
// much as the look itself.
template <class Names>
std::string lowest_free_name(const std::string& base, const Names& for_each_name)
{
    std::vector<std::size_t> numbers;
    std::size_t count = 0;
    for_each_name([&](std::string_view name) {
        ++count;
        if (const std::size_t n = number_in_name(base, name); n != 0)
            numbers.push_back(n);
    });
    std::vector<bool> taken(count + 1, false);
    for (const std::size_t n : numbers)
        if (n <= taken.size())
            taken[n - 1] = true;
    std::size_t n = 0;
    while (taken[n])
        ++n;
    return base + " " + std::to_string(n + 1);
}

thread_local feature_name_run* innermost_run = nullptr;

}  // namespace

feature_name_run::feature_name_run(const smpart* part) : part_(part), previous_(innermost_run)
{
    innermost_run = this;
}

feature_name_run::~feature_name_run() { innermost_run = previous_; }

feature_name_run* feature_name_run::open_for(const smpart* part)
{
    for (feature_name_run* run = innermost_run; run != nullptr; run = run->previous_)
        if (run->part_ == part)
            return run;
    return nullptr;
}

void feature_name_run::read_appended()
{
    const feature* f = read_up_to_ != nullptr ? read_up_to_->get_NextFeature() : part_->get_FirstFeature();
    for (; f != nullptr; f = f->get_NextFeature()) {
        read_up_to_ = f;
        ++name_count_[f->get_FeatureName()];
    }
}

std::string feature_name_run::next_name(const std::string& base)
{
    read_appended();
    auto slot = lowest_free_.find(base);
    if (slot == lowest_free_.end())
        slot = lowest_free_.emplace(base, 1).first;
    std::size_t& n = slot->second;
    std::string name = base + " " + std::to_string(n);
    while (name_count_.count(name) != 0)
        name = base + " " + std::to_string(++n);
    return name;
}

void feature_name_run::renamed(const std::string& from, const std::string& to)
{
    // Every feature of the part is read first, the renamed one included,
    // so its old name is among the counted ones.
    read_appended();
    ++name_count_[to];
    const auto old = name_count_.find(from);
    if (old == name_count_.end() || --old->second != 0)
        return;
    name_count_.erase(old);
    // The freed name gives its number back to its base, the text before
    // its last blank.
    const std::size_t blank = from.rfind(' ');
    if (blank == std::string::npos)
        return;
    const auto slot = lowest_free_.find(std::string_view(from).substr(0, blank));
    if (slot == lowest_free_.end())
        return;
    if (const std::size_t n = number_in_name(slot->first, from); n != 0 && n < slot->second)
        slot->second = n;
}

void make_feature_name(const smpart* part, std::string& name)
{
    if (part == nullptr)
        return;
    if (feature_name_run* run = feature_name_run::open_for(part)) {
        name = run->next_name(name);
        return;
    }
    name = lowest_free_name(name, [part](const auto& visit) {
        for (const feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            visit(f->get_FeatureName());
    });
}

void make_part_name(const smpart_manager* root, std::string& name)
{
    if (root == nullptr)
        return;
    name = lowest_free_name(name, [root](const auto& visit) {
        for (const smpart* p = root->get_FirstSMPart(); p != nullptr; p = p->get_NextSMPart())
            visit(p->get_SMPartName());
    });
}
