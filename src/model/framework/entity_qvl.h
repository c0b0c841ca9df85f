#pragma once

// Model classes include this header for the whole framework: the three
// root classes, regen_status and the model version.
#include "model/framework/attrib_qvl.h"
#include "model/framework/interface_types.h"
#include "model/framework/kvp.h"
#include "model/framework/model_record.h"
#include "model/framework/model_version.h"
#include "model/framework/regen_status.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"

#include <cstdint>
#include <string>

// The base of every model entity: display and state flags and the system's
// own virtual interface, with the defaults every class keeps unless it
// overrides them.
//
// Record: after the kernel's data, State (from model version 107) and
// Hidden (from 146) as integers; older files give 0 and false. The display
// flags ShowDisplayObjects and Highlighted are not saved.
class entity_qvl : public kvp {
    KERNEL_ENTITY_DECL(entity_qvl, kvp)
public:
    // State bits.
    static constexpr std::uint32_t STATE_BIT0 = 1;
    static constexpr std::uint32_t STATE_SUPPRESSED = 2;
    static constexpr std::uint32_t STATE_INVALID = 4;
    // Like bit 0, free for a class's own saved flag.
    static constexpr std::uint32_t STATE_BIT3 = 8;

    entity_qvl() = default;

    bool is_deepcopyable() const override { return false; }

    // Each changes only its own bit; the getters answer 1 or 0.
    void set_StateBit0(bool on);
    int get_StateBit0() const;
    void set_SuppressedBit(bool on);
    int get_Suppressed() const;
    void set_InvalidBit(bool on);
    int get_Invalid() const;
    void set_StateBit3(bool on);
    int get_StateBit3() const;
    std::uint32_t get_State() const { return state_; }

    // Regeneration stages: {done, this entity} unless overridden.
    virtual regen_status regenerate_placement();
    virtual regen_status regenerate_flat();
    virtual regen_status regenerate_solid();
    virtual regen_status regenerate_alignment();
    virtual regen_status regenerate_begin();
    virtual regen_status regenerate_end();
    virtual void update_display() {}
    virtual void update_from_references() {}
    virtual void update_hook() {}

    virtual bool set_ShowDisplayObjects(bool on);
    virtual bool get_ShowDisplayObjects() const { return show_display_objects_; }
    virtual bool set_Highlighted(bool on);
    virtual bool get_Highlighted() const { return highlighted_; }
    virtual bool set_Hidden(bool on);
    virtual bool get_Hidden() const { return hidden_; }
    // Setting invalid hides the display objects; clearing it does not show them.
    virtual bool set_Invalid(bool on);
    virtual bool set_Suppressed(bool on);
    virtual bool on_created(int flag);

    // Removes the entity for good (it is lost).
    virtual void erase();
    // Hides it, keeping it for an undo of its creation.
    virtual void detach();
    // Shows it again when a deletion is undone.
    virtual void attach(ENTITY* follow, int flag);

    virtual bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag);
    virtual bool on_context_menu_command(IVMDisplayObject* object, int command);
    // The same command with where its menu was opened; owners whose commands
    // place something at the pick override it. Default: the command above.
    virtual bool on_context_menu_command_at(const context_pick& pick, IVMDisplayObject* object, int command);
    virtual qvl_cursor get_Cursor();
    virtual bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag);
    virtual bool on_display_object_select(IVMInputPosition* position, IVMDisplayObject* object);
    virtual bool edit(int flag);
    virtual bool on_display_object_activate(IVMInputPosition* position, IVMDisplayObject* object);
    virtual bool on_widget_press(IVMInputPosition* position, IVMDisplayObject* object);
    virtual bool on_widget_release(IVMInputPosition* position, IVMDisplayObject* object);
    virtual bool on_widget_drag(IVMInputPosition* position, IVMDisplayObject* object);

    // Parameters: dialogs pass flag 1, undo events 0; the out argument gets
    // the value the entity actually took.
    virtual bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag);
    virtual bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag);
    // Default: takes the value as given; id 58 suppresses or restores.
    virtual bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag);
    virtual bool set_StringParameter(ParameterId id, const std::string& text);
    virtual bool set_SnapPointParameter(ParameterId id, ATTRIB* snap_point, int flag);
    virtual bool set_VertexReferenceParameter(ParameterId id, ENTITY* entity, int generation);
    virtual bool set_PositionParameter(ParameterId id, const SPAposition& position, SPAposition& taken, int flag,
                                       int extra);
    virtual bool set_PositionParameterTransformed(ParameterId id, const SPAposition& position, SPAposition& taken,
                                                  int flag, int extra);
    virtual bool set_TransformParameter(ParameterId id, SPAtransf transform, int flag);
    virtual double get_DoubleParameter(ParameterId id) const;
    virtual int get_IntegerParameter(ParameterId id) const;
    virtual bool get_BooleanParameter(ParameterId id) const;
    virtual std::string get_StringParameter(ParameterId id) const;
    virtual ATTRIB* get_SnapPointParameter(ParameterId id) const;
    virtual SPAposition get_PositionParameter(ParameterId id) const;
    virtual SPAvector get_VectorParameter(ParameterId id) const;
    virtual SPAtransf get_TransformParameter(ParameterId id) const;

    // Dependency collection.
    virtual void collect_if_depends(ENTITY_LIST& list);
    virtual bool depends_on(const ENTITY_LIST& list) const;
    virtual void collect_following_dependents(ENTITY_LIST& /*list*/) {}
    virtual void collect_if_references(ENTITY_LIST& list, int flag);
    virtual bool references(const ENTITY_LIST& list, int flag) const;
    virtual void collect_preceding_dependents(ENTITY_LIST& /*list*/) {}

    // Membership in an owner's list or group. The owners are entity_qvl;
    // others have no members and are passed by.
    virtual bool move_between_owners(ENTITY* old_owner, ENTITY* new_owner, ENTITY* follow);
    virtual void remove_member(ENTITY* /*member*/) {}
    virtual void insert_member(ENTITY* /*member*/, ENTITY* /*follow*/) {}
    virtual void append_member(ENTITY* /*member*/) {}

private:
    void set_state_bit(std::uint32_t bit, bool on);

    bool show_display_objects_ = false;
    std::uint32_t state_ = 0;
    bool hidden_ = false;
    bool highlighted_ = false;

    // The display flags are not saved: a copy and a read start them afresh.
    static auto own_fields()
    {
        return model_record<entity_qvl>(record_int(&entity_qvl::state_, "State").since(107),
                                        record_flag(&entity_qvl::hidden_, "Hidden").since(146));
    }
};

bool is_entity_qvl(const ENTITY* e);

// The entity and what follows from it (the active document's model root
// collects, twice), reversed so that the entity stands last. Empty for no
// entity. Needs an active document: without one it raises
// KERN_NOT_AVAILABLE.
ENTITY_LIST get_FollowingDependents(entity_qvl* e);
// The entity and what it depends on, reversed; empty for no entity.
ENTITY_LIST get_PrecedingDependents(entity_qvl* e);
