#pragma once
// Kernel-made bent parts taken along the user's road to a new part: written
// as STEP by the translator, opened as the program opens a file
// (session::open_part), unfolded from the underside of the base (the first
// leg) and built into a new sheet-metal part. The folding tests measure the
// new part's 3D body against the solid the program opened.
//
// The caller has started the layers (session::start_layers) and keeps the
// folder; a road holds its opened model until it is destroyed.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/math/spa_position.h"
#include "platform/services/result.h"
#include "session/active_root.h"
#include "session/open_part.h"
#include "sheet_metal_parts.h"

class BODY;
class smpart;

namespace fold_back {

// A part made in the kernel and a point on the underside of its base.
struct MadeSolid {
    BODY* body = nullptr;
    SPAposition base_underside;
};

struct FoldBackCase {
    std::string name;
    std::function<MadeSolid()> make;
    int plates_to_fold = 0;  // plates after the part's first two features
};

// A profile part of the unfold tests, its first leg the base.
MadeSolid make_profile_part(const SheetPartShape& shape);

// A base of 80 x 60 (thickness 2, inner radius 3) with the same profile
// standing on each of its four edges: the first leg of the profile lies in
// the base, the first bend turns up. Round reliefs of the radius (none when
// 0) are cut through the base's corners.
MadeSolid make_walled_base(const std::vector<double>& legs, const std::vector<double>& bend_angles,
                           double relief_radius);

// An L bracket with two holes, a Z with a 90 and a 45 degree bend, a tray
// with round corner reliefs (four walls), a box of 12 bends (each wall with
// a flange outwards and a lip down) and a staircase of 40 bends.
std::vector<FoldBackCase> fold_back_cases();

class UsersRoad {
public:
    // Makes the part, writes it as STEP into the folder, opens and unfolds it.
    UsersRoad(const FoldBackCase& road_case, const std::filesystem::path& folder);
    ~UsersRoad();
    UsersRoad(const UsersRoad&) = delete;
    UsersRoad& operator=(const UsersRoad&) = delete;

    // Empty when every step went well, else the step that failed and why.
    const std::string& failure() const { return failure_; }
    BODY* imported() const { return opened_.bodies.empty() ? nullptr : opened_.bodies.front(); }
    smpart* part() const { return part_; }
    const std::string& notice() const { return notice_; }

private:
    session::OpenedPart opened_;
    std::unique_ptr<session::ActiveModelRoot> active_;
    smpart* part_ = nullptr;
    std::string notice_;
    std::string failure_;
};

// What the folding tests compare: the enclosed volume, the sides of the
// box in order of size (the new part stands with its base in the flat
// pattern's plane, turned about its normal against the opened solid) and
// the faces.
struct SolidMeasure {
    double volume = 0.0;
    std::array<double, 3> sides{};
    int faces = 0;
};

SolidMeasure measure_solid(BODY* body);

}  // namespace fold_back
