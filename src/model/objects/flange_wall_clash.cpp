#include "model/objects/flange_wall_clash.h"

#include "model/design/feature.h"
#include "model/objects/bend_object.h"
#include "model/objects/bent_back_clearance.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_interval.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <vector>

// Named: the unity build puts the rule beside bent_back_clearance.cpp,
// whose own helpers have the same short names.
namespace flange_clash {
namespace {

// Shared volume up to this part of the smaller solid's volume is the
// round-off of two solids that touch, at any size.
constexpr double touching_fraction = 1e-6;
// A clash measured again after an edit elsewhere differs from the one
// noted before it by round-off alone.
constexpr double same_clash = 1e-7;
constexpr double not_measured = -1.0;

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// A flange as the part holds it: its bend zone and the flats hanging from
// the zone, each with its placed box.
struct Member {
    flat_object* solid = nullptr;
    SPAbox box;
};

struct Flange {
    bend_object* zone = nullptr;
    std::vector<Member> members;
};

Member member_of(flat_object* flat)
{
    BODY* body = flat->get_Body3D();
    const SPAtransf placed = get_owner_body_transf(body);
    return {flat, get_body_box(body, &placed)};
}

// The part's flanges in feature order: a zone opens its flange, a flat
// whose origin lies on a zone joins that zone's flange.
std::vector<Flange> flanges_of(smpart* part)
{
    std::vector<Flange> flanges;
    const auto flange_of = [&](const flat_object* zone) -> Flange* {
        for (Flange& f : flanges)
            if (f.zone == zone)
                return &f;
        return nullptr;
    };
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        for (flat_object* flat : solid_plates_of(f)) {
            if (is_bend_object(flat)) {
                if (Flange* known = flange_of(flat))
                    known->members.push_back(member_of(flat));
                else
                    flanges.push_back({static_cast<bend_object*>(flat), {member_of(flat)}});
                continue;
            }
            flat_object* from = flat->get_OriginReference().get_FlatObject();
            if (from == flat || !is_bend_object(from) || from->get_Body3D() == nullptr)
                continue;
            if (Flange* known = flange_of(from))
                known->members.push_back(member_of(flat));
            else
                flanges.push_back({static_cast<bend_object*>(from), {member_of(flat)}});
        }
    // A wall may come before its zone in the listing: the zone's own entry
    // then follows it into the same flange.
    return flanges;
}

double volume_of(BODY* body)
{
    double volume = 0.0;
    return api_body_volume(body, volume).ok() ? std::fabs(volume) : 0.0;
}

int lumps_of(const BODY* body)
{
    int count = 0;
    for (const LUMP* l = body != nullptr ? body->lump() : nullptr; l != nullptr; l = l->next())
        ++count;
    return count;
}

// The volume two placed solids share beyond a touch: 0 when they only
// touch or stand apart, not_measured when the engine cannot tell.
double clash_between(const Member& a, const Member& b)
{
    // Boxes that only touch hold solids that only touch.
    const double reach = std::min(a.box.high().x() - a.box.low().x(), b.box.high().x() - b.box.low().x());
    if (!overlap(a.box, b.box, -1e-9 * std::max(1.0, reach)))
        return 0.0;
    double shared = 0.0;
    if (!api_shared_volume(a.solid->get_Body3D(), b.solid->get_Body3D(), shared).ok())
        return not_measured;
    const double smaller = std::min(volume_of(a.solid->get_Body3D()), volume_of(b.solid->get_Body3D()));
    return shared > touching_fraction * smaller ? shared : 0.0;
}

std::string flange_named(const Flange& flange)
{
    const feature* bend = flange.zone->get_OwningFeature();
    return "the flange with bend " + (bend != nullptr ? quoted(bend->get_FeatureName()) : std::string("\"\""));
}

std::string part_named(const Flange& flange, const flat_object* solid)
{
    return (solid == flange.zone ? "the bend of " : "the wall of ") + flange_named(flange);
}

std::string capitalised(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string shown(double value) { return COptionsHolder::FormatValue(value, false, true); }

// What a clash found is told as: the later flange first, running into the
// earlier one.
std::string told_clash(const Flange& later, const flat_object* a, const Flange& earlier, const flat_object* b,
                       double shared)
{
    const std::string subject = capitalised(part_named(later, a));
    if (shared < 0.0)
        return subject + " cannot be checked for running into " + part_named(earlier, b) + ".";
    return subject + " would run into " + part_named(earlier, b) + ": the two would overlap by a volume of " +
           shown(shared) + ".";
}

std::string told_pieces(const Flange& flange, const flat_object* solid, int lumps)
{
    const std::string pieces = lumps == 2 ? "in two" : "into " + std::to_string(lumps) + " pieces";
    return capitalised(part_named(flange, solid)) + " would be cut " + pieces + " by a cut beside it.";
}

// Every flange solid in pieces and every clash of two flanges' solids,
// until the visitor answers true. The visitor gets the pair (a solid with
// itself for one in pieces) and what it measures: its shared volume, or
// its lump count.
using Visitor = std::function<bool(const Flange&, const flat_object*, const Flange&, const flat_object*, double,
                                   const std::string&)>;

void visit_clashes(smpart* part, const Visitor& visit)
{
    if (part == nullptr)
        return;
    const std::vector<Flange> flanges = flanges_of(part);
    for (const Flange& flange : flanges)
        for (const Member& m : flange.members)
            if (const int lumps = lumps_of(m.solid->get_Body3D()); lumps > 1)
                if (visit(flange, m.solid, flange, m.solid, lumps, told_pieces(flange, m.solid, lumps)))
                    return;
    for (std::size_t j = 1; j < flanges.size(); ++j)
        for (std::size_t i = 0; i < j; ++i)
            for (const Member& a : flanges[j].members)
                for (const Member& b : flanges[i].members) {
                    const double shared = clash_between(a, b);
                    if (shared == 0.0)
                        continue;
                    if (visit(flanges[j], a.solid, flanges[i], b.solid, shared,
                              told_clash(flanges[j], a.solid, flanges[i], b.solid, shared)))
                        return;
                }
}

}  // namespace
}  // namespace flange_clash

using flange_clash::Flange;
using flange_clash::same_clash;
using flange_clash::touching_fraction;
using flange_clash::visit_clashes;

FlangeClashes FlangeClashes::of(smpart* part)
{
    FlangeClashes held;
    visit_clashes(part, [&](const Flange&, const flat_object* a, const Flange&, const flat_object* b, double measured,
                            const std::string&) {
        held.note(a, b, measured);
        return false;
    });
    return held;
}

void FlangeClashes::note(const flat_object* a, const flat_object* b, double shared) { shared_[{a, b}] = shared; }

bool FlangeClashes::holds(const flat_object* a, const flat_object* b, double shared) const
{
    const auto found = shared_.find({a, b});
    if (found == shared_.end())
        return false;
    // Either unmeasured: nothing tells that the edit made it worse.
    if (found->second < 0.0 || shared < 0.0)
        return true;
    return shared <= found->second * (1.0 + same_clash) + touching_fraction * found->second;
}

std::string flange_wall_clash_refusal(smpart* part, const FlangeClashes& held)
{
    std::string why;
    visit_clashes(part, [&](const Flange&, const flat_object* a, const Flange&, const flat_object* b, double measured,
                            const std::string& told) {
        if (held.holds(a, b, measured))
            return false;
        why = told;
        return true;
    });
    return why;
}
