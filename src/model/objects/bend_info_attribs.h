#pragma once

// What the system knows about how a bend is to be made.
//
// bendinfo sits on a bend face and carries the compensation data and the
// tooling the user stored for that bend: wanted K-factor and radius, the
// K-factor computed from them, inner radius, internal angle, thickness, die
// and punch. The attributes stored together for one bend form a chain
// (NextBendinfo / PreviousBendinfo, first face group before the second).
// A face carrying one counts as a bend face for the unfold; with Enable 1 the
// unfold takes its wanted K-factor and radius.
//
// bendinfo_designer sits on a part and carries the press-brake tooling for
// all its bends; the part's default inner radius comes from it.
//
// Records after attrib_qvl's. bendinfo: next, previous (pointers), Enable;
// CalculatedKFactor, InnerRadius, InternalBendAngle, Thickness,
// WantedKFactor, WantedRadius; HasTools, DieName, DieWidth, DieRadius,
// DieAngle, PunchName, PunchRadius; FacePlacement, five reserved integers,
// reals and texts; from model version 157 Version, PunchCatalogue,
// DieCatalogue. bendinfo_designer: PunchName, PunchRadius, DieName, DieWidth,
// DieRadius, DieAngle; from 157 Version, PunchCatalogue, DieCatalogue.
// Older files read Version 1 and empty catalogues.

#include "model/framework/attrib_qvl.h"
#include "model/framework/model_links.h"
#include "model/framework/model_record.h"

#include <array>
#include <string>
#include <vector>

class bendinfo : public attrib_qvl {
    KERNEL_ENTITY_DECL(bendinfo, attrib_qvl)
public:
    explicit bendinfo(ENTITY* owner = nullptr);

    bendinfo* get_NextBendinfo() const { return next_; }
    void set_NextBendinfo(bendinfo* a) { set_field(next_, a); }
    bendinfo* get_PreviousBendinfo() const { return previous_; }
    void set_PreviousBendinfo(bendinfo* a) { set_field(previous_, a); }

    int get_Enable() const { return enable_; }
    void set_Enable(int on) { set_field(enable_, on); }
    double get_CalculatedKFactor() const { return calculated_k_factor_; }
    void set_CalculatedKFactor(double k) { set_field(calculated_k_factor_, k); }
    double get_InnerRadius() const { return inner_radius_; }
    void set_InnerRadius(double r) { set_field(inner_radius_, r); }
    double get_InternalBendAngle() const { return internal_bend_angle_; }
    void set_InternalBendAngle(double a) { set_field(internal_bend_angle_, a); }
    double get_Thickness() const { return thickness_; }
    void set_Thickness(double t) { set_field(thickness_, t); }
    double get_WantedKFactor() const { return wanted_k_factor_; }
    void set_WantedKFactor(double k) { set_field(wanted_k_factor_, k); }
    double get_WantedRadius() const { return wanted_radius_; }
    void set_WantedRadius(double r) { set_field(wanted_radius_, r); }

    int get_HasTools() const { return has_tools_; }
    void set_HasTools(int on) { set_field(has_tools_, on); }
    std::string get_DieName() const { return die_name_; }
    void set_DieName(std::string name) { set_field(die_name_, std::move(name)); }
    double get_DieWidth() const { return die_width_; }
    void set_DieWidth(double w) { set_field(die_width_, w); }
    double get_DieRadius() const { return die_radius_; }
    void set_DieRadius(double r) { set_field(die_radius_, r); }
    double get_DieAngle() const { return die_angle_; }
    void set_DieAngle(double a) { set_field(die_angle_, a); }
    std::string get_PunchName() const { return punch_name_; }
    void set_PunchName(std::string name) { set_field(punch_name_, std::move(name)); }
    double get_PunchRadius() const { return punch_radius_; }
    void set_PunchRadius(double r) { set_field(punch_radius_, r); }
    // 1: the owner is in the bend's first face group, 2: in its second.
    int get_FacePlacement() const { return face_placement_; }
    void set_FacePlacement(int group) { set_field(face_placement_, group); }

    // Reserved values, i from 1 to 5; kept, saved and copied like the rest.
    int get_ReservedInt(int i) const { return reserved_ints_.at(i - 1); }
    void set_ReservedInt(int i, int v);
    double get_ReservedReal(int i) const { return reserved_reals_.at(i - 1); }
    void set_ReservedReal(int i, double v);
    std::string get_ReservedText(int i) const { return reserved_texts_.at(i - 1); }
    void set_ReservedText(int i, std::string v);

    int get_Version() const { return version_; }
    void set_Version(int v) { set_field(version_, v); }
    std::string get_PunchCatalogue() const { return punch_catalogue_; }
    void set_PunchCatalogue(std::string name) { set_field(punch_catalogue_, std::move(name)); }
    std::string get_DieCatalogue() const { return die_catalogue_; }
    void set_DieCatalogue(std::string name) { set_field(die_catalogue_, std::move(name)); }

    // Live bendinfo attributes are known by address, so that a chain walk
    // never follows a link to one that has been deleted (a copy made outside
    // a model read keeps its source's links, which nothing clears).
    static bool is_live(const bendinfo* a);

private:
    // Registers the address of every bendinfo object, copies and backups
    // too, for as long as it exists.
    struct live_mark {
        live_mark();
        live_mark(const live_mark&);
        live_mark& operator=(const live_mark&) { return *this; }
        ~live_mark();
    };

    live_mark live_;
    bendinfo* next_ = nullptr;
    bendinfo* previous_ = nullptr;
    int enable_ = 1;
    double calculated_k_factor_ = 0.0;
    double inner_radius_ = 0.0;
    double internal_bend_angle_ = 0.0;
    double thickness_ = 0.0;
    double wanted_k_factor_ = 0.0;
    double wanted_radius_ = 0.0;
    int has_tools_ = 0;
    std::string die_name_;
    double die_width_ = 0.0;
    double die_radius_ = 0.0;
    double die_angle_ = 0.0;
    std::string punch_name_;
    double punch_radius_ = 0.0;
    int face_placement_ = 0;
    std::array<int, 5> reserved_ints_{};
    std::array<double, 5> reserved_reals_{};
    std::array<std::string, 5> reserved_texts_{};
    int version_ = 1;
    std::string punch_catalogue_;
    std::string die_catalogue_;

    static auto own_links()
    {
        return link_table<bendinfo>(model_link(&bendinfo::next_, "Next bendinfo"),
                                    model_link(&bendinfo::previous_, "Previous bendinfo"));
    }
    // The tooling version and catalogues came with model version 157; older
    // records are version 1 without catalogues.
    static auto own_fields()
    {
        using B = bendinfo;
        return model_record<B>(
            record_link(&B::next_), record_link(&B::previous_), record_int(&B::enable_, "Enable"),
            record_real(&B::calculated_k_factor_, "Calculated K_Factor"), record_real(&B::inner_radius_, "Inner radie"),
            record_real(&B::internal_bend_angle_, "Internal bend angle"), record_real(&B::thickness_, "Thickness"),
            record_real(&B::wanted_k_factor_, "Wanted K_Factor"), record_real(&B::wanted_radius_, "Wanted radie"),
            record_int(&B::has_tools_, "Has tools"), record_string(&B::die_name_, "Die name"),
            record_real(&B::die_width_, "Die width"), record_real(&B::die_radius_, "Die radie"),
            record_real(&B::die_angle_, "Die angle"), record_string(&B::punch_name_, "Punch name"),
            record_real(&B::punch_radius_, "Punch radie"), record_int(&B::face_placement_, "Face placement"),
            record_int_array(&B::reserved_ints_), record_real_array(&B::reserved_reals_),
            record_string_array(&B::reserved_texts_), record_int(&B::version_, "Version").since(157, 1),
            record_string(&B::punch_catalogue_, "Punch catalogue").since(157, ""),
            record_string(&B::die_catalogue_, "Die catalogue ").since(157, ""));
    }
};

class bendinfo_designer : public attrib_qvl {
    KERNEL_ENTITY_DECL(bendinfo_designer, attrib_qvl)
public:
    explicit bendinfo_designer(ENTITY* owner = nullptr);

    std::string get_PunchName() const { return punch_name_; }
    void set_PunchName(std::string name) { set_field(punch_name_, std::move(name)); }
    double get_PunchRadius() const { return punch_radius_; }
    void set_PunchRadius(double r) { set_field(punch_radius_, r); }
    std::string get_DieName() const { return die_name_; }
    void set_DieName(std::string name) { set_field(die_name_, std::move(name)); }
    double get_DieWidth() const { return die_width_; }
    void set_DieWidth(double w) { set_field(die_width_, w); }
    double get_DieRadius() const { return die_radius_; }
    void set_DieRadius(double r) { set_field(die_radius_, r); }
    // Radians.
    double get_DieAngle() const { return die_angle_; }
    void set_DieAngle(double a) { set_field(die_angle_, a); }
    int get_Version() const { return version_; }
    void set_Version(int v) { set_field(version_, v); }
    std::string get_PunchCatalogue() const { return punch_catalogue_; }
    void set_PunchCatalogue(std::string name) { set_field(punch_catalogue_, std::move(name)); }
    std::string get_DieCatalogue() const { return die_catalogue_; }
    void set_DieCatalogue(std::string name) { set_field(die_catalogue_, std::move(name)); }

    // The inner radius this tooling gives a bend of the angle (radians) in a
    // sheet of the thickness: the press-brake radius rule with the included
    // angle pi - angle. False, saying why in why_not (when given), when the
    // rule has no answer (no current material for the material rule).
    bool get_InnerRadius(double angle, double thickness, const std::string& material, double& radius,
                         std::string* why_not = nullptr) const;

private:
    std::string punch_name_;
    double punch_radius_ = 0.0;
    std::string die_name_;
    double die_width_ = 0.0;
    double die_radius_ = 0.0;
    double die_angle_ = 0.0;
    int version_ = 1;
    std::string punch_catalogue_;
    std::string die_catalogue_;

    static auto own_fields()
    {
        using B = bendinfo_designer;
        return model_record<B>(record_string(&B::punch_name_, "Punch name"),
                               record_real(&B::punch_radius_, "Punch radius"), record_string(&B::die_name_, "Die name"),
                               record_real(&B::die_width_, "Die width"), record_real(&B::die_radius_, "Die radius"),
                               record_real(&B::die_angle_, "Die angle[rad]"),
                               record_int(&B::version_, "Version").since(157, 1),
                               record_string(&B::punch_catalogue_, "Punch catalogue").since(157, ""),
                               record_string(&B::die_catalogue_, "Die catalogue").since(157, ""));
    }
};

// The first attribute of the class on the entity, or none.
bendinfo* find_bendinfo(const ENTITY* e);
bendinfo_designer* find_bendinfo_designer(const ENTITY* e);

// The chain of one bend from its head, starting anywhere in it. A link is
// followed only to a live attribute that links back, and never twice, so a
// copy that still names its source's neighbours is a chain of its own.
std::vector<bendinfo*> bendinfo_chain(bendinfo* member);

bool is_bendinfo(const ENTITY* e);
bool is_bendinfo_designer(const ENTITY* e);
