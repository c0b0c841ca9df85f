#include "model/objects/bend_info_attribs.h"

#include "model/framework/find_attrib.h"
#include "model/framework/model_version.h"
#include "model/part/k_factor_source.h"

#include <numbers>
#include <unordered_set>

KERNEL_ENTITY_DEF(bendinfo, "bendinfo")
KERNEL_ENTITY_DEF(bendinfo_designer, "bendinfo_designer")

namespace {

// Model versions from which the tooling version and catalogues are saved.
constexpr int catalogue_version = 157;

std::unordered_set<const void*>& live_marks()
{
    static std::unordered_set<const void*> live;
    return live;
}

// The tooling version and catalogues, saved from catalogue_version on; older
// files read version 1 and no catalogues.
void read_tooling_version(int& version, std::string& punch_catalogue, std::string& die_catalogue)
{
    version = 1;
    punch_catalogue.clear();
    die_catalogue.clear();
    if (get_file_model_version() >= catalogue_version) {
        version = read_int();
        punch_catalogue = read_string();
        die_catalogue = read_string();
    }
}

}  // namespace

// ---- bendinfo -------------------------------------------------------------------------------------

bendinfo::live_mark::live_mark() { live_marks().insert(this); }
bendinfo::live_mark::live_mark(const live_mark&) { live_marks().insert(this); }
bendinfo::live_mark::~live_mark() { live_marks().erase(this); }

bendinfo::bendinfo(ENTITY* owner) : attrib_qvl(owner) {}

// The member's address is only computed and compared, never read through,
// until it is known live.
bool bendinfo::is_live(const bendinfo* a) { return a != nullptr && live_marks().count(&a->live_) != 0; }

void bendinfo::set_ReservedInt(int i, int v)
{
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

void bendinfo::save_common(ENTITY_LIST& list) const
{
    write_id_level("bendinfo", LEVEL);
    attrib_qvl::save_common(list);
    write_ptr(next_, list);
    write_ptr(previous_, list);
    write_int(enable_);
    for (double v :
         {calculated_k_factor_, inner_radius_, internal_bend_angle_, thickness_, wanted_k_factor_, wanted_radius_})
        write_real(v);
    write_int(has_tools_);
    write_string(die_name_);
    write_real(die_width_);
    write_real(die_radius_);
    write_real(die_angle_);
    write_string(punch_name_);
    write_real(punch_radius_);
    write_int(face_placement_);
    for (int v : reserved_ints_)
        write_int(v);
    for (double v : reserved_reals_)
        write_real(v);
    for (const std::string& v : reserved_texts_)
        write_string(v);
    write_int(version_);
    write_string(punch_catalogue_);
    write_string(die_catalogue_);
}

void bendinfo::restore_common()
{
    attrib_qvl::restore_common();
    read_ptr(next_);
    read_ptr(previous_);
    enable_ = read_int();
    for (double* v : {&calculated_k_factor_, &inner_radius_, &internal_bend_angle_, &thickness_, &wanted_k_factor_,
                      &wanted_radius_})
        *v = read_real();
    has_tools_ = read_int();
    die_name_ = read_string();
    die_width_ = read_real();
    die_radius_ = read_real();
    die_angle_ = read_real();
    punch_name_ = read_string();
    punch_radius_ = read_real();
    face_placement_ = read_int();
    for (int& v : reserved_ints_)
        v = read_int();
    for (double& v : reserved_reals_)
        v = read_real();
    for (std::string& v : reserved_texts_)
        v = read_string();
    read_tooling_version(version_, punch_catalogue_, die_catalogue_);
}

void bendinfo::copy_fields(const bendinfo& from)
{
    enable_ = from.enable_;
    calculated_k_factor_ = from.calculated_k_factor_;
    inner_radius_ = from.inner_radius_;
    internal_bend_angle_ = from.internal_bend_angle_;
    thickness_ = from.thickness_;
    wanted_k_factor_ = from.wanted_k_factor_;
    wanted_radius_ = from.wanted_radius_;
    has_tools_ = from.has_tools_;
    die_name_ = from.die_name_;
    die_width_ = from.die_width_;
    die_radius_ = from.die_radius_;
    die_angle_ = from.die_angle_;
    punch_name_ = from.punch_name_;
    punch_radius_ = from.punch_radius_;
    face_placement_ = from.face_placement_;
    reserved_ints_ = from.reserved_ints_;
    reserved_reals_ = from.reserved_reals_;
    reserved_texts_ = from.reserved_texts_;
    version_ = from.version_;
    punch_catalogue_ = from.punch_catalogue_;
    die_catalogue_ = from.die_catalogue_;
}

// The reserved values and nothing between "Face placement" and "Version"
// are printed.
void bendinfo::debug_fields(FILE* fp) const
{
    debug_int("Enable", enable_, fp);
    debug_real("Calculated K_Factor", calculated_k_factor_, fp);
    debug_real("Inner radie", inner_radius_, fp);
    debug_real("Internal bend angle", internal_bend_angle_, fp);
    debug_real("Thickness", thickness_, fp);
    debug_real("Wanted K_Factor", wanted_k_factor_, fp);
    debug_real("Wanted radie", wanted_radius_, fp);
    debug_int("Has tools", has_tools_, fp);
    debug_string("Die name", die_name_.c_str(), fp);
    debug_real("Die width", die_width_, fp);
    debug_real("Die radie", die_radius_, fp);
    debug_real("Die angle", die_angle_, fp);
    debug_string("Punch name", punch_name_.c_str(), fp);
    debug_real("Punch radie", punch_radius_, fp);
    debug_int("Face placement", face_placement_, fp);
    debug_int("Version", version_, fp);
    debug_string("Punch catalogue", punch_catalogue_.c_str(), fp);
    debug_string("Die catalogue ", die_catalogue_.c_str(), fp);
}

// ---- bendinfo_designer ----------------------------------------------------------------------------

bendinfo_designer::bendinfo_designer(ENTITY* owner) : attrib_qvl(owner) {}

void bendinfo_designer::save_common(ENTITY_LIST& list) const
{
    write_id_level("bendinfo_designer", LEVEL);
    attrib_qvl::save_common(list);
    write_string(punch_name_);
    write_real(punch_radius_);
    write_string(die_name_);
    write_real(die_width_);
    write_real(die_radius_);
    write_real(die_angle_);
    write_int(version_);
    write_string(punch_catalogue_);
    write_string(die_catalogue_);
}

void bendinfo_designer::restore_common()
{
    attrib_qvl::restore_common();
    punch_name_ = read_string();
    punch_radius_ = read_real();
    die_name_ = read_string();
    die_width_ = read_real();
    die_radius_ = read_real();
    die_angle_ = read_real();
    read_tooling_version(version_, punch_catalogue_, die_catalogue_);
}

void bendinfo_designer::copy_fields(const bendinfo_designer& from)
{
    punch_name_ = from.punch_name_;
    punch_radius_ = from.punch_radius_;
    die_name_ = from.die_name_;
    die_width_ = from.die_width_;
    die_radius_ = from.die_radius_;
    die_angle_ = from.die_angle_;
    version_ = from.version_;
    punch_catalogue_ = from.punch_catalogue_;
    die_catalogue_ = from.die_catalogue_;
}

void bendinfo_designer::debug_fields(FILE* fp) const
{
    debug_string("Punch name", punch_name_.c_str(), fp);
    debug_real("Punch radius", punch_radius_, fp);
    debug_string("Die name", die_name_.c_str(), fp);
    debug_real("Die width", die_width_, fp);
    debug_real("Die radius", die_radius_, fp);
    debug_real("Die angle[rad]", die_angle_, fp);
    debug_int("Version", version_, fp);
    debug_string("Punch catalogue", punch_catalogue_.c_str(), fp);
    debug_string("Die catalogue", die_catalogue_.c_str(), fp);
}

bool bendinfo_designer::get_InnerRadius(double angle, double thickness, const std::string& material, double& radius,
                                        std::string* why_not) const
{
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
    std::unordered_set<const bendinfo*> seen{member};
    bendinfo* head = member;
    for (bendinfo* p = head->get_PreviousBendinfo();
         bendinfo::is_live(p) && p->get_NextBendinfo() == head && seen.insert(p).second;
         p = head->get_PreviousBendinfo())
        head = p;
    chain.push_back(head);
    seen = {head};
    for (bendinfo* n = head->get_NextBendinfo();
         bendinfo::is_live(n) && n->get_PreviousBendinfo() == chain.back() && seen.insert(n).second;
         n = chain.back()->get_NextBendinfo())
        chain.push_back(n);
    return chain;
}

bool is_bendinfo(const ENTITY* e) { return is_type<bendinfo>(e); }
bool is_bendinfo_designer(const ENTITY* e) { return is_type<bendinfo_designer>(e); }
