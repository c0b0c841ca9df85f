// The common behaviour of the system's display objects: view-kind matching,
// interfaces by id, display lists of the owner's document, lost owners,
// forwarding and the context menu.

#include "display/chamfer_display_object.h"
#include "display/construction_line_display_object.h"
#include "display/coordinate_system_display_object.h"
#include "model/framework/context_menu.h"
#include "display/dimension_display_object.h"
#include "display/flange_display_objects.h"
#include "display/display_geometry.h"
#include "display/gradient_background.h"
#include "display/plane_display_object.h"
#include "display/punch_display_object.h"
#include "display/reference_dimension_display_object.h"
#include "display/sketch_display_objects.h"
#include "display/sketch_plane_display_object.h"
#include "display_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/bulletin_board.h"

using namespace display_test;

namespace {

// One row for display_types_match. Both kinds are plain ints, so a swapped pair would still
// compile, and the order matters: the view's kind comes first, then the object's.
struct match_case {
    int view_kind, display_kind;
    bool match;
};

class DisplayTypesMatch : public ::testing::TestWithParam<match_case> {};

// The check itself is one line, so a new rule needs only a new row. The streamed kinds name the
// failing pair, which the parameter's index alone would not.
TEST_P(DisplayTypesMatch, FollowsTheViewKindRules)
{
    const match_case c = GetParam();
    EXPECT_EQ(display_types_match(c.view_kind, c.display_kind), c.match) << c.view_kind << ", " << c.display_kind;
}

// Equal kinds are not enough for a match: {3, 3} and {5, 5} match, but {0, 0} does not. Unequal
// kinds may match, as in {2, 4} and {4, 3}, and the rule does not chain: {2, 3} is false although
// 2 takes 4 and 4 takes 3.
INSTANTIATE_TEST_SUITE_P(Table, DisplayTypesMatch,
                         ::testing::Values(match_case{0, 0, false}, match_case{0, 2, false}, match_case{0, 3, false},
                                           match_case{0, 4, false}, match_case{0, 5, false}, match_case{2, 4, true},
                                           match_case{4, 3, true}, match_case{3, 3, true}, match_case{2, 3, false},
                                           match_case{5, 5, true}, match_case{5, 2, false}));

// One row for a creatable class: its class id, the interface it is created through, and whether it
// must also answer for EntityDisplayObject.
struct class_case {
    const char* name;
    vm_guid clsid;
    vm_guid class_iid;
    bool entity_interface;
};

class EveryClass : public ::testing::TestWithParam<class_case> {};

// Creates the object through the class factory, as a client with nothing but ids would, then asks
// it for interfaces it must have, one it may have and one it must refuse.
TEST_P(EveryClass, AnswersItsInterfacesAndNoOther)
{
    const class_case c = GetParam();
    // The factory can only create classes it knows, so registration comes first. It runs again for
    // each row, so it has to bear being repeated in one process.
    register_display_object_classes();
    void* raw = nullptr;
    ASSERT_EQ(theClassFactory().CreateInstance(c.clsid, nullptr, c.class_iid, &raw), S_OK) << c.name;
    // CreateInstance hands over a reference that is already counted. Adopting it takes that
    // reference without adding another, so the object ends with this pointer.
    auto object = InterfacePtr<IUnknown>::adopt(static_cast<IUnknown*>(raw));
    for (const vm_guid& iid : {IUnknown::iid, c.class_iid, IVMDisplayObject::iid}) {
        void* out = nullptr;
        EXPECT_EQ(object->QueryInterface(iid, &out), S_OK) << c.name;
        ASSERT_NE(out, nullptr);
        // A successful QueryInterface adds a reference for the caller; without this Release the
        // object would outlive the test.
        static_cast<IUnknown*>(out)->Release();
    }
    void* entity = nullptr;
    // The gradient background is the row that expects E_NOINTERFACE here, as it is no entity's
    // display object.
    EXPECT_EQ(object->QueryInterface(EntityDisplayObject::iid, &entity), c.entity_interface ? S_OK : E_NOINTERFACE);
    if (entity)
        static_cast<IUnknown*>(entity)->Release();
    // Starts as a non-null value, so the null check below proves that the refused query cleared
    // the pointer and did not merely leave it alone.
    void* other = reinterpret_cast<void*>(1);
    EXPECT_EQ(object->QueryInterface(IVMView::iid, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // IUnknown and the class interface are one identity.
    void* a = nullptr;
    void* b = nullptr;
    object->QueryInterface(IUnknown::iid, &a);
    object->QueryInterface(c.class_iid, &b);
    // The raw addresses are compared, not just the behaviour. The cast of the created class
    // interface from void* to IUnknown relies on this equality.
    EXPECT_EQ(a, b);
    static_cast<IUnknown*>(a)->Release();
    static_cast<IUnknown*>(b)->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Classes, EveryClass,
    ::testing::Values(
        class_case{"dimension", CLSID_qvl_dimension, IID_IQVLDimension, true},
        class_case{"construction line", CLSID_qvl_construction_line, IID_IQVLConstructionLine, true},
        class_case{"sketch plane", CLSID_qvl_sketch_plane, IID_IQVLSketchPlaneDisplayObject, true},
        class_case{"reference dimension", CLSID_qvl_reference_dimension, IID_IQVLReferenceDimension, true},
        class_case{"chamfer", CLSID_qvl_chamfer, IID_IQVLChamferDisplayObject, true},
        class_case{"widget", CLSID_qvl_coordinate_system, IID_IQVLWidget, true},
        class_case{"flange", CLSID_qvl_flange, IID_IQVLFlangeDisplayObject, true},
        class_case{"fillet", CLSID_qvl_fillet, IID_IQVLFilletDisplayObject, true},
        class_case{"punch", CLSID_qvl_punch, IID_IQVLPunchDisplayObject, true},
        class_case{"sketch", CLSID_qvl_sketch, IID_IQVLSketchDisplayObject, true},
        class_case{"sketch vertex", CLSID_qvl_sketch_vertex_dimensions, IID_IQVLSketchVertexDisplayObject, true},
        class_case{"plane", CLSID_qvl_plane, IID_IQVLPlaneDisplayObject, true},
        class_case{"gradient", CLSID_qvl_gradient_background, IID_IQVLGradientBackground, false}));

// Tests the shared behaviour through a construction line, which stands for any entity display
// object here. The options are declared before the object, so they exist when it is created and
// are destroyed after it.
class Base : public ::testing::Test {
protected:
    fixed_options options;
    InterfacePtr<EntityDisplayObject> object = create<EntityDisplayObject>(CLSID_qvl_construction_line);
};

TEST_F(Base, NewObjectsHaveTheStatedDefaults)
{
    EXPECT_FALSE(object->get_Visible());
    EXPECT_EQ(object->get_Entity(), nullptr);
    EXPECT_FALSE(object->get_Highlighted());
    EXPECT_FALSE(object->get_Locked());
    EXPECT_FALSE(object->get_HiddenByUser());
    EXPECT_EQ(object->get_DisplayKind(), 4);
    // The outputs start at values that a default would not give, so that a write to the scale by
    // the base would show up below.
    vm_vec3 origin{1, 1, 1}, direction{1, 1, 1};
    double scale = 7;
    int id = 7, kind = 7;
    EXPECT_FALSE(object->GetDragFrame(0, origin, direction, scale, id, kind));
    EXPECT_EQ(scale, 7) << "the base writes nothing";
    EXPECT_EQ(object->get_DragScale(), 0.0);
    EXPECT_EQ(object->get_ParameterId(), 0);
}

// Setting the flag to the value it already has must not touch the list. Otherwise the second true
// would list the object twice, and a single hide would leave one entry behind.
TEST_F(Base, SetVisibleTwiceListsOnceInTheOwnersDocument)
{
    one_document document;
    scoped_owner owner;
    // The owner has to be set before the object is shown, because the document to list it in is
    // looked up through the owner.
    object->set_Entity(owner.get());
    object->set_Visible(true);
    object->set_Visible(true);
    EXPECT_EQ(document.list->get_Count(), 1u);
    // Stops the test here if no document was asked for, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(document.asked.empty());
    EXPECT_EQ(document.asked.back(), owner.get()) << "the owner's document, not the active one";
    object->set_Visible(false);
    EXPECT_EQ(document.list->get_Count(), 0u);
    object->set_Visible(false);
    EXPECT_EQ(document.list->get_Count(), 0u);
}

// The flag, not the list, decides whether anything has changed. An object shown while there was no
// document therefore stays unlisted until it has been hidden and shown again.
TEST_F(Base, WithoutADocumentOnlyTheFlagChangesAndALaterChangeActsOnTheDifference)
{
    object->set_Visible(true);
    EXPECT_TRUE(object->get_Visible());
    one_document document;
    object->set_Visible(true);
    EXPECT_EQ(document.list->get_Count(), 0u) << "no change from the stored flag";
    object->set_Visible(false);
    // The object was never in this list, so hiding it has to cope with nothing to remove.
    EXPECT_EQ(document.list->get_Count(), 0u);
    object->set_Visible(true);
    EXPECT_EQ(document.list->get_Count(), 1u);
    // The fixture's object outlives the local document, so it is taken off the list while the
    // document still exists.
    object->set_Visible(false);
}

// The ways an owner's loss can end: in a block that commits, in a block that fails and is undone,
// or with no block open at all.
enum class ending { committed, rolled_back, outside };

class LostOwner : public ::testing::TestWithParam<ending> {};

TEST_P(LostOwner, ACommittedLoseTakesTheObjectOutOfEveryList)
{
    fixed_options options;
    one_document document;
    // A second list that does not belong to the document. The object must leave this one too, so
    // removal cannot stop at the list it was shown in.
    auto other_list = vm_make<vm_display_list>();
    auto object = create<EntityDisplayObject>(CLSID_qvl_dimension);
    // Held by a plain pointer because the test ends the entity itself with lose(), at a different
    // moment in each case.
    auto* owner = new owner_entity;
    object->set_Entity(owner);
    object->set_Visible(true);
    InterfacePtr<IVMDisplayObject> as_object = object.query<IVMDisplayObject>();
    other_list->AddDisplayObject(as_object.get());
    ASSERT_EQ(vm_count_lists_holding(as_object.get()), 2u);
    switch (GetParam()) {
    case ending::committed:
        api_bb_begin();
        owner->lose();
        // Inside the open block the loss can still be undone, so the object stays listed until
        // api_bb_end commits it.
        EXPECT_EQ(vm_count_lists_holding(as_object.get()), 2u) << "nothing ends before the commit";
        api_bb_end(outcome());
        break;
    case ending::rolled_back:
        // The error raised after lose() makes the whole run fail, and the failed run undoes the
        // loss. That is why the outcome is expected not to be ok.
        EXPECT_FALSE(api_run([&] {
                         owner->lose();
                         sys_error(KERN_BAD_ARGUMENT, "stop");
                     }).ok());
        break;
    case ending::outside:
        // With no block open there is no commit to wait for, so the loss must take effect at once,
        // and the same checks apply as after a commit.
        owner->lose();
        break;
    }
    if (GetParam() == ending::rolled_back) {
        EXPECT_EQ(vm_count_lists_holding(as_object.get()), 2u);
        EXPECT_EQ(object->get_Entity(), owner);
        EXPECT_TRUE(object->get_Visible());
        // The owner is alive again after the undo. The object is detached first, so the final
        // lose() is only cleanup and no longer concerns it.
        object->set_Entity(nullptr);
        owner->lose();
    } else {
        EXPECT_EQ(vm_count_lists_holding(as_object.get()), 0u);
        EXPECT_EQ(object->get_Entity(), nullptr);
        EXPECT_FALSE(object->get_Visible());
        // Nothing draws through the dead owner.
        EXPECT_TRUE(draw(as_object.get(), model_filter().get()).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, LostOwner,
                         ::testing::Values(ending::committed, ending::rolled_back, ending::outside));

TEST_F(Base, AToolOwnedObjectForwardsNothing)
{
    // The marker is put where an owner would be, but there is no entity to forward to. Each
    // handler gets a null event or menu context and must answer false without using it.
    object->set_Entity(tool_owned_marker);
    std::string text;
    EXPECT_FALSE(object->OnClick(nullptr));
    EXPECT_FALSE(object->OnDoubleClick(nullptr));
    EXPECT_FALSE(object->OnBeginDrag(nullptr));
    EXPECT_FALSE(object->OnDrag(nullptr));
    EXPECT_FALSE(object->OnEndDrag(nullptr));
    EXPECT_FALSE(object->GetDisplayText(nullptr, text));
    EXPECT_FALSE(object->OnContextMenuCommand(nullptr, 4711));
    EXPECT_EQ(object->GetCursor(), 0);
    object->set_Entity(nullptr);
}

// The menu item carries a check mark that is the opposite of HiddenByUser: checked while the flag
// is false, unchecked once the command has set it.
TEST_F(Base, VisibleMenuItemHidesTheObjectUntilTheFlagIsCleared)
{
    scoped_owner owner;
    object->set_Entity(owner.get());
    context_menu menu;
    EXPECT_TRUE(object->AppendContextMenu(nullptr, &menu));
    // An assertion, because the next lines index the first item.
    ASSERT_EQ(menu.items().size(), 1u);
    EXPECT_EQ(menu.items()[0].command, command_visible);
    EXPECT_EQ(menu.items()[0].text, "Visible");
    EXPECT_TRUE(menu.items()[0].checked);
    EXPECT_TRUE(object->OnContextMenuCommand(nullptr, command_visible));
    EXPECT_TRUE(object->get_HiddenByUser());
    // A fresh menu is needed: the first one still holds the item as it was before the command.
    context_menu after;
    object->AppendContextMenu(nullptr, &after);
    EXPECT_FALSE(after.items()[0].checked);
    object->set_HiddenByUser(false);
    object->set_Entity(nullptr);
}

TEST_F(Base, TheBaseHitTestReleasesTheViewItWasGiven)
{
    auto view = test_view();
    // The count is taken before the temporary pointer is made. Equality after the call shows that
    // neither the temporary nor the hit test kept a reference to the view.
    const unsigned long before = view->reference_count();
    double distance = -1;
    EXPECT_FALSE(object->HitTest(nullptr, InterfacePtr<IVMView>(view.get()), 3, 5, distance));
    EXPECT_EQ(view->reference_count(), before);
}

}  // namespace
