/*
 * Answers for the tooling and compensation attributes of bends and walks the chain that links
 * those of one bend. A bendinfo holds a member that enters its own address in a shared set when
 * constructed and removes it when destroyed, so a stale link can be tested before it is followed.
 * bendinfo_chain makes that test at each step. The designer attribute instead hands its die and
 * punch values to the press-brake radius rule.
 */
#include "model/objects/bend_info_attribs.h"

#include "model/framework/find_attrib.h"
#include "model/framework/model_version.h"
#include "model/part/k_factor_source.h"

#include <numbers>
#include <unordered_set>

KERNEL_ENTITY_DEF_RECORD(bendinfo, "bendinfo")
KERNEL_ENTITY_DEF_RECORD(bendinfo_designer, "bendinfo_designer")

namespace {

std::unordered_set<const void*>& live_marks()
{
    static std::unordered_set<const void*> live;
    return live;
}
}  // namespace

// ---- bendinfo -------------------------------------------------------------------------------------

bendinfo::live_mark::live_mark() { live_marks().insert(this); }
// A copy lives at its own address, so it registers that rather than sharing the source's mark.
bendinfo::live_mark::live_mark(const live_mark&) { live_marks().insert(this); }
bendinfo::live_mark::~live_mark() { live_marks().erase(this); }

bendinfo::bendinfo(ENTITY* owner) : attrib_qvl(owner) {}

// The member's address is only computed and compared, never read through,
// until it is known live.
bool bendinfo::is_live(const bendinfo* a) { return a != nullptr && live_marks().count(&a->live_) != 0; }

void bendinfo::set_ReservedInt(int i, int v)
{
    // The backup precedes the write so that undo can restore the old value. Slots count from 1: i
    // = 5 writes element 4, while 0 or 6 makes at() throw.
    backup();
    reserved_ints_.at(i - 1) = v;
}

void bendinfo::set_ReservedReal(int i, double v)
{
    backup();
    reserved_reals_.at(i - 1) = v;
}

void bendinfo::set_ReservedText(int i, std::string v)
{
    backup();
    reserved_texts_.at(i - 1) = std::move(v);
}

// The reserved values and nothing between "Face placement" and "Version"
// are printed.
// ---- bendinfo_designer ----------------------------------------------------------------------------

bendinfo_designer::bendinfo_designer(ENTITY* owner) : attrib_qvl(owner) {}

bool bendinfo_designer::get_InnerRadius(double angle, double thickness, const std::string& material, double& radius,
                                        std::string* why_not) const
{
    // A bend of pi/3 is passed on as the included angle 2*pi/3.
    const CompensationAnswer answer = bend_radius_by_tooling(std::numbers::pi - angle, thickness, material, die_width_,
                                                             die_radius_, die_angle_, punch_radius_);
    if (!answer.value) {
        if (why_not != nullptr)
            *why_not = answer.why_not;
        return false;
    }
    radius = *answer.value;
    return true;
}

// ---- finders and the chain ------------------------------------------------------------------------

bendinfo* find_bendinfo(const ENTITY* e) { return find_first_attrib<bendinfo>(e); }
bendinfo_designer* find_bendinfo_designer(const ENTITY* e) { return find_first_attrib<bendinfo_designer>(e); }

std::vector<bendinfo*> bendinfo_chain(bendinfo* member)
{
    std::vector<bendinfo*> chain;
    if (!bendinfo::is_live(member))
        return chain;
    // seen ends the walk on a ring: with A and B linked both ways round, starting at A makes B the
    // head and stops when A turns up again.
    std::unordered_set<const bendinfo*> seen{member};
    bendinfo* head = member;
    for (bendinfo* p = head->get_PreviousBendinfo();
         bendinfo::is_live(p) && p->get_NextBendinfo() == head && seen.insert(p).second;
         p = head->get_PreviousBendinfo())
        head = p;
    chain.push_back(head);
    // Restarted, since the forward walk passes again through members met on the way back.
    seen = {head};
    for (bendinfo* n = head->get_NextBendinfo();
         bendinfo::is_live(n) && n->get_PreviousBendinfo() == chain.back() && seen.insert(n).second;
         n = chain.back()->get_NextBendinfo())
        chain.push_back(n);
    return chain;
}

bool is_bendinfo(const ENTITY* e) { return is_type<bendinfo>(e); }
bool is_bendinfo_designer(const ENTITY* e) { return is_type<bendinfo_designer>(e); }
