#pragma once

// Shared by the display objects' tests: a filter standing for one view kind,
// a recorder with a camera of a chosen extent, a view for hit tests and
// drags, a model entity that owns objects, and fixed option values.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "display/display_ids.h"
#include "display/draw_options.h"
#include "display/display_seams.h"
#include "display/entity_display_interface.h"
#include "display/register_display_classes.h"
#include "model/framework/entity_qvl.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/com/com_object.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/view/view.h"

namespace display_test {

// Passes exactly one display-type name (none for an empty name).
class kind_filter : public vm_com_object<IVMDisplayObjectFilter> {
public:
    explicit kind_filter(std::string name) : name_(std::move(name)) {}
    bool Passes(int) override { return false; }
    bool Excludes(int) override { return false; }
    bool PassesName(const std::string& name) override { return !name_.empty() && name == name_; }
    bool PassesObject(IVMDisplayObject*) override { return true; }
    void AddDisplayObject(IVMDisplayObject*) override {}
    void RemoveDisplayObject(IVMDisplayObject*) override {}
    bool HasDisplayObject(IVMDisplayObject*) override { return false; }
    std::vector<InterfacePtr<IVMDisplayObject>> get_DisplayObjects() override { return {}; }

private:
    std::string name_;
};

inline InterfacePtr<kind_filter> model_filter() { return vm_make<kind_filter>(display_type_model); }
inline InterfacePtr<kind_filter> flat_filter() { return vm_make<kind_filter>(display_type_flat); }
inline InterfacePtr<kind_filter> bend_filter() { return vm_make<kind_filter>(display_type_bend_simulator); }

// A camera looking down -z at the origin whose field diagonal is extent.
inline InterfacePtr<vm_camera> camera_of_extent(double extent)
{
    auto camera = vm_make<vm_camera>();
    camera->set_PositionTargetUp({0, 0, 1000}, {0, 0, 0}, {0, 1, 0});
    camera->set_Field(extent * 0.8, extent * 0.6);
    return camera;
}

// Draws one object into a recorder through the filter.
inline std::vector<vm_recorded_primitive> draw(IVMDisplayObject* object, IVMDisplayObjectFilter* filter,
                                               double extent = 400)
{
    auto camera = camera_of_extent(extent);
    vm_draw_recorder recorder(*camera, 800, 600);
    recorder.set_CurrentObject(object);
    object->Draw(&recorder, &recorder, &recorder, filter, nullptr);
    return recorder.primitives();
}

inline std::size_t count_of(const std::vector<vm_recorded_primitive>& p, vm_primitive_kind kind)
{
    std::size_t n = 0;
    for (const auto& q : p)
        n += q.kind == kind;
    return n;
}

// A view of 2000 by 2000 pixels looking down -z at the origin and showing
// field model units across (ten pixels per unit by default).
inline InterfacePtr<vm_view> test_view(double field = 200)
{
    auto view = vm_make<vm_view>();
    view->set_Size(2000, 2000);
    view->camera().set_PositionTargetUp({0, 0, 1000}, {0, 0, 0}, {0, 1, 0});
    view->camera().set_Field(field, field);
    view->camera().set_clip_range(1, 5000);
    return view;
}

// The event at the pixel under model point (x, y, 0).
inline InterfacePtr<IVMInputPosition> at_model(IVMView* view, double x, double y, int modifiers = 0)
{
    const vm_view_point p = view->project_to_view({x, y, 0});
    return vm_make_input_event(view, static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                               vm_button_left, modifiers, true, false);
}

// A model entity with real values by parameter id; it handles the end of a
// drag as the features do, and counts the callbacks it gets.
class owner_entity : public entity_qvl {
public:
    std::map<int, double> values;
    bool accept_drag_end = true;
    int refreshes = 0, drag_ends = 0;

    double get_DoubleParameter(ParameterId id) const override
    {
        const auto it = values.find(id);
        return it == values.end() ? 0.0 : it->second;
    }
    bool set_DoubleParameter(ParameterId id, double value, double& taken, int) override
    {
        values[id] = value;
        taken = value;
        return true;
    }
    void update_display() override { ++refreshes; }
    bool on_widget_drag(IVMInputPosition*, IVMDisplayObject*) override
    {
        ++drag_ends;
        return accept_drag_end;
    }
};

// An owner for the test's scope (entities end through lose, never on the stack).
struct scoped_owner {
    owner_entity* e = new owner_entity;
    scoped_owner() = default;
    scoped_owner(const scoped_owner&) = delete;
    scoped_owner& operator=(const scoped_owner&) = delete;
    ~scoped_owner() { e->lose(); }
    owner_entity* operator->() const { return e; }
    owner_entity* get() const { return e; }
};

// Fixed option values (the built-in defaults) for the test's scope.
class fixed_options {
public:
    display::DrawOptions values;

private:
    display::FixedDrawOptions source_{values};
    ScopedNeighbour<display::DrawOptionsSource> installed_{&source_};
};

// One display list standing for the documents of every entity.
class one_document : public display::DocumentLists {
public:
    one_document() { NeighbourSlot<display::DocumentLists>::install(this); }
    ~one_document() override { NeighbourSlot<display::DocumentLists>::install(nullptr); }
    IVMDisplayObjectHost* display_list_of(ENTITY* owner) override
    {
        asked.push_back(owner);
        return list.get();
    }
    InterfacePtr<vm_display_list> list = vm_make<vm_display_list>();
    std::vector<ENTITY*> asked;
};

template <class T>
InterfacePtr<T> create(const vm_guid& clsid)
{
    register_display_object_classes();
    return vm_create_instance<T>(clsid);
}

// A fixture of one visible object of a class whose owner, a fresh Owner
// entity, has its "Display objects" switch on.
template <class Owner>
class owned_object_test : public ::testing::Test {
protected:
    explicit owned_object_test(const vm_guid& clsid)
        : entity(create<EntityDisplayObject>(clsid)), object(entity.template query<IVMDisplayObject>())
    {}
    void SetUp() override
    {
        owner->set_ShowDisplayObjects(true);
        entity->set_Entity(owner);
        entity->set_Visible(true);
    }
    void TearDown() override
    {
        entity->set_Entity(nullptr);
        owner->lose();
    }

    fixed_options options;
    Owner* owner = new Owner;
    InterfacePtr<EntityDisplayObject> entity;
    InterfacePtr<IVMDisplayObject> object;
};

inline void expect_near(const vm_vec3& got, const vm_vec3& want, double tol = 1e-6)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The model axes and origin the dimension tests place their objects on.
inline const vm_vec3 x_axis{1, 0, 0}, y_axis{0, 1, 0}, z_axis{0, 0, 1}, origin{0, 0, 0};

}  // namespace display_test
