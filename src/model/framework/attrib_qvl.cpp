#include "model/framework/attrib_qvl.h"

#include "model/framework/entity_qvl.h"

KERNEL_ENTITY_DEF_NO_FIELDS(attrib_qvl, "attrib_qvl")

bool is_attrib_qvl(const ENTITY* e) { return is_type<attrib_qvl>(e); }

bool attrib_qvl::set_ShowDisplayObjects(bool on)
{
    backup();
    show_display_objects_ = on;
    return on;
}

void attrib_qvl::erase()
{
    set_ShowDisplayObjects(false);
    unhook();
    lose();
}

void attrib_qvl::detach()
{
    set_ShowDisplayObjects(false);
    unhook();
}

void attrib_qvl::attach(ENTITY* owner)
{
    if (owner != nullptr)
        move(owner);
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
