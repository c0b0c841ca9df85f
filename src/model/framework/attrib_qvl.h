#pragma once

#include "model/framework/interface_types.h"
#include "platform/kernel/entity/attrib.h"
#include "platform/kernel/math/spa_position.h"

#include <string>

// The base of every attribute of the system. Its record adds nothing to
// the kernel's attribute record; the display flag is not saved.
class attrib_qvl : public ATTRIB {
    KERNEL_ENTITY_DECL(attrib_qvl, ATTRIB)
public:
    explicit attrib_qvl(ENTITY* owner = nullptr) : ATTRIB(owner) {}

    bool is_deepcopyable() const override { return false; }

    virtual bool set_ShowDisplayObjects(bool on);
    virtual bool get_ShowDisplayObjects() const { return show_display_objects_; }
    virtual void update_display() {}
    // Leaves the owner and is lost.
    virtual void erase();
    // Leaves the owner but stays, for undo.
    virtual void detach();
    // Joins the given owner (none: stays where it is).
    virtual void attach(ENTITY* owner);
    virtual bool append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag);
    virtual bool on_context_menu_command(IVMDisplayObject* object, int command);
    virtual bool depends_on(const ENTITY_LIST& list) const;
    virtual bool references(const ENTITY_LIST& list, int flag) const;
    // The owner's text when the owner is a model entity.
    virtual bool get_DisplayText(IVMDisplayObject* object, std::string& text, int flag);

    virtual bool set_DoubleParameter(ParameterId id, double value, double& taken, int flag);
    virtual bool set_IntegerParameter(ParameterId id, int value, int& taken, int flag);
    virtual bool set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag);
    virtual bool set_StringParameter(ParameterId id, const std::string& text);
    virtual bool set_SnapPointParameter(ParameterId id, ATTRIB* snap_point, int flag);
    virtual bool set_VertexReferenceParameter(ParameterId id, ENTITY* entity, int generation);
    virtual bool set_PositionParameter(ParameterId id, const SPAposition& position, SPAposition& taken, int flag,
                                       int extra);
    virtual bool set_PositionParameterTransformed(ParameterId id, const SPAposition& position, SPAposition& taken,
                                                  int flag, int extra);
    virtual double get_DoubleParameter(ParameterId id) const;
    virtual int get_IntegerParameter(ParameterId id) const;
    virtual bool get_BooleanParameter(ParameterId id) const;
    virtual std::string get_StringParameter(ParameterId id) const;
    virtual ATTRIB* get_SnapPointParameter(ParameterId id) const;
    virtual SPAposition get_PositionParameter(ParameterId id) const;
    virtual SPAvector get_VectorParameter(ParameterId id) const;

private:
    bool show_display_objects_ = false;
};

bool is_attrib_qvl(const ENTITY* e);
