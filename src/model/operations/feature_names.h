#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>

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
// once, instead of every name on every call (which made a part of n
// features cost n squared). The answers are the ones given without the
// run, provided the run's contract holds: while it is open the part's
// features are only appended (add_Feature) or renamed (set_FeatureName,
// which tells the run), none removed or put in before the last one. Runs
// nest; the innermost one for the part answers.
class feature_name_run {
public:
    explicit feature_name_run(const smpart* part);
    ~feature_name_run();
    feature_name_run(const feature_name_run&) = delete;
    feature_name_run& operator=(const feature_name_run&) = delete;

    // The open run for the part, or none.
    static feature_name_run* open_for(const smpart* part);
    // The lowest free "base n", the names appended since the last call read.
    std::string next_name(const std::string& base);
    // A feature of the part is about to change its name from one text to
    // another: a feature named and then renamed after it was appended (a
    // punch names itself when its outline is built) keeps the count right.
    void renamed(const std::string& from, const std::string& to);

private:
    void read_appended();

    const smpart* part_;
    feature_name_run* previous_;
    const feature* read_up_to_ = nullptr;
    // How many of the features read bear each name.
    std::unordered_map<std::string, std::size_t> name_count_;
    // For each base asked for: no number below this one is free.
    std::map<std::string, std::size_t, std::less<>> lowest_free_;
};
