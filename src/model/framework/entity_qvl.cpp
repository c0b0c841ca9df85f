/*
 * Supplies the default behaviour that model entities inherit: state bits, display flags,
 * parameters, regeneration stages and dependency collection. The flag setters write straight to
 * the entity's fields after a backup, while the higher-level operations go through the virtual
 * setters, so a derived class's override takes part in erasing, detaching or invalidating.
 * Dependency queries work on one growing list that serves both as the question and as the answer.
 * The two free functions at the end seed such a list with an entity and reverse it once it is
 * filled.
 */
#include "model/framework/entity_qvl.h"

#include "model/framework/active_model_root.h"
#include "model/framework/model_version.h"
#include "platform/kernel/bb/kernel_errors.h"

KERNEL_ENTITY_DEF_RECORD(entity_qvl, "entity_qvl")

bool is_entity_qvl(const ENTITY* e) { return is_type<entity_qvl>(e); }

void entity_qvl::set_state_bit(std::uint32_t bit, bool on)
{
    // The backup must come before the write, since the kernel keeps the state as it is at that
    // moment for undo.
    backup();
    // With state 5 (bit 0 and invalid), setting suppressed gives 7; clearing invalid then gives 3.
    state_ = on ? (state_ | bit) : (state_ & ~bit);
}

void entity_qvl::set_StateBit0(bool on) { set_state_bit(STATE_BIT0, on); }
int entity_qvl::get_StateBit0() const { return (state_ & STATE_BIT0) != 0 ? 1 : 0; }
void entity_qvl::set_SuppressedBit(bool on) { set_state_bit(STATE_SUPPRESSED, on); }
int entity_qvl::get_Suppressed() const { return (state_ & STATE_SUPPRESSED) != 0 ? 1 : 0; }
void entity_qvl::set_InvalidBit(bool on) { set_state_bit(STATE_INVALID, on); }
int entity_qvl::get_Invalid() const { return (state_ & STATE_INVALID) != 0 ? 1 : 0; }
void entity_qvl::set_StateBit3(bool on) { set_state_bit(STATE_BIT3, on); }
int entity_qvl::get_StateBit3() const { return (state_ & STATE_BIT3) != 0 ? 1 : 0; }

regen_status entity_qvl::regenerate_placement() { return regen_status(regen_status::DONE, this); }
regen_status entity_qvl::regenerate_flat() { return regen_status(regen_status::DONE, this); }
regen_status entity_qvl::regenerate_solid() { return regen_status(regen_status::DONE, this); }
regen_status entity_qvl::regenerate_alignment() { return regen_status(regen_status::DONE, this); }
regen_status entity_qvl::regenerate_begin() { return regen_status(regen_status::DONE, this); }
regen_status entity_qvl::regenerate_end() { return regen_status(regen_status::DONE, this); }

// The result echoes the requested flag and is no sign of success: hiding returns false. The
// highlight and hidden setters answer the same way.
bool entity_qvl::set_ShowDisplayObjects(bool on)
{
    backup();
    show_display_objects_ = on;
    return on;
}

bool entity_qvl::set_Highlighted(bool on)
{
    backup();
    highlighted_ = on;
    return on;
}

bool entity_qvl::set_Hidden(bool on)
{
    backup();
    hidden_ = on;
    return on;
}

bool entity_qvl::set_Invalid(bool on)
{
    // Goes through the virtual setter, so a class's own hiding runs before the invalid bit is set.
    if (on)
        set_ShowDisplayObjects(false);
    set_InvalidBit(on);
    return true;
}

// Changes the state bit alone; the display flag stays as it was.
bool entity_qvl::set_Suppressed(bool on)
{
    set_SuppressedBit(on);
    return true;
}

bool entity_qvl::on_created(int /*flag*/) { return true; }

void entity_qvl::erase()
{
    // Hiding comes first, while the entity is still alive; after lose() it must not be used.
    set_ShowDisplayObjects(false);
    lose();
}

// Unlike erase, this does not lose the entity, so attach can show it again.
void entity_qvl::detach() { set_ShowDisplayObjects(false); }

void entity_qvl::attach(ENTITY* /*follow*/, int /*flag*/) { set_ShowDisplayObjects(true); }

bool entity_qvl::append_context_menu(IVMDisplayObject*, context_menu*, int) { return false; }
bool entity_qvl::on_context_menu_command(IVMDisplayObject*, int) { return false; }
// Drops the pick, so a class that overrides only the plain command still receives it.
bool entity_qvl::on_context_menu_command_at(const context_pick& /*pick*/, IVMDisplayObject* object, int command)
{
    return on_context_menu_command(object, command);
}
qvl_cursor entity_qvl::get_Cursor() { return qvl_cursor::arrow; }
bool entity_qvl::get_DisplayText(IVMDisplayObject*, std::string&, int) { return false; }
bool entity_qvl::on_display_object_select(IVMInputPosition*, IVMDisplayObject*) { return false; }

bool entity_qvl::edit(int /*flag*/)
{
    set_ShowDisplayObjects(true);
    return true;
}

bool entity_qvl::on_display_object_activate(IVMInputPosition*, IVMDisplayObject*) { return false; }
bool entity_qvl::on_widget_press(IVMInputPosition*, IVMDisplayObject*) { return false; }
bool entity_qvl::on_widget_release(IVMInputPosition*, IVMDisplayObject*) { return false; }
bool entity_qvl::on_widget_drag(IVMInputPosition*, IVMDisplayObject*) { return false; }

// A refusing setter leaves the out argument as the caller passed it, so that value means nothing
// after false.
bool entity_qvl::set_DoubleParameter(ParameterId, double, double&, int) { return false; }
bool entity_qvl::set_IntegerParameter(ParameterId, int, int&, int) { return false; }

// Accepts every id, unlike the other setters here. For id 58 with true, taken becomes true and the
// virtual set_Suppressed is called; for another id nothing is stored.
bool entity_qvl::set_BooleanParameter(ParameterId id, bool value, bool& taken, int /*flag*/)
{
    taken = value;
    if (id == PARAMETER_SUPPRESSED)
        set_Suppressed(value);
    return true;
}

bool entity_qvl::set_StringParameter(ParameterId, const std::string&) { return false; }
bool entity_qvl::set_SnapPointParameter(ParameterId, ATTRIB*, int) { return false; }
bool entity_qvl::set_VertexReferenceParameter(ParameterId, ENTITY*, int) { return false; }
bool entity_qvl::set_PositionParameter(ParameterId, const SPAposition&, SPAposition&, int, int) { return false; }
bool entity_qvl::set_PositionParameterTransformed(ParameterId, const SPAposition&, SPAposition&, int, int)
{
    return false;
}
bool entity_qvl::set_TransformParameter(ParameterId, SPAtransf, int) { return false; }
// These neutral answers look the same as a real zero, false or empty value, so a caller cannot
// tell from them that the id is unknown.
double entity_qvl::get_DoubleParameter(ParameterId) const { return 0.0; }
int entity_qvl::get_IntegerParameter(ParameterId) const { return 0; }
bool entity_qvl::get_BooleanParameter(ParameterId) const { return false; }
std::string entity_qvl::get_StringParameter(ParameterId) const { return std::string(); }
ATTRIB* entity_qvl::get_SnapPointParameter(ParameterId) const { return nullptr; }
SPAposition entity_qvl::get_PositionParameter(ParameterId) const { return SPAposition(0, 0, 0); }
SPAvector entity_qvl::get_VectorParameter(ParameterId) const { return SPAvector(0, 0, 0); }
SPAtransf entity_qvl::get_TransformParameter(ParameterId) const { return SPAtransf(); }

// An entity added here counts as a member for those asked later with the same list. Under the
// default depends_on it must already be in the list, so only an override lets a new entity join.
void entity_qvl::collect_if_depends(ENTITY_LIST& list)
{
    if (depends_on(list))
        list.add(this);
}

bool entity_qvl::depends_on(const ENTITY_LIST& list) const { return list.contains(this); }

void entity_qvl::collect_if_references(ENTITY_LIST& list, int flag)
{
    if (references(list, flag))
        list.add(this);
}

bool entity_qvl::references(const ENTITY_LIST& list, int /*flag*/) const { return list.contains(this); }

bool entity_qvl::move_between_owners(ENTITY* old_owner, ENTITY* new_owner, ENTITY* follow)
{
    // Removal comes before insertion so that a move within one owner ends with the entity in its
    // list, at its new place.
    if (is_entity_qvl(old_owner))
        static_cast<entity_qvl*>(old_owner)->remove_member(this);
    if (is_entity_qvl(new_owner))
        static_cast<entity_qvl*>(new_owner)->insert_member(this, follow);
    return true;
}

ENTITY_LIST get_FollowingDependents(entity_qvl* e)
{
    ENTITY_LIST list;
    // Tested before the root is looked up, so no entity gives an empty list even without an active
    // document.
    if (e == nullptr)
        return list;
    entity_qvl* root = find_active_model_root();
    if (root == nullptr)
        sys_error(KERN_NOT_AVAILABLE, "the following dependents need an active document");
    list.add(e);
    // Twice: the second pass picks up what depends on what the first added.
    root->collect_following_dependents(list);
    // Suppose B depends on e and C on B, but the root asks C first: the first pass adds B, the
    // second C. The list e, B, C is then reversed to C, B, e.
    root->collect_following_dependents(list);
    list.reverse();
    return list;
}

ENTITY_LIST get_PrecedingDependents(entity_qvl* e)
{
    ENTITY_LIST list;
    if (e == nullptr)
        return list;
    list.add(e);
    // The entity itself collects here, so this function does not look up the model root. With the
    // default collector, which adds nothing, the result is the entity alone.
    e->collect_preceding_dependents(list);
    list.reverse();
    return list;
}
