/*
 * Checks the link between kernel entities and their display objects: creation through a mesh
 * provider, lookup in both directions, drawing, refresh and what happens when an entity is lost. A
 * test that displays a body first puts a provider_scope on the stack, then creates the top object,
 * and reaches face and edge objects through the registry. The registry is shared by the whole
 * process, so each of these tests reports its body lost before it returns. Drawing is checked with
 * a recorder that lists primitives by entity, so no window or OpenGL is needed.
 */
#include <gtest/gtest.h>

#include "platform/vm/display/entity_display_object.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/props/props.h"
#include "platform/vm/view/view.h"
#include "vm_test_support.h"

namespace {
// Installs a provider for one test and removes it again.
struct provider_scope {
    // The slot is given the address of this member, so the scope must stay alive while a test
    // creates or refreshes displays. Tests also write to its fields, such as size and refuse, to
    // steer the next refresh.
    fake_plate_provider provider;
    provider_scope() { NeighbourSlot<vm_mesh_provider>::install(&provider); }
    // The destructor body runs before the member is destroyed, so the slot is emptied while the
    // provider still exists. It installs null rather than a previous provider, so two scopes can't
    // be nested.
    ~provider_scope() { NeighbourSlot<vm_mesh_provider>::install(nullptr); }
};

// The result points at no real ENTITY and serves only as a key. The tests expect the provider's
// mesh to name its face by this same offset of one byte.
ENTITY* face_of(ENTITY* body) { return reinterpret_cast<ENTITY*>(reinterpret_cast<char*>(body) + 1); }
// With i from 0 to 3 the offsets are 2 to 5, just after the face at 1, so a body and its five
// parts have six different keys.
ENTITY* edge_of(ENTITY* body, int i) { return reinterpret_cast<ENTITY*>(reinterpret_cast<char*>(body) + 2 + i); }

// Draws one object by itself, outside any view, and counts what was recorded. The recorder serves
// as the 3D, 2D and context arguments at once, and filter and host are null.
std::size_t primitives_drawn(IVMDisplayObject* object)
{
    auto camera = vm_make<vm_camera>();
    vm_draw_recorder recorder(*camera, 100, 100);
    object->Draw(&recorder, &recorder, &recorder, nullptr, nullptr);
    return recorder.primitives().size();
}
}  // namespace

// There is no provider_scope here, so the test depends on an empty slot: a provider left installed
// by another test would make creation succeed.
TEST(EntityDisplay, WithoutAMeshProviderCreationIsNotAvailable)
{
    std::string why;
    EXPECT_FALSE(vm_create_entity_display_object(fake_entity(100), &why));
    EXPECT_EQ(why, "not available");
    EXPECT_FALSE(vm_refresh_entity(fake_entity(100), &why));
}

TEST(EntityDisplay, LooksUpObjectsByEntityAndEntitiesByObject)
{
    provider_scope scope;
    ENTITY* body = fake_entity(10);
    auto top = vm_create_entity_display_object(body);
    ASSERT_TRUE(top);
    EXPECT_EQ(GetTopDOFromEntity(body).get(), top.get());
    EXPECT_EQ(GetEntityFromDO(top.get()), body);

    auto face = GetFaceDOFromEntity(face_of(body));
    ASSERT_TRUE(face);
    EXPECT_EQ(GetEntityFromDO(face.get()), face_of(body));
    EXPECT_EQ(GetTopDOFromEntity(face_of(body)).get(), top.get()) << "a face leads to its body's object";
    EXPECT_FALSE(GetEdgeDOFromEntity(face_of(body))) << "a face is no edge";

    auto edge = GetEdgeDOFromEntity(edge_of(body, 3));
    ASSERT_TRUE(edge);
    EXPECT_EQ(GetEntityFromDO(edge.get()), edge_of(body, 3));
    // One face and four edges make 5 picks; the body itself adds none.
    EXPECT_EQ(top->get_NumberofPossiblePicks(), 5);

    auto plain = vm_make<vm_display_object>();
    EXPECT_EQ(GetEntityFromDO(plain.get()), nullptr);
    // An entity that was never displayed and a null entity both give an empty pointer.
    EXPECT_FALSE(GetTopDOFromEntity(fake_entity(99)));
    EXPECT_FALSE(GetTopDOFromEntity(nullptr));
    vm_entity_lost(body);
}

TEST(EntityDisplay, DrawsEachFaceAndEdgeTaggedWithItsEntity)
{
    provider_scope scope;
    ENTITY* body = fake_entity(20);
    auto top = vm_create_entity_display_object(body);
    auto view = vm_make<vm_view>();
    view->host().AddDisplayObject(top.get());
    vm_draw_recorder recorder(view->camera(), 100, 100);
    view->Render(recorder);
    ASSERT_EQ(recorder.primitives_of(face_of(body)).size(), 1u);
    // The square plate is one primitive made of two triangles.
    EXPECT_EQ(recorder.primitives_of(face_of(body))[0]->triangle_count, 2u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(recorder.primitives_of(edge_of(body, i)).size(), 1u);

    view->RenderingSettings().edges = false;
    view->Render(recorder);
    // The same recorder held five primitives after the first render, so a count of 1 also shows
    // that a render replaces the earlier recording instead of adding to it.
    EXPECT_EQ(recorder.primitives().size(), 1u) << "only the face once edges are off";

    // A material on the face object colours that face only.
    auto highlight = vm_make<vm_material_props>();
    highlight->set_BaseColor({1, 0.5, 0});
    GetFaceDOFromEntity(face_of(body))->PushMaterialProps(highlight.get());
    view->Render(recorder);
    EXPECT_EQ(recorder.primitives_of(face_of(body))[0]->look.color, (rgb_color{1, 0.5, 0}));
    vm_entity_lost(body);
}

TEST(EntityDisplay, ALostOwnerLeavesNoObjectInAnyList)
{
    provider_scope scope;
    ENTITY* body = fake_entity(30);
    // Taken before the body is displayed and compared at the end, so entries that other tests may
    // have left don't matter.
    const std::size_t before = vm_entity_display_count();
    // These three pointers keep the objects alive after the registry has let go of them, which the
    // checks after the loss need.
    InterfacePtr<IVMDisplayObject> top = vm_create_entity_display_object(body);
    InterfacePtr<IVMDisplayObject> face = GetFaceDOFromEntity(face_of(body));
    InterfacePtr<IVMDisplayObject> edge = GetEdgeDOFromEntity(edge_of(body, 0));
    auto view = vm_make<vm_view>();
    auto document_list = vm_make<vm_display_list>();
    view->host().AddDisplayObject(top.get());
    document_list->AddDisplayObject(top.get());
    view->get_DisplayObjectFilter()->AddDisplayObject(top.get());
    // The face and edge objects are also listed on their own, so clearing only the top object from
    // its lists would not be enough.
    document_list->AddDisplayObject(face.get());
    view->host().AddDisplayObject(edge.get());
    // The view's host, the document list and the view's filter each hold the top object once,
    // which makes 3.
    EXPECT_EQ(vm_count_lists_holding(top.get()), 3u);

    vm_entity_lost(body);

    for (auto* o : {top.get(), face.get(), edge.get()}) {
        EXPECT_EQ(vm_count_lists_holding(o), 0u);
        EXPECT_EQ(GetEntityFromDO(o), nullptr) << "no object points to the dead owner";
        EXPECT_EQ(primitives_drawn(o), 0u);
    }
    EXPECT_EQ(view->host().get_Count(), 0u);
    EXPECT_EQ(document_list->get_Count(), 0u);
    EXPECT_FALSE(GetTopDOFromEntity(body));
    EXPECT_FALSE(GetFaceDOFromEntity(face_of(body)));
    EXPECT_EQ(vm_entity_display_count(), before);
    // The loss changed what the view shows, so the view must ask for a new frame without being
    // told by the test.
    EXPECT_TRUE(view->needs_redraw());
    vm_draw_recorder recorder(view->camera(), 100, 100);
    view->Render(recorder);
    EXPECT_TRUE(recorder.primitives().empty());
    // The holders here are the last references; releasing them must be safe.
    face.reset();
    top.reset();
    edge.reset();
}

TEST(EntityDisplay, ALostFaceLeavesItsBodysDrawingAndLists)
{
    provider_scope scope;
    ENTITY* body = fake_entity(40);
    auto top = vm_create_entity_display_object(body);
    InterfacePtr<IVMDisplayObject> face = GetFaceDOFromEntity(face_of(body));
    auto list = vm_make<vm_display_list>();
    list->AddDisplayObject(face.get());
    // Only the face is reported lost, so its object must go while the body's entry stays.
    vm_entity_lost(face_of(body));
    EXPECT_EQ(vm_count_lists_holding(face.get()), 0u);
    EXPECT_EQ(GetEntityFromDO(face.get()), nullptr);
    EXPECT_FALSE(GetFaceDOFromEntity(face_of(body)));
    EXPECT_EQ(primitives_drawn(top.get()), 4u) << "the four edges stay";
    EXPECT_EQ(GetEntityFromDO(top.get()), body);
    vm_entity_lost(body);
}

TEST(EntityDisplay, RefreshRebuildsFromTheProviderAndKeepsFaceObjects)
{
    provider_scope scope;
    ENTITY* body = fake_entity(50);
    auto top = vm_create_entity_display_object(body);
    auto face = GetFaceDOFromEntity(face_of(body));
    auto highlight = vm_make<vm_material_props>();
    face->PushMaterialProps(highlight.get());
    EXPECT_NEAR(top->get_Box().size().x, 10, 1e-12);

    // The new size reaches the display only through a refresh: the box goes from 10 to 30 wide.
    scope.provider.size = 30;
    EXPECT_TRUE(vm_refresh_entity(face_of(body)));  // a face refreshes its body
    EXPECT_NEAR(top->get_Box().size().x, 30, 1e-12);
    // The refresh must reuse the face object, because callers may hold it and its pushed material
    // would be lost with a new one.
    EXPECT_EQ(GetFaceDOFromEntity(face_of(body)).get(), face.get());
    EXPECT_EQ(face->get_TopMaterialProps().get(), static_cast<IVMMaterialProps*>(highlight.get()));

    scope.provider.refuse = body;
    std::string why;
    EXPECT_FALSE(vm_refresh_entity(body, &why));
    EXPECT_EQ(why, "refused");
    EXPECT_NEAR(top->get_Box().size().x, 30, 1e-12) << "a failed refresh keeps the old display";
    // A refresh also fails for an entity that has no display to rebuild.
    EXPECT_FALSE(vm_refresh_entity(fake_entity(51), &why));
    vm_entity_lost(body);
}

TEST(EntityDisplay, AFaceOrEdgeThatRedisplaysHasEveryViewOfItsBodyDrawAgain)
{
    provider_scope scope;
    // The same key serves the lost-face test above, which works because that test reports its body
    // lost at the end.
    ENTITY* body = fake_entity(40);
    auto top = vm_create_entity_display_object(body);
    ASSERT_TRUE(top);
    auto first = vm_make<vm_view>();
    auto second = vm_make<vm_view>();
    for (vm_view* view : {first.get(), second.get()})
        view->host().AddDisplayObject(top.get());
    for (ENTITY* part : {face_of(body), edge_of(body, 2)}) {
        for (vm_view* view : {first.get(), second.get()}) {
            vm_draw_recorder recorder(view->camera(), 100, 100);
            // Both views are drawn first to clear their redraw flags; otherwise the checks after
            // Redisplay would pass without it having done anything.
            view->Render(recorder);
            ASSERT_FALSE(view->needs_redraw());
        }
        // For the edge this lookup comes back empty and the edge lookup takes over, so one loop
        // body serves both kinds of part.
        InterfacePtr<IVMDisplayObject> object = GetFaceDOFromEntity(part);
        if (!object)
            object = GetEdgeDOFromEntity(part);
        ASSERT_TRUE(object);
        // The part is in no list itself, only its body's object is, so the request has to travel
        // through the body to reach both views.
        object->Redisplay();
        EXPECT_TRUE(first->needs_redraw());
        EXPECT_TRUE(second->needs_redraw()) << "the window where nothing was pointed at draws the highlight too";
    }
    vm_entity_lost(body);
}
