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

#include <vector>

namespace {

// A bend up to a half turn (and the 1e-8 its angle is compared within)
// cannot fold its wall back into what lies before it.
constexpr double half_turn_degrees = 180.0;
constexpr double angle_tolerance = 1e-8;
// Shared volume below this is the round-off of two solids that touch.
constexpr double touching_volume = 1e-6;

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

std::string name_of(const flat_object* flat)
{
    const feature* owner = flat->get_OwningFeature();
    return owner != nullptr ? quoted(owner->get_FeatureName()) : std::string("a plate");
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

enum class Meeting { apart, through, unmeasured };

// Whether the two placed solids share more than a touch of volume.
Meeting meeting_of(BODY* a, BODY* b)
{
    if (a == nullptr || b == nullptr)
        return Meeting::apart;
    const SPAtransf a_placed = get_owner_body_transf(a);
    const SPAtransf b_placed = get_owner_body_transf(b);
    if (!overlap(get_body_box(a, &a_placed), get_body_box(b, &b_placed)))
        return Meeting::apart;
    double shared = 0.0;
    if (!api_shared_volume(a, b, shared).ok())
        return Meeting::unmeasured;
    return shared > touching_volume ? Meeting::through : Meeting::apart;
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

std::string refusal_for(const BentBackFlange& flange)
{
    const feature* bend = flange.zone->get_OwningFeature();
    const std::string turned = "The bend " + (bend != nullptr ? quoted(bend->get_FeatureName()) : std::string()) +
                               ", turned to " + services::ddx_double_to_text(flange.zone->get_Angle()) + " degrees, ";
    const std::string wall = "its wall " + name_of(flange.wall);
    // What a pair that meets, or cannot be measured, is told as; runs is
    // the wall, or empty for the bend itself.
    const auto told = [&](Meeting meeting, const std::string& runs, const std::string& what) -> std::string {
        const std::string back = (runs.empty() ? "" : " " + runs) + " back through " + what + ".";
        if (meeting == Meeting::through)
            return turned + "would run" + back;
        if (meeting == Meeting::unmeasured)
            return turned + "cannot be checked for running" + back;
        return {};
    };
    if (std::string why = told(meeting_of(flange.wall->get_Body3D(), flange.zone->get_Body3D()), wall,
                               "the bend itself");
        !why.empty())
        return why;
    if (bend == nullptr)
        return {};
    for (feature* f = bend->get_PreviousFeature(); f != nullptr; f = f->get_PreviousFeature())
        for (flat_object* plate : solid_plates_of(f)) {
            if (plate == flange.zone)
                continue;
            if (std::string why = told(meeting_of(flange.zone->get_Body3D(), plate->get_Body3D()), "",
                                       name_of(plate));
                !why.empty())
                return why;
            if (std::string why = told(meeting_of(flange.wall->get_Body3D(), plate->get_Body3D()), wall,
                                       name_of(plate));
                !why.empty())
                return why;
        }
    return {};
}

}  // namespace

std::string bent_back_clearance_refusal(smpart* part)
{
    if (part == nullptr)
        return {};
    for (const BentBackFlange& flange : bent_back_flanges(part))
        if (std::string why = refusal_for(flange); !why.empty())
            return why;
    return {};
}
