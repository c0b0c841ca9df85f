#include "model/framework/attrib_qvl.h"

#include "model/framework/entity_qvl.h"

#include <unordered_map>
#include <vector>

KERNEL_ENTITY_DEF_NO_FIELDS(attrib_qvl, "attrib_qvl")

bool is_attrib_qvl(const ENTITY* e) { return is_type<attrib_qvl>(e); }

bool attrib_qvl::set_ShowDisplayObjects(bool on)
{
    backup();
    show_display_objects_ = on;
    return on;
}

namespace {

// Where a detached attribute stood: its owner and the attribute before it
// on the owner's chain (none when it was the first). Not saved; both are
// only compared, never read, so either may be gone by the time the
// attribute comes back.
struct detached_place {
    const ENTITY* owner;
    const ATTRIB* previous;
};

std::unordered_map<const attrib_qvl*, detached_place>& detached_places()
{
    static std::unordered_map<const attrib_qvl*, detached_place> places;
    return places;
}

// Hooks a on owner's chain straight after previous (first when none) by
// moving the attributes that stood after it to the end behind a; when
// previous is no longer on the chain a simply joins the end.
void move_back_after(attrib_qvl* a, ENTITY* owner, const ATTRIB* previous)
{
    std::vector<ATTRIB*> following;
    bool found = previous == nullptr;
    for (ATTRIB* b = owner->attrib(); b != nullptr; b = b->next()) {
        if (found && b != a)
            following.push_back(b);
        else if (b == previous)
            found = true;
    }
    a->move(owner);
    if (!found)
        return;
    for (ATTRIB* b : following)
        b->move(owner);
}

}  // namespace

void attrib_qvl::erase()
{
    detached_places().erase(this);
    set_ShowDisplayObjects(false);
    unhook();
    lose();
}

void attrib_qvl::detach()
{
    set_ShowDisplayObjects(false);
    if (entity() != nullptr)
        detached_places()[this] = {entity(), previous()};
    unhook();
}

// An undone removal puts the attribute back where it stood on the chain of
// the owner it left, so the model saves as it did before the removal.
void attrib_qvl::attach(ENTITY* owner)
{
    if (owner == nullptr)
        return;
    const auto place = detached_places().find(this);
    if (place != detached_places().end() && place->second.owner == owner)
        move_back_after(this, owner, place->second.previous);
    else
        move(owner);
    if (place != detached_places().end())
        detached_places().erase(place);
}

bool attrib_qvl::append_context_menu(IVMDisplayObject*, context_menu*, int) { return false; }
bool attrib_qvl::on_context_menu_command(IVMDisplayObject*, int) { return false; }
bool attrib_qvl::depends_on(const ENTITY_LIST&) const { return false; }
bool attrib_qvl::references(const ENTITY_LIST&, int) const { return false; }

bool attrib_qvl::get_DisplayText(IVMDisplayObject* object, std::string& text, int flag)
{
    ENTITY* owner = entity();
    if (!is_entity_qvl(owner))
        return false;
    return static_cast<entity_qvl*>(owner)->get_DisplayText(object, text, flag);
}

bool attrib_qvl::set_DoubleParameter(ParameterId, double, double&, int) { return false; }
bool attrib_qvl::set_IntegerParameter(ParameterId, int, int&, int) { return false; }
bool attrib_qvl::set_BooleanParameter(ParameterId, bool, bool&, int) { return false; }
bool attrib_qvl::set_StringParameter(ParameterId, const std::string&) { return false; }
bool attrib_qvl::set_SnapPointParameter(ParameterId, ATTRIB*, int) { return false; }
bool attrib_qvl::set_VertexReferenceParameter(ParameterId, ENTITY*, int) { return false; }
bool attrib_qvl::set_PositionParameter(ParameterId, const SPAposition&, SPAposition&, int, int) { return false; }
bool attrib_qvl::set_PositionParameterTransformed(ParameterId, const SPAposition&, SPAposition&, int, int)
{
    return false;
}
double attrib_qvl::get_DoubleParameter(ParameterId) const { return 0.0; }
int attrib_qvl::get_IntegerParameter(ParameterId) const { return 0; }
bool attrib_qvl::get_BooleanParameter(ParameterId) const { return false; }
std::string attrib_qvl::get_StringParameter(ParameterId) const { return std::string(); }
ATTRIB* attrib_qvl::get_SnapPointParameter(ParameterId) const { return nullptr; }
SPAposition attrib_qvl::get_PositionParameter(ParameterId) const { return SPAposition(0, 0, 0); }
SPAvector attrib_qvl::get_VectorParameter(ParameterId) const { return SPAvector(0, 0, 0); }
