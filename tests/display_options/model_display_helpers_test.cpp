// What the document does to the display objects of read or imported bodies:
// the entity tag and the model material of the General options.

#include "../options/options_test_support.h"
#include "display/model_display_helpers.h"
#include "display_options/vm_visual_objects.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/display/mesh.h"
#include "platform/vm/props/props.h"

namespace {

class ModelDisplayHelpers : public OptionsTest {
protected:
    ModelDisplayHelpers()
    {
        for (BODY*& body : bodies_) {
            EXPECT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 2, 3), body).ok());
            objects_.push_back(vm_create_entity_display_object(body, vm_mesh{}));
            list_.add(body);
        }
        // A body without a display object is passed over.
        EXPECT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(1, 1, 1), hidden_).ok());
        list_.add(hidden_);
    }
    ~ModelDisplayHelpers() override
    {
        options::remove_vm_visual_objects();
        objects_.clear();
        for (BODY* body : bodies_)
            api_delent(body);
        api_delent(hidden_);
    }

    BODY* bodies_[2] = {};
    BODY* hidden_ = nullptr;
    std::vector<InterfacePtr<IVMDisplayObject>> objects_;
    ENTITY_LIST list_;
};

TEST_F(ModelDisplayHelpers, EveryObjectWithoutATagIsBoundToItsEntity)
{
    auto own = vm_make<vm_tag>();
    objects_[1]->set_ObjectTag(own.get());
    EXPECT_EQ(display::attach_entity_tags(list_), 1);
    EXPECT_EQ(display::entity_of_tag(objects_[0]->get_ObjectTag().get()), bodies_[0]);
    // An object that had a tag keeps it.
    EXPECT_EQ(objects_[1]->get_ObjectTag().get(), own.get());
    EXPECT_EQ(display::entity_of_tag(own.get()), nullptr);
    EXPECT_EQ(display::attach_entity_tags(list_), 0);
}

TEST_F(ModelDisplayHelpers, TheModelMaterialGoesOnEveryObject)
{
    // No options yet: nothing to push.
    EXPECT_FALSE(display::apply_model_material(list_, false));
    EXPECT_TRUE(objects_[0]->get_MaterialProps().empty());

    options::clear_visual_object_failures();
    options::provide_vm_visual_objects();
    options::start_up_options({});
    IVMMaterialProps* model = COptionsHolder::GetGeneral().GetModelMaterial()->vm_material();
    ASSERT_NE(model, nullptr);
    objects_[0]->set_Transform(vm_mat4::translation({5, 0, 0}));
    EXPECT_TRUE(display::apply_model_material(list_, true));
    for (const auto& object : objects_) {
        ASSERT_EQ(object->get_MaterialProps().size(), 1u);
        EXPECT_EQ(object->get_TopMaterialProps().get(), model);
        // Meshes are in model space already: no transform of the object's own.
        EXPECT_EQ(object->get_Transform(), vm_mat4::identity());
    }
    EXPECT_FALSE(display::apply_model_material(ENTITY_LIST(), false));
}

}  // namespace
