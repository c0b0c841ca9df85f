/*
 * Checks what a view draws, in which order and with which look, by rendering into a recorder
 * instead of a window. Display objects carry registered types, and the view's current filter pack
 * decides by those types whether an object appears. Materials and drawing properties are stacked
 * on an object, and the top entry sets the look that the recorder notes for each primitive.
 * Objects reach a view through its host list or, as background, through its filter. The remaining
 * tests cover redraw marks, bounding boxes and the references that lists hold.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/vm/display/display_object.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/props/props.h"
#include "platform/vm/view/view.h"

namespace {
// A system-style display object: one line from a to b.
class line_object : public vm_display_object {
public:
    line_object(vm_vec3 a, vm_vec3 b) : a_(a), b_(b) {}
    // The single line is all that the recorder can see of this object, so one rendered object
    // gives one primitive.
    void Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext*, IVMDisplayObjectFilter*, IVMDisplayObjectHost*) override
    {
        d->Line(a_, b_);
    }

private:
    vm_vec3 a_, b_;
};

// Builds a line two units long at height y that carries exactly the given types. The types are
// cleared first because a new object may already have some, which would spoil the filter cases.
InterfacePtr<line_object> make_line(std::initializer_list<const char*> types, double y = 0)
{
    auto o = vm_make<line_object>(vm_vec3{-1, y, 0}, vm_vec3{1, y, 0});
    o->ClearDisplayTypes();
    for (const char* t : types)
        o->set_DisplayType(vm_register_display_type(t));
    return o;
}

// The returned pointer takes its own reference before m gives up the first one, so the material
// lives on. A null tag leaves it out of reach of removal by tag.
InterfacePtr<IVMMaterialProps> material(rgb_color c, IVMTag* tag = nullptr)
{
    auto m = vm_make<vm_material_props>();
    m->set_BaseColor(c);
    m->set_Tag(tag);
    return InterfacePtr<IVMMaterialProps>(m.get());
}

// Renders the whole view into a fresh recorder and returns the colour of the object's first
// primitive. If the object was not drawn, the test is marked failed but goes on with a default
// colour.
rgb_color drawn_colour(vm_view& view, IVMDisplayObject* object)
{
    vm_draw_recorder recorder(view.camera(), view.get_Width(), view.get_Height());
    view.Render(recorder);
    for (const auto& p : recorder.primitives())
        if (p.object == object)
            return p.look.color;
    ADD_FAILURE() << "object not drawn";
    return {};
}
}  // namespace

TEST(FilterPack, PassesObjectsWithAnIncludedTypeAndNoExcludedOne)
{
    auto manager = vm_make<vm_filter_pack_manager>();
    auto pack = manager->AddPack("Test Pack", vm_render_mode::shaded);
    pack->IncludeName("T_A");
    pack->ExcludeName("T_C");
    pack->ExcludeName("Korvane_2D");
    struct case_t {
        std::initializer_list<const char*> types;
        bool passes;
    };
    // One excluded type outweighs any included ones: {T_A, T_C} fails although T_A alone passes.
    const case_t cases[] = {
        {{"T_A"}, true},
        {{"T_B"}, false},  // never named: neither included nor excluded
        {{"T_A", "T_C"}, false},
        {{}, false},
        {{"vm_display_object"}, true},  // every pack includes the base type
        {{"vm_display_object", "Korvane_2D"}, false},
    };
    for (const auto& c : cases) {
        auto o = make_line(c.types);
        EXPECT_EQ(pack->PassesObject(o.get()), c.passes) << "types: " << c.types.size();
        // The object's own question must give the same answer as the pack's.
        EXPECT_EQ(o->IsDisplayed(pack.get()), c.passes);
    }
    // The last call for a type wins.
    pack->IncludeName("T_C");
    EXPECT_TRUE(pack->PassesObject(make_line({"T_A", "T_C"}).get()));
}

TEST(View, DrawsExactlyTheObjectsTheCurrentPackNames)
{
    auto view = vm_make<vm_view>();
    auto model3d = make_line({"vm_display_object", "Korvane_3D"}, 0);
    auto flat2d = make_line({"vm_display_object", "Korvane_2D"}, 1);
    auto plain = make_line({"vm_display_object"}, 2);
    auto other = make_line({"Korvane_VoraZuzulator"}, 3);
    // The order of adding matters, because the drawn objects are later compared in sequence.
    for (auto* o : {model3d.get(), flat2d.get(), plain.get(), other.get()})
        view->host().AddDisplayObject(o);

    // As a 3D view registers its types in every pack.
    for (std::size_t i = 0; i < view->packs().get_Count(); ++i) {
        auto pack = view->packs().get_Pack(i);
        for (const char* t : {"Korvane_2D", "Korvane_3D", "Korvane_VoraZuzulator"})
            pack->ExcludeName(t);
        // Has to follow the loop: Korvane_3D was just excluded there, and the later call for a
        // type wins.
        pack->IncludeName("Korvane_3D");
    }
    struct case_t {
        const char* pack;
        vm_render_mode mode;
    };
    for (const auto& c :
         {case_t{"Basic Filter", vm_render_mode::shaded}, case_t{"Transparency", vm_render_mode::transparency},
          case_t{"Fake Hidden Line", vm_render_mode::fake_hidden_line}}) {
        ASSERT_TRUE(view->packs().set_CurrentPack(c.pack));
        vm_draw_recorder recorder(view->camera(), 200, 200);
        view->Render(recorder);
        // The 2D line carries the base type but is excluded by its second type, and the fourth
        // line has an excluded type alone. The two left come in the order they were added.
        const std::vector<IVMDisplayObject*> expected{model3d.get(), plain.get()};
        EXPECT_EQ(recorder.drawn_objects(), expected) << c.pack;
        EXPECT_EQ(recorder.render_mode(), c.mode);
    }
    // An unknown name is refused and the pack chosen last in the loop stays current.
    EXPECT_FALSE(view->packs().set_CurrentPack("No Such Pack"));
    EXPECT_EQ(view->packs().get_CurrentPack()->name(), "Fake Hidden Line");
}

TEST(View, BackgroundObjectsOfTheFilterComeFirstAndRubberBandsLast)
{
    auto view = vm_make<vm_view>();
    auto background = make_line({"vm_display_object"}, 0);
    auto body = make_line({"vm_display_object"}, 1);
    auto band = make_line({"vm_display_object"}, 2);
    band->set_RubberbandMode(true);
    // The band is added before the body on purpose: its place at the end must come from the rubber
    // band mode, not from the order of adding.
    view->host().AddDisplayObject(band.get());
    view->host().AddDisplayObject(body.get());
    auto filter = view->get_DisplayObjectFilter();
    // The background line goes to the filter and not to the host, and is still drawn.
    filter->AddDisplayObject(background.get());
    EXPECT_TRUE(filter->HasDisplayObject(background.get()));
    vm_draw_recorder recorder(view->camera(), 100, 100);
    view->Render(recorder);
    const auto& p = recorder.primitives();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].object, background.get());
    EXPECT_EQ(p[0].pass, vm_render_pass::background);
    EXPECT_EQ(p[1].object, body.get());
    EXPECT_EQ(p[2].object, band.get());
    EXPECT_EQ(p[2].pass, vm_render_pass::overlay);
}

TEST(Materials, PushedAndRemovedByTagRestoreThePreviousLook)
{
    auto view = vm_make<vm_view>();
    auto o = make_line({"vm_display_object"});
    view->host().AddDisplayObject(o.get());
    const rgb_color red{1, 0, 0}, green{0, 1, 0}, yellow{1, 1, 0};
    auto page_tag = vm_make<vm_tag>();
    auto base = material(red);
    o->PushMaterialProps(base.get());
    EXPECT_EQ(drawn_colour(*view, o.get()), red);

    // The temporary pointer is gone at the end of the statement, so the object must hold its own
    // reference to the material.
    o->PushMaterialProps(material(green, page_tag.get()).get());
    o->PushMaterialProps(material(yellow, page_tag.get()).get());
    EXPECT_EQ(drawn_colour(*view, o.get()), yellow);
    EXPECT_EQ(o->get_MaterialProps().size(), 3u);

    // Both tagged materials go in one call, which takes the stack from 3 entries to 1 and brings
    // red back.
    o->RemoveMaterialPropByTag(page_tag.get());
    EXPECT_EQ(o->get_MaterialProps().size(), 1u);
    EXPECT_EQ(drawn_colour(*view, o.get()), red);
    EXPECT_EQ(o->get_TopMaterialProps().get(), base.get());

    // A tagged material under an untagged one goes too; the untagged stays on top.
    o->PushMaterialProps(material(green, page_tag.get()).get());
    o->PushMaterialProps(material(yellow).get());
    o->RemoveMaterialPropByTag(page_tag.get());
    EXPECT_EQ(drawn_colour(*view, o.get()), yellow);
    // Takes off the untagged yellow; red shows because the green below it was already removed by
    // tag.
    o->PopMaterialProps();
    EXPECT_EQ(drawn_colour(*view, o.get()), red);
    o->RemoveAllMaterialProps();
    o->PopMaterialProps();  // popping an empty stack does nothing
    EXPECT_FALSE(o->get_TopMaterialProps());
}

TEST(DrawingProps, TopPropsGiveLineWidthPointSizeAndFont)
{
    auto view = vm_make<vm_view>();
    auto o = make_line({"vm_display_object"});
    view->host().AddDisplayObject(o.get());
    auto tag = vm_make<vm_tag>();
    auto thick = vm_make<vm_drawing_props>();
    thick->set_LineWidth(4);
    thick->set_PointSize(6);
    thick->set_Font({"Serif", 14, true, false});
    thick->set_Tag(tag.get());
    o->PushDrawingProps(thick.get());
    vm_draw_recorder recorder(view->camera(), 100, 100);
    view->Render(recorder);
    ASSERT_EQ(recorder.primitives().size(), 1u);
    EXPECT_EQ(recorder.primitives()[0].look.line_width, 4);
    EXPECT_EQ(recorder.primitives()[0].look.point_size, 6);
    EXPECT_EQ(recorder.primitives()[0].look.font.family, "Serif");
    o->RemoveDrawingPropByTag(tag.get());
    // The recorder is used a second time, and entry 0 must now come from this rendering, so each
    // rendering has to start a new list.
    view->Render(recorder);
    // With no drawing properties left, the line falls back to the default width of 1.
    EXPECT_EQ(recorder.primitives()[0].look.line_width, 1);
}

TEST(DisplayObject, TransformTagNameAndBoxByDrawing)
{
    auto o = make_line({"vm_display_object"});
    EXPECT_TRUE(o->get_Transform().is_identity());
    o->set_Transform(vm_mat4::translation({10, 20, 30}));
    // The line runs from (-1, 0, 0) to (1, 0, 0), so after the move the box spans x from 9 to 11
    // at y = 20 and z = 30.
    const vm_box box = o->get_Box();
    EXPECT_NEAR(box.low.x, 9, 1e-12);
    EXPECT_NEAR(box.high.x, 11, 1e-12);
    EXPECT_NEAR(box.low.y, 20, 1e-12);
    EXPECT_NEAR(box.low.z, 30, 1e-12);
    auto tag = vm_make<vm_tag>();
    o->set_ObjectTag(tag.get());
    EXPECT_EQ(o->get_ObjectTag().get(), tag.get());
    o->set_DisplayObjectName("bend line");
    EXPECT_EQ(o->get_DisplayObjectName(), "bend line");
    o->PushMaterialProps(material({1, 0, 0}).get());
    // Reset must undo both the transform and the material pushed just before.
    o->Reset();
    EXPECT_TRUE(o->get_Transform().is_identity());
    EXPECT_FALSE(o->get_TopMaterialProps());
}

TEST(DisplayObject, RedisplayMarksEveryViewHoldingIt)
{
    auto a = vm_make<vm_view>();
    auto b = vm_make<vm_view>();
    auto o = make_line({"vm_display_object"});
    a->host().AddDisplayObject(o.get());
    vm_draw_recorder recorder(a->camera(), 10, 10);
    // Rendering clears a view's redraw mark. Both views are rendered so that a mark seen later can
    // come from Redisplay alone.
    a->Render(recorder);
    b->Render(recorder);
    EXPECT_FALSE(a->needs_redraw());
    o->Redisplay();
    EXPECT_TRUE(a->needs_redraw());
    // The second view never held the object and must stay unmarked.
    EXPECT_FALSE(b->needs_redraw());
    a->host().RemoveDisplayObject(o.get());
    // Clears any mark that the removal itself may have set, so the last check tells about
    // Redisplay only.
    a->Render(recorder);
    o->Redisplay();
    EXPECT_FALSE(a->needs_redraw()) << "a removed object no longer reaches the view";
}

TEST(Host, AddsEachObjectOnceAndHoldsAReference)
{
    auto list = vm_make<vm_display_list>();
    auto o = make_line({"vm_display_object"});
    EXPECT_TRUE(list->AddDisplayObject(o.get()));
    // A repeated add reports false and takes no further reference: the count of 2 below is one for
    // o and one for the list.
    EXPECT_FALSE(list->AddDisplayObject(o.get()));
    EXPECT_EQ(list->get_Count(), 1u);
    EXPECT_EQ(o->reference_count(), 2u);
    EXPECT_EQ(vm_count_lists_holding(o.get()), 1u);
    EXPECT_TRUE(list->RemoveDisplayObject(o.get()));
    EXPECT_FALSE(list->RemoveDisplayObject(o.get()));
    // Taking the object out gives back the list's reference once; the refused second removal must
    // not release again.
    EXPECT_EQ(o->reference_count(), 1u);
}

TEST(View, EdgeSwitchAndTransparencyDecideWhatAndWhereEntitiesDraw)
{
    auto view = vm_make<vm_view>();
    auto see_through = make_line({"vm_display_object"});
    auto m = vm_make<vm_material_props>();
    m->set_Transparency(0.5);
    see_through->PushMaterialProps(m.get());
    view->host().AddDisplayObject(see_through.get());
    vm_draw_recorder recorder(view->camera(), 10, 10);
    view->Render(recorder);
    // The half-transparent material does not change the pass here; the switch of pack below does,
    // with the object left as it is.
    EXPECT_EQ(recorder.primitives()[0].pass, vm_render_pass::opaque) << "shaded packs draw everything opaque";
    view->packs().set_CurrentPack("Transparency");
    view->Render(recorder);
    EXPECT_EQ(recorder.primitives()[0].pass, vm_render_pass::transparent);
    EXPECT_DOUBLE_EQ(recorder.primitives()[0].look.opacity, 0.5);

    auto filter = view->get_DisplayObjectFilter();
    // Registering a name that is already known gives its existing number, so this is also the way
    // to look one up.
    const int edges = vm_register_display_type(vm_type_edges);
    EXPECT_TRUE(filter->Passes(edges));
    // The switch is set through a reference to the view's live settings, and the filter fetched
    // earlier must follow it at once.
    view->RenderingSettings().edges = false;
    EXPECT_FALSE(filter->Passes(edges));
    EXPECT_TRUE(filter->Excludes(edges));
}
