#include "model/objects/bent_back_clearance.h"

#include "model/design/feature.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/number_text.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A bend up to a half turn (and the 1e-8 its angle is compared within)
// cannot fold its wall back into what lies before it.
constexpr double half_turn_degrees = 180.0;
constexpr double angle_tolerance = 1e-8;
// Shared volume below this is the round-off of two solids that touch.
constexpr double touching_volume = 1e-6;
// An overlap measured again after an edit elsewhere differs from the one
// noted before it by round-off alone.
constexpr double same_overlap = 1e-7;
// What a pair that could not be measured is noted as.
constexpr double not_measured = -1.0;

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

std::string name_of(const flat_object* flat)
{
    const feature* owner = flat->get_OwningFeature();
    return owner != nullptr ? quoted(owner->get_FeatureName()) : std::string("a plate");
}


enum class Meeting { apart, through, unmeasured };

struct Measured {
    Meeting meeting = Meeting::apart;
    double shared = 0.0;  // not_measured when unmeasured
};

// Whether the two placed solids share more than a touch of volume.
Measured measure(BODY* a, BODY* b)
{
    if (a == nullptr || b == nullptr)
        return {};
    const SPAtransf a_placed = get_owner_body_transf(a);
    const SPAtransf b_placed = get_owner_body_transf(b);
    if (!overlap(get_body_box(a, &a_placed), get_body_box(b, &b_placed)))
        return {};
    double shared = 0.0;
    if (!api_shared_volume(a, b, shared).ok())
        return {Meeting::unmeasured, not_measured};
    if (shared > touching_volume)
        return {Meeting::through, shared};
    return {};
}

struct BentBackFlange {
    flat_object* wall = nullptr;
    bend_object* zone = nullptr;
};

std::vector<BentBackFlange> bent_back_flanges(smpart* part)
{
    std::vector<BentBackFlange> found;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        for (flat_object* wall : solid_plates_of(f)) {
            flat_object* from = wall->get_OriginReference().get_FlatObject();
            if (from == wall || !is_bend_object(from) || from->get_Body3D() == nullptr)
                continue;
            auto* zone = static_cast<bend_object*>(from);
            if (zone->get_Angle() > half_turn_degrees + angle_tolerance)
                found.push_back({wall, zone});
        }
    return found;
}

// A pair of solids a folded-back flange may run through: the wall or the
// zone, and the zone itself or an earlier plate; empty words for the zone
// running.
struct Pair {
    flat_object* runs = nullptr;
    flat_object* through = nullptr;
    bool wall_runs = false;
};

// The flange's pairs in the order they are told: its wall through its own
// bend, then for each earlier plate its bend and its wall through it.
std::vector<Pair> pairs_of(const BentBackFlange& flange)
{
    std::vector<Pair> pairs{{flange.wall, flange.zone, true}};
    const feature* bend = flange.zone->get_OwningFeature();
    if (bend == nullptr)
        return pairs;
    for (feature* f = bend->get_PreviousFeature(); f != nullptr; f = f->get_PreviousFeature())
        for (flat_object* plate : solid_plates_of(f)) {
            if (plate == flange.zone)
                continue;
            pairs.push_back({flange.zone, plate, false});
            pairs.push_back({flange.wall, plate, true});
        }
    return pairs;
}

std::string told(const BentBackFlange& flange, const Pair& pair, Meeting meeting)
{
    const feature* bend = flange.zone->get_OwningFeature();
    const std::string turned = "The bend " + (bend != nullptr ? quoted(bend->get_FeatureName()) : std::string()) +
                               ", turned to " + services::ddx_double_to_text(flange.zone->get_Angle()) + " degrees, ";
    const std::string runs = pair.wall_runs ? " its wall " + name_of(flange.wall) : std::string();
    const std::string what = pair.through == flange.zone ? "the bend itself" : name_of(pair.through);
    const std::string back = runs + " back through " + what + ".";
    return turned + (meeting == Meeting::through ? "would run" : "cannot be checked for running") + back;
}

// Every pair of every folded-back flange that meets, measured, until the
// visitor answers true.
void visit_meetings(smpart* part, const std::function<bool(const BentBackFlange&, const Pair&, const Measured&)>& visit)
{
    if (part == nullptr)
        return;
    for (const BentBackFlange& flange : bent_back_flanges(part))
        for (const Pair& pair : pairs_of(flange)) {
            const Measured measured = measure(pair.runs->get_Body3D(), pair.through->get_Body3D());
            if (measured.meeting != Meeting::apart && visit(flange, pair, measured))
                return;
        }
}

}  // namespace

BentBackOverlaps BentBackOverlaps::of(smpart* part)
{
    BentBackOverlaps held;
    visit_meetings(part, [&](const BentBackFlange&, const Pair& pair, const Measured& measured) {
        held.note(pair.runs, pair.through, measured.shared);
        return false;
    });
    return held;
}

void BentBackOverlaps::note(const flat_object* runs, const flat_object* through, double shared)
{
    shared_[{runs, through}] = shared;
}

bool BentBackOverlaps::holds(const flat_object* runs, const flat_object* through, double shared) const
{
    const auto found = shared_.find({runs, through});
    if (found == shared_.end())
        return false;
    // Either unmeasured: nothing tells that the edit made it worse.
    if (found->second < 0.0 || shared < 0.0)
        return true;
    return shared <= found->second + std::max(touching_volume, same_overlap * found->second);
}

std::string bent_back_clearance_refusal(smpart* part, const BentBackOverlaps& held)
{
    std::string why;
    visit_meetings(part, [&](const BentBackFlange& flange, const Pair& pair, const Measured& measured) {
        if (held.holds(pair.runs, pair.through, measured.shared))
            return false;
        why = told(flange, pair, measured.meeting);
        return true;
    });
    return why;
}

std::vector<flat_object*> solid_plates_of(feature* f)
{
    std::vector<flat_object*> plates;
    ENTITY_LIST objects;
    f->get_Objects(objects);
    for (ENTITY* o : objects)
        if (is_flat_object(o)) {
            auto* flat = static_cast<flat_object*>(o);
            if (flat->get_Operation() && flat->get_Body3D() != nullptr)
                plates.push_back(flat);
        }
    return plates;
}
