#pragma once

#include "model/framework/model_links.h"
#include "model/design/design_entity.h"

#include <string>

class smpart;

// The base of every feature of a part's history: its place in the part's
// feature list (or the model root's own list when it has no part), its name,
// its chain of snap points, the suppress and delete commands, and the
// operations the regeneration and body collection use.
//
// Record after design_entity's: part, next feature, previous feature
// (pointers); below version 113 a group owner pointer; below 107 an integer
// giving bit 0 of State; name; first snap point (109); last snap point (118).
class feature : public design_entity {
    KERNEL_ENTITY_DECL(feature, design_entity)
public:
    feature() = default;
    // With a part the feature joins the end of its feature list.
    feature(smpart* part, std::string name);

    smpart* get_SMPart() const { return part_; }
    feature* get_NextFeature() const { return next_; }
    feature* get_PreviousFeature() const { return previous_; }
    void set_SMPart(smpart* part);
    void set_NextFeature(feature* f);
    void set_PreviousFeature(feature* f);
    void set_FeatureName(const std::string& name);
    std::string get_FeatureName() const { return name_; }
    void set_Expanded(bool on) { expanded_ = on; }
    bool get_Expanded() const { return expanded_; }
    bool get_DisplayPending() const { return display_pending_; }
    void set_DisplayPending(bool on);
    double get_Thickness() const;

    // Snap-point chain, from the first through the next links.
    void add_SnapPoint(ATTRIB* snap_point);
    void remove_SnapPoint(ATTRIB* snap_point);
    void detach_SnapPoint(ATTRIB* snap_point);
    ATTRIB* get_SnapPoint() const { return first_snap_; }
    ATTRIB* get_LastSnapPoint() const;
    void set_LastSnapPoint(ATTRIB* snap_point);

    void lose() override;
    // A copy starts without snap points: they hang on this feature, which
    // detaches them when it goes, and a copy that shared the chain would
    // detach them a second time.
    void fixup_copy(ENTITY* copy) const override;

    void erase() override;
    void detach() override;
    void attach(ENTITY* follow, int flag) override;
    // The "Feature" popup: the display-object switch, "Show All", edit,
    // suppress or un-suppress (the part's first two features cannot be
    // suppressed), delete.
    bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag) override;
    bool on_context_menu_command(IVMDisplayObject* object, int command_id) override;
    bool edit(int flag) override;
    bool set_StringParameter(ParameterId id, const std::string& text) override;
    std::string get_StringParameter(ParameterId id) const override;
    void collect_if_depends(ENTITY_LIST& list) override;
    void collect_following_dependents(ENTITY_LIST& list) override;
    void collect_if_references(ENTITY_LIST& list, int flag) override;
    void collect_preceding_dependents(ENTITY_LIST& list) override;
    bool is_in_list(const ENTITY_LIST& list) const override;

    // Feature operations with the base behaviour.
    virtual bool needs_FullRegeneration() { return false; }
    // Whether `changed` now holds values this feature was shaped with that
    // are no dependency of the history (a relief sized by the bend after
    // it): a regeneration from `changed` then rebuilds this feature too.
    virtual bool is_reshaped_by(const feature* /*changed*/) const { return false; }
    virtual void get_Objects(ENTITY_LIST&) {}
    virtual ENTITY* get_SketchPlane() { return nullptr; }
    virtual bool includes_AllObjects() { return true; }
    // Copies of the 2D bodies of the objects that make material (all of a
    // punch's when it includes them all); with rounded_ends the first object
    // whose ends can be rounded gives that body instead and ends the
    // collection. The caller owns the copies.
    virtual void collect_Bodies2D(ENTITY_LIST& list, bool rounded_ends, double percentage);
    // Copies of the 3D bodies of the objects that make material.
    virtual void collect_Bodies3D(ENTITY_LIST& list);
    virtual bool get_DimensionLabel(int /*index*/, SPAposition& /*position*/, std::string& /*text*/) { return false; }
    // What is wrong with the lists the feature keeps, as read from a file
    // (a chain that loops, a back link that disagrees, an entry of another
    // owner), with the entity where it shows in at; empty when nothing. The
    // base checks the chain of snap points; kinds with lists of their own
    // add theirs.
    virtual std::string find_ListFault(const ENTITY*& at) const;

    // Chain access for the part and model-root lists.
    feature* chain_next() const { return next_; }
    feature* chain_previous() const { return previous_; }
    void set_chain_next(feature* f) { set_NextFeature(f); }
    void set_chain_previous(feature* f) { set_PreviousFeature(f); }

private:
    void leave_lists();
    void suppress_with_dependents();
    void unsuppress_with_preceding();

    smpart* part_ = nullptr;
    feature* next_ = nullptr;
    feature* previous_ = nullptr;
    bool display_pending_ = true;
    std::string name_;
    ATTRIB* first_snap_ = nullptr;
    ATTRIB* last_snap_ = nullptr;
    bool expanded_ = false;

    // The two feature links print under each other's names, as always.
    static auto own_links()
    {
        return link_table<feature>(
            model_link(&feature::part_, "get_SMPart"), model_link(&feature::next_, "get_PreviousFeature"),
            model_link(&feature::previous_, "get_NextFeature"), model_link(&feature::first_snap_, "get_SnapPoint"),
            model_link(&feature::last_snap_, nullptr));
    }
    // Before 113 the group owner followed the links, and before 107 state
    // bit 0 as an integer; the last snap point is written as the list
    // finds it.
    static auto own_fields()
    {
        return model_record<feature>(
            record_link(&feature::part_), record_link(&feature::next_), record_link(&feature::previous_),
            record_hook(nullptr, &feature::restore_older_owner_and_state),
            record_string(&feature::name_, "Feature Name"), record_link(&feature::first_snap_).since(109),
            record_hook(&feature::save_last_snap, &feature::restore_last_snap));
    }
    void restore_older_owner_and_state(int version);
    void save_last_snap(ENTITY_LIST& list) const;
    void restore_last_snap(int version);
};

bool is_feature(const ENTITY* e);
