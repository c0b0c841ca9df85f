#pragma once
// The thickness survey compares every pair of like surfaces of a body, which
// on a long staircase costs more than the rest of the analysis together, and
// a run repeats the analysis of the pick on the same surfaces. The survey's
// answer is kept with what it read (the surfaces, by the database's edition,
// and the tolerances of the options) and given again while both are
// unchanged.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class GeDatabase;

class ThicknessSurveyMemo {
public:
    struct Answer {
        double thickness = 0.0;
        std::vector<double> candidates;
    };

    // The answer kept for the database as it stands, or null.
    const Answer* Find(const GeDatabase& db) const;
    void Remember(const GeDatabase& db, Answer answer);

private:
    using Tolerances = std::array<double, 6>;
    static Tolerances CurrentTolerances();

    std::uint64_t edition_ = 0;
    Tolerances tolerances_{};
    std::optional<Answer> answer_;
};
