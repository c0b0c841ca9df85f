#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_set>

class feature;
class smpart;
class smpart_manager;

// Unique display names: the base text, a blank and the lowest number from 1
// up that no feature of the part (no part of the model) bears exactly,
// compared case-sensitively as whole names. Without a part (model root) the
// text stays as it is.
void make_feature_name(const smpart* part, std::string& name);
void make_part_name(const smpart_manager* root, std::string& name);

// A builder that adds many features to one part in a row opens a run on it:
// while the run is open make_feature_name reads each of the part's names
// once per base text, instead of every name on every call (which made a
// part of n features cost n squared). The answers are the ones given
// without the run, provided the run's contract holds: while it is open the
// part's features are only appended (add_Feature), none renamed, removed or
// put in before the last one. Runs nest; the innermost one for the part
// answers.
class feature_name_run {
public:
    explicit feature_name_run(const smpart* part);
    ~feature_name_run();
    feature_name_run(const feature_name_run&) = delete;
    feature_name_run& operator=(const feature_name_run&) = delete;

    // The open run for the part, or none.
    static feature_name_run* open_for(const smpart* part);
    // The lowest free "base n", read from the names appended since the last
    // call with this base.
    std::string next_name(const std::string& base);

private:
    // The numbers taken for one base text, and how far the part was read.
    struct taken_numbers {
        std::unordered_set<std::size_t> taken;  // n where "base n" is a name
        std::size_t lowest_free = 1;            // no number below it is free
        const feature* read_up_to = nullptr;
    };
    const smpart* part_;
    feature_name_run* previous_;
    std::map<std::string, taken_numbers, std::less<>> bases_;
};
