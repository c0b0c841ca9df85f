// What each kind of view draws of a document: the model's part bodies, the
// imported model and the press-brake tool bodies, by view kind, viewed parts
// and show flags (offscreen, no OpenGL: the views keep their own
// visualization view).

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "../../model/objects/objects_test_support.h"
#include "../../model/root/model_test_support.h"
#include "dimensions/entities/reference_dimension.h"
#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/register_feature_classes.h"
#include "model/design/feature.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/model_queries.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/application_globals.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/display/display_object.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/display/mesh.h"
#include "platform/vm/start/vm_start_up.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_display_commands.h"
#include "shell/view/view_displayed_objects.h"
#include "shell/view/view_document_display.h"
#include "shell/view/highlight_operations.h"
#include "shell/view/view_highlight.h"
#include "shell/view/view_seams.h"
#include "shell/view/view_kinds.h"
#include "tools/tool_manager.h"
#include "view_window_fixture.h"

namespace {

using namespace shell;
namespace ids = services::ids;

InterfacePtr<IVMDisplayObject> object_named(const std::vector<const char*>& names)
{
    auto object = vm_make<vm_display_object>();
    object->ClearDisplayTypes();
    for (const char* name : names)
        object->set_DisplayType(vm_register_display_type(name));
    return InterfacePtr<IVMDisplayObject>(object.get());
}

TEST(ViewKinds, AnObjectBelongsToTheLastKindItNames)
{
    struct Case {
        std::vector<const char*> names;
        int kind;
    };
    const Case cases[] = {
        {{}, 0},
        {{"vm_display_object"}, 0},
        {{"Korvane_3D"}, 3},
        {{"Korvane_2D"}, 2},
        {{"Korvane_VoraZuzulator"}, 5},
        {{"Korvane_2D", "vm_display_object", "Korvane_3D"}, 3},
        {{"Korvane_3D", "Korvane_2D"}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(object_view_kind(object_named(c.names).get()), c.kind) << c.names.size();
}

TEST(ViewKinds, WhichViewDrawsWhichKind)
{
    // Rows: view kind; columns: object kind 0, 2, 3, 5.
    const int object_kinds[] = {0, 2, 3, 5};
    const std::map<int, std::array<bool, 4>> table = {
        {3, {true, false, true, true}},
        {2, {false, true, false, false}},
        {5, {false, false, false, true}},
    };
    for (const auto& [view, row] : table)
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(view_draws_kind(view, object_kinds[i]), row[i]) << view << " " << object_kinds[i];
    EXPECT_STREQ(view_display_type_name(2), "Korvane_2D");
    EXPECT_STREQ(view_display_type_name(3), "Korvane_3D");
    EXPECT_STREQ(view_display_type_name(5), "Korvane_VoraZuzulator");
    EXPECT_STREQ(view_window_text(2), "Korvane Flat Pattern View");
    EXPECT_STREQ(view_window_text(3), "Korvane Sheet Metal Model View");
}

// A model with one part of two plates, its bodies built, plus an imported
// body and a press-brake tool body beside it.
class ViewContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_test_application();
        vm_start_up();
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        own_root = true;
        build_model();
    }

    void build_model()
    {
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "Part").ok());
        auto* plates = new objects_test::plate_feature(part, "Plates");
        objects_test::add_flat(plates, true, 0, 0, 10, 5);
        objects_test::add_flat(plates, true, 10, 0, 20, 5);
        regenerate_part(part);
        ASSERT_EQ(part->get_Bodies3D().count(), 2);
        ASSERT_EQ(part->get_Bodies2D().count(), 2);

        ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(5, 5, 5), imported).ok());
        ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 10), SPAposition(5, 5, 15), tool_body).ok());
        new entity_type(tool_body, press_brake_tool_code);
    }

    void TearDown() override
    {
        active.reset();
        for (BODY* body : {imported, tool_body})
            if (body != nullptr)
                body->lose();
        if (root != nullptr && own_root)
            root->lose();
    }

    // The model's objects as a document holds them: every body's display
    // object with its kind's display type.
    InterfacePtr<vm_display_list> model_objects()
    {
        auto list = vm_make<vm_display_list>();
        auto add = [&](ENTITY* body, int kind) {
            auto object = vm_create_entity_display_object(body);
            ASSERT_TRUE(object);
            if (kind != 0)
                object->set_DisplayType(vm_register_display_type(view_display_type_name(kind)));
            list->AddDisplayObject(object.get());
            names[object.get()] = kind == 2 ? "P2" : kind == 3 ? "P3" : body == imported ? "I" : "T";
        };
        for (ENTITY* e : part->get_Bodies3D())
            add(e, 3);
        for (ENTITY* e : part->get_Bodies2D())
            add(e, 2);
        add(imported, 0);
        add(tool_body, 0);
        return list;
    }

    // The shown objects by name, counted: "I T P2 P2 P3 P3" sorted.
    std::string shown(const ViewContent& content)
    {
        auto list = model_objects();
        std::vector<std::string> found;
        for (const auto& object : select_displayed_objects(*list, nullptr, content))
            found.push_back(names[object.get()]);
        std::sort(found.begin(), found.end());
        std::string text;
        for (const std::string& n : found)
            text += (text.empty() ? "" : " ") + n;
        return text;
    }

    smpart_manager* root = nullptr;
    bool own_root = false;
    smpart* part = nullptr;
    BODY* imported = nullptr;
    BODY* tool_body = nullptr;
    std::unique_ptr<model_test::active_root> active;
    std::map<IVMDisplayObject*, std::string> names;
};

TEST_F(ViewContentTest, EachKindOfViewShowsItsOwnObjects)
{
    struct Case {
        int kind;
        bool part_viewed, imported, tool_objects;
        const char* expected;
    };
    const Case cases[] = {
        // The model view: the part's solids and the import, never the flat pattern.
        {3, true, true, false, "I P3 P3"},
        {3, false, true, false, "I"},
        // Tool bodies show only with the tool objects on and the import hidden.
        {3, true, true, true, "I P3 P3"},
        {3, true, false, true, "P3 P3 T"},
        {3, true, false, false, "P3 P3"},
        // The flat pattern view: never the 3D model or the imported model.
        {2, true, true, true, "P2 P2"},
        {2, true, false, true, "P2 P2"},
        {2, false, true, false, ""},
        // The bend simulator shows only objects of its own kind.
        {5, true, true, true, ""},
    };
    for (const Case& c : cases) {
        ViewContent content;
        content.kind = c.kind;
        if (c.part_viewed)
            content.viewed_parts.push_back(part);
        content.show_imported_model = c.imported;
        content.show_tool_objects = c.tool_objects;
        EXPECT_EQ(shown(content), c.expected) << "kind " << c.kind << " part " << c.part_viewed << " import "
                                              << c.imported << " tools " << c.tool_objects;
    }
}

TEST_F(ViewContentTest, AnIntersectionLineShowsInTheModelViewsThatListItsDimension)
{
    auto* dimension = new dimensions::reference_dimension();
    EDGE* line = nullptr;
    ASSERT_TRUE(api_curve_line(SPAposition(0, 0, 0), SPAposition(10, 0, 0), line).ok());
    new entitymap(line, dimension);
    vm_mesh mesh;
    mesh.add_edge(line, {vm_vec3{0, 0, 0}, vm_vec3{10, 0, 0}});
    InterfacePtr<IVMDisplayObject> drawn = vm_create_entity_display_object(line, std::move(mesh));
    ASSERT_TRUE(drawn);
    drawn->set_DisplayType(vm_register_display_type(view_display_type_name(view_model)));
    auto extra = vm_make<vm_display_list>();
    extra->AddDisplayObject(drawn.get());
    auto no_model = vm_make<vm_display_list>();
    struct Case {
        int kind;
        bool listed;
        std::size_t drawn;
    };
    for (const Case c : {Case{view_model, true, 1}, Case{view_model, false, 0}, Case{view_flat_pattern, true, 0},
                         Case{view_bend_simulator, true, 0}}) {
        ViewContent content;
        content.kind = c.kind;
        if (c.listed)
            content.shown_dimensions.push_back(dimension);
        EXPECT_EQ(select_displayed_objects(*no_model, extra.get(), content).size(), c.drawn)
            << "kind " << c.kind << " listed " << c.listed;
    }
    extra->RemoveAllDisplayObjects();
    drawn = {};
    (void)api_delent(line);
    dimension->lose();
}

// A document of that model in windows.
class ViewWindowTest : public ViewContentTest {
protected:
    void SetUp() override
    {
        ensure_test_application();
        vm_start_up();
        ASSERT_TRUE(document->OnNewDocument("Views"));
        root = document->root();
        build_model();
    }
    void TearDown() override
    {
        document.reset();
        ViewContentTest::TearDown();
    }

    // The kinds of the objects a window holds, sorted ("2 2", "3 3").
    static std::string held_kinds(CPlakenorView& view)
    {
        std::vector<int> kinds;
        vm_display_list& host = view.vis_view().host();
        for (std::size_t i = 0; i < host.get_Count(); ++i)
            kinds.push_back(object_view_kind(host.get_DisplayObject(i).get()));
        std::sort(kinds.begin(), kinds.end());
        std::string text;
        for (int k : kinds)
            text += (text.empty() ? "" : " ") + std::to_string(k);
        return text;
    }

    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    std::shared_ptr<CPlakenorDoc> document = std::make_shared<CPlakenorDoc>();
};

TEST_F(ViewWindowTest, TheFlatPatternAndModelCommandsSwitchWhatAWindowShows)
{
    auto* view = new CPlakenorView(document, view_model);
    EXPECT_EQ(held_kinds(*view), "3 3");
    EXPECT_TRUE(view->IsPartViewed(part));

    EXPECT_TRUE(view->on_command(ids::ID_FLAT_PATTERN));
    EXPECT_EQ(view->GetDisplayType(), view_flat_pattern);
    EXPECT_EQ(view->windowTitle(), "Korvane Flat Pattern View");
    EXPECT_EQ(held_kinds(*view), "2 2");
    EXPECT_TRUE(view->command_state(ids::ID_FLAT_PATTERN)->checked);

    EXPECT_TRUE(view->on_command(ids::ID_MODEL));
    EXPECT_EQ(held_kinds(*view), "3 3");

    // A second window of the flat pattern on the same document.
    auto* flat = new CPlakenorView(document, view_flat_pattern);
    EXPECT_EQ(held_kinds(*flat), "2 2");
    EXPECT_EQ(document->display().views().size(), 2u);

    // A bend simulator never switches.
    auto* simulator = new CPlakenorView(document, view_bend_simulator);
    EXPECT_TRUE(simulator->on_command(ids::ID_FLAT_PATTERN));
    EXPECT_EQ(simulator->GetDisplayType(), view_bend_simulator);
    EXPECT_FALSE(simulator->command_state(ids::ID_MODEL)->enabled);
    EXPECT_EQ(held_kinds(*simulator), "");

    // Hiding the part empties the view; the setters do not redraw by themselves.
    view->ClearViewedParts();
    EXPECT_FALSE(view->GetShowImportedModel());
    EXPECT_FALSE(view->GetShowPipeModel());
    EXPECT_EQ(held_kinds(*view), "3 3");
    view->UpdateDisplayedObjects();
    EXPECT_EQ(held_kinds(*view), "");
    for (QWidget* w : {static_cast<QWidget*>(view), static_cast<QWidget*>(flat), static_cast<QWidget*>(simulator)})
        delete w;
    EXPECT_TRUE(document->display().views().empty());
}

TEST_F(ViewWindowTest, AnEntityOfOneKindLeavesTheWindowsOfTheOthers)
{
    auto* model = new CPlakenorView(document, view_model);
    auto* flat = new CPlakenorView(document, view_flat_pattern);
    auto* simulator = new CPlakenorView(document, view_bend_simulator);
    auto* other = new CPlakenorView(document, view_model);
    other->ClearViewedParts();
    BODY* solid = static_cast<BODY*>(part->get_Bodies3D().first());
    InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(solid);
    ASSERT_TRUE(object);
    // Put it everywhere, then give it a kind: it stays only where it belongs.
    for (CPlakenorView* v : {model, flat, simulator, other})
        v->vis_view().host().AddDisplayObject(object.get());

    document->display().SetEntityDisplayType(solid, part, view_flat_pattern);
    EXPECT_EQ(object_view_kind(object.get()), view_flat_pattern);
    EXPECT_FALSE(model->vis_view().host().HasDisplayObject(object.get()));
    EXPECT_TRUE(flat->vis_view().host().HasDisplayObject(object.get()));
    EXPECT_FALSE(simulator->vis_view().host().HasDisplayObject(object.get()));
    EXPECT_FALSE(other->vis_view().host().HasDisplayObject(object.get()));

    for (CPlakenorView* v : {model, flat, simulator, other})
        v->vis_view().host().AddDisplayObject(object.get());
    document->display().SetEntityDisplayType(solid, part, view_model);
    EXPECT_EQ(object_view_kind(object.get()), view_model);
    EXPECT_TRUE(model->vis_view().host().HasDisplayObject(object.get()));
    EXPECT_FALSE(flat->vis_view().host().HasDisplayObject(object.get()));
    EXPECT_FALSE(simulator->vis_view().host().HasDisplayObject(object.get()));
    EXPECT_FALSE(other->vis_view().host().HasDisplayObject(object.get()));

    // Without a part no window loses it on account of the parts it shows;
    // a null entity does nothing.
    other->vis_view().host().AddDisplayObject(object.get());
    document->display().SetEntityDisplayType(solid, nullptr, view_model);
    EXPECT_TRUE(other->vis_view().host().HasDisplayObject(object.get()));
    document->display().SetEntityDisplayType(nullptr, part, view_flat_pattern);
    for (CPlakenorView* v : {model, flat, simulator, other})
        delete v;
}

}  // namespace

#include "platform/vm/display/filter_pack.h"
#include "platform/vm/draw/recorder.h"
#include "platform/vm/input/input_event.h"
#include "shell/view/view_filter_packs.h"
#include "shell/view/view_seams.h"

namespace {

TEST(ViewFilterPacks, EveryPackPassesTheToolTypesAndOnlyTheViewsOwnKind)
{
    auto view = vm_make<vm_view>();
    IVMFilterPackManager& packs = *view->get_FilterPackManager();
    for (int kind : {2, 3, 5}) {
        InterfacePtr<IVMDisplayObject> gradient;
        apply_filter_packs(*view, kind, 0, gradient);
        for (std::size_t i = 0; i < packs.get_Count(); ++i) {
            InterfacePtr<vm_filter_pack> pack = packs.get_Pack(i);
            for (int other : {2, 3, 5})
                EXPECT_EQ(pack->PassesName(view_display_type_name(other)), other == kind) << pack->name() << kind;
            for (const char* type : {"vm_qvl_flange", "vm_qvl_sketch_tool", "vm_display_object"})
                EXPECT_TRUE(pack->PassesName(type)) << type;
        }
    }
    // The bend simulator's background is grey.
    const rgb_color grey = view->RenderingSettings().background;
    EXPECT_NEAR(grey.red, 128 / 255.0, 1e-12);
    EXPECT_NEAR(grey.blue, 128 / 255.0, 1e-12);
    // Edges: the first pack's "ACIS Edges" and the settings follow.
    set_edges_shown(*view, false);
    EXPECT_FALSE(view->RenderingSettings().edges);
    EXPECT_FALSE(packs.get_Pack(0)->PassesName("ACIS Edges"));
    set_edges_shown(*view, true);
    EXPECT_TRUE(packs.get_Pack(0)->PassesName("ACIS Edges"));
}

TEST_F(ViewWindowTest, TheDisplayObjectsAskWhichWindowShowsWhichPart)
{
    auto* shows = new CPlakenorView(document, view_model);
    auto* hides = new CPlakenorView(document, view_model);
    hides->ClearViewedParts();
    ViewedPartsOfWindows seam;
    feature* plates = part->get_FirstFeature();
    ASSERT_NE(plates, nullptr);

    // Drawing: the window is known by the camera the context draws with.
    vm_draw_recorder in_shows(shows->vis_view().camera(), 100, 100);
    vm_draw_recorder in_hides(hides->vis_view().camera(), 100, 100);
    EXPECT_TRUE(seam.is_part_shown(plates, &in_shows));
    EXPECT_FALSE(seam.is_part_shown(plates, &in_hides));
    EXPECT_TRUE(seam.is_part_shown(nullptr, &in_hides));  // not of a part: shown

    // Picking: the window is known by the event's view.
    auto at_shows = vm_make_input_event(&shows->vis_view(), 1, 1, 1, 0, true, false);
    auto at_hides = vm_make_input_event(&hides->vis_view(), 1, 1, 1, 0, true, false);
    EXPECT_TRUE(seam.is_entity_viewed(at_shows.get(), plates));
    EXPECT_FALSE(seam.is_entity_viewed(at_hides.get(), plates));

    // An owner of the part files its objects with the part's document.
    DocumentListsOfWindows lists;
    EXPECT_EQ(lists.display_list_of(plates), &document->display().extra_objects());
    EXPECT_EQ(part_of_entity(plates), part);
    delete shows;
    delete hides;
}

}  // namespace

namespace {

TEST_F(ViewWindowTest, ARegeneratedPartIsDrawnAnewInItsWindows)
{
    auto* model = new CPlakenorView(document, view_model);
    auto* flat = new CPlakenorView(document, view_flat_pattern);
    EXPECT_EQ(held_kinds(*model), "3 3");
    auto* more = new objects_test::plate_feature(part, "More");
    objects_test::add_flat(more, true, 20, 0, 30, 5);
    ViewsRegeneration regeneration;
    EXPECT_TRUE(regeneration.regenerate_part(part));
    EXPECT_EQ(held_kinds(*model), "3 3 3");
    EXPECT_EQ(held_kinds(*flat), "2 2 2");
    delete model;
    delete flat;
}

// A regeneration made where no window is known, after which every body
// still has its object but a window lacks them (it picked while the
// regeneration was half way): the window picks anew instead of staying
// empty.
TEST_F(ViewWindowTest, AWindowLackingItsPartsObjectsPicksAnewAfterTheNextRegeneration)
{
    auto* model = new CPlakenorView(document, view_model);
    EXPECT_EQ(held_kinds(*model), "3 3");
    EXPECT_TRUE(model->HoldsItsDisplayedObjects());
    model->vis_view().host().RemoveAllDisplayObjects();
    EXPECT_FALSE(model->HoldsItsDisplayedObjects());
    ViewsRegeneration regeneration;
    regeneration.part_regenerated(part);
    QCoreApplication::processEvents();
    EXPECT_EQ(held_kinds(*model), "3 3");
    delete model;
}

}  // namespace

namespace {

// Commands no menu carries: True Preview, the hidden-line display, the bare
// edge switch and a flange's pending changes.
TEST_F(ViewWindowTest, TruePreviewIsTheDocumentsAndCheckedInEveryWindow)
{
    auto* view = new CPlakenorView(document, view_model);
    auto* other = new CPlakenorView(document, view_flat_pattern);
    EXPECT_FALSE(view->command_state(shell::id_true_preview)->checked);
    EXPECT_TRUE(view->on_command(shell::id_true_preview));
    EXPECT_TRUE(document->GetTruePreview());
    EXPECT_TRUE(other->command_state(shell::id_true_preview)->checked);
    EXPECT_TRUE(other->on_command(shell::id_true_preview));
    EXPECT_FALSE(view->command_state(shell::id_true_preview)->checked);
    delete view;
    delete other;
}

TEST_F(ViewWindowTest, TheHiddenLinePackIsCheckedUntilAShadeCommand)
{
    auto* view = new CPlakenorView(document, view_model);
    view->SetEdges(false);
    EXPECT_FALSE(view->command_state(shell::id_hidden_line)->checked);
    EXPECT_TRUE(view->on_command(shell::id_hidden_line));
    EXPECT_EQ(view->vis_view().get_FilterPackManager()->get_CurrentPack()->name(), "Fake Hidden Line");
    EXPECT_EQ(view->vis_view().get_FilterPackManager()->get_CurrentPack()->render_mode(),
              vm_render_mode::fake_hidden_line);
    EXPECT_TRUE(view->vis_view().RenderingSettings().edges);
    EXPECT_TRUE(view->command_state(shell::id_hidden_line)->checked);
    // The view's kind still decides what is drawn under the new pack.
    EXPECT_EQ(held_kinds(*view), "3 3");
    EXPECT_TRUE(view->on_command(ids::ID_SHADED));
    EXPECT_FALSE(view->command_state(shell::id_hidden_line)->checked);
    delete view;
}

TEST_F(ViewWindowTest, TheBareEdgeSwitchLeavesTheEdgesSetting)
{
    auto* view = new CPlakenorView(document, view_model);
    const bool setting = view->GetEdges();
    const bool drawn = view->vis_view().RenderingSettings().edges;
    EXPECT_TRUE(view->on_command(shell::id_toggle_rendered_edges));
    EXPECT_EQ(view->vis_view().RenderingSettings().edges, !drawn);
    EXPECT_EQ(view->GetEdges(), setting);
    EXPECT_TRUE(view->on_command(shell::id_toggle_rendered_edges));
    EXPECT_EQ(view->vis_view().RenderingSettings().edges, drawn);
    delete view;
}

feature* changed_flange = nullptr;
bool flange_answer = false;
bool record_flange(feature* flange)
{
    changed_flange = flange;
    return flange_answer;
}

TEST_F(ViewWindowTest, FlangeChangesGoToThePickedEntitysFeature)
{
    auto* view = new CPlakenorView(document, view_model);
    // Nothing picked: nothing happens.
    EXPECT_TRUE(view->on_command(shell::id_apply_flange_changes));
    EXPECT_EQ(messages->message_box_count(), 0u);

    ENTITY* solid = part->get_Bodies3D().first();
    ENTITY_LIST faces;
    api_get_faces(solid, faces);
    PickInput input;
    input.hits.push_back(PickHit{faces.first(), false, 1.0, code_plain_face, solid, 0});
    ASSERT_TRUE(view->tool_manager().single_pick().Pick(input, code_plain_face, 8));
    feature* owner = find_owner_feature(faces.first());
    ASSERT_NE(owner, nullptr);

    // Without flange features the command says so.
    EXPECT_TRUE(view->on_command(shell::id_apply_flange_changes));
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes().front().text, "Flange features are not available in this version.");

    shell::FlangeChangeFunction recording(&record_flange);
    shell::FlangeChangeApplier* previous = NeighbourSlot<shell::FlangeChangeApplier>::install(&recording);
    flange_answer = true;
    EXPECT_TRUE(view->on_command(shell::id_apply_flange_changes));
    EXPECT_EQ(changed_flange, owner);
    EXPECT_EQ(messages->message_box_count(), 1u);
    NeighbourSlot<shell::FlangeChangeApplier>::install(previous);
    delete view;
}

// The program's applier takes a flange bend as it stands (none keeps
// changes pending) and refuses any feature that is no flange.
TEST_F(ViewWindowTest, TheProgramsFlangeChangesAcceptFlangesOnly)
{
    register_feature_classes();
    shell::FlangeChangesOfFlangeFeatures applier;
    ENTITY_LIST faces;
    api_get_faces(part->get_Bodies3D().first(), faces);
    feature* plate = find_owner_feature(faces.first());
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(applier.apply(plate));
    EXPECT_FALSE(applier.apply(nullptr));
    flange_bend_feature* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
    EXPECT_TRUE(applier.apply(bend));
}

}  // namespace

namespace {

// The erase question's preview: a feature's bodies take the highlight while
// the question is asked and give it back afterwards.
TEST_F(ViewWindowTest, TheErasePreviewHighlightsTheFeaturesBodies)
{
    auto* view = new CPlakenorView(document, view_model);
    ShellOfWindows shell;
    ENTITY_LIST erased;
    erased.add(part->get_FirstFeature());
    const ENTITY_LIST bodies = bodies_shown_for(erased);
    ASSERT_EQ(bodies.count(), 4);  // two plates, each with its 2D and 3D body
    std::vector<std::size_t> before;
    for (ENTITY* body : part->get_Bodies3D()) {
        InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(body);
        ASSERT_TRUE(object);
        before.push_back(object->get_MaterialProps().size());
    }
    EXPECT_TRUE(shell.highlight_entities(erased, true));
    std::size_t i = 0;
    for (ENTITY* body : part->get_Bodies3D())
        EXPECT_EQ(GetTopDOFromEntity(body)->get_MaterialProps().size(), before[i++] + 1);
    EXPECT_TRUE(shell.highlight_entities(erased, false));
    i = 0;
    for (ENTITY* body : part->get_Bodies3D())
        EXPECT_EQ(GetTopDOFromEntity(body)->get_MaterialProps().size(), before[i++]);
    // Nothing with bodies: nothing to show.
    EXPECT_FALSE(shell.highlight_entities(ENTITY_LIST(), true));
    delete view;
}

}  // namespace

namespace {

// A highlight material that cannot be made is never pushed (an empty entry
// on the material stack); the user is told once.
TEST_F(ViewWindowTest, AHighlightWithoutItsMaterialPushesNothingAndSaysSoOnce)
{
    auto* view = new CPlakenorView(document, view_model);
    services::ScopedMessageRecorder recorded;
    shell::ViewHighlighter highlighter([](IVMTag*) { return InterfacePtr<IVMMaterialProps>(); });
    std::vector<std::size_t> before;
    for (ENTITY* body : part->get_Bodies3D())
        before.push_back(GetTopDOFromEntity(body)->get_MaterialProps().size());
    for (int round = 0; round < 2; ++round)
        for (ENTITY* body : part->get_Bodies3D())
            highlighter.highlight_entity(body, true);
    std::size_t i = 0;
    for (ENTITY* body : part->get_Bodies3D())
        EXPECT_EQ(GetTopDOFromEntity(body)->get_MaterialProps().size(), before[i++]);
    int reported = 0;
    for (const auto& event : recorded->calls())
        reported += event.text == shell::highlight_unavailable_text ? 1 : 0;
    EXPECT_EQ(reported, 1);
    delete view;
}

}  // namespace

namespace {

// A part's highlight is the shared one: the erase preview takes it off again,
// and a tint pushed over it hides it from is_highlighted although it is still
// on the stack.
TEST_F(ViewWindowTest, APartsHighlightIsTheSharedOneAndATintOnTopHidesIt)
{
    auto* view = new CPlakenorView(document, view_model);
    EXPECT_FALSE(is_highlighted(nullptr));
    EXPECT_FALSE(is_highlighted(imported));  // not shown by this window
    highlight_part(nullptr, true);           // nothing to do

    std::vector<ENTITY*> bodies;
    for (ENTITY* body : part->get_Bodies3D())
        bodies.push_back(body);
    for (ENTITY* body : part->get_Bodies2D())
        bodies.push_back(body);
    ASSERT_EQ(bodies.size(), 4u);
    for (ENTITY* body : bodies)
        ASSERT_TRUE(GetTopDOFromEntity(body)) << "every body of the part is shown";
    for (ENTITY* body : bodies)
        EXPECT_FALSE(is_highlighted(body));

    shell::shared_highlight_material()->set_Transparency(0.5);
    highlight_part(part, true);
    for (ENTITY* body : bodies)
        EXPECT_TRUE(is_highlighted(body));
    // The shared material was brought up to the options as it went on.
    EXPECT_DOUBLE_EQ(shell::shared_highlight_material()->get_Transparency(),
                     shell::highlight_transparency(services::get_active_view()));
    // The erase preview's highlighter takes off what the part's put on.
    ShellOfWindows shell;
    ENTITY_LIST erased;
    erased.add(part);
    EXPECT_TRUE(shell.highlight_entities(erased, false));
    for (ENTITY* body : bodies)
        EXPECT_FALSE(is_highlighted(body));

    // Off on a part that was never highlighted changes nothing.
    const std::size_t stacked = GetTopDOFromEntity(bodies.front())->get_MaterialProps().size();
    highlight_part(part, false);
    EXPECT_EQ(GetTopDOFromEntity(bodies.front())->get_MaterialProps().size(), stacked);

    highlight_part(part, true);
    std::vector<feature*> features;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        features.push_back(f);
    tint_feature_bodies(features);
    for (ENTITY* body : part->get_Bodies3D()) {
        EXPECT_FALSE(is_highlighted(body));  // the tint lies on top
        InterfacePtr<IVMMaterialProps> top = GetTopDOFromEntity(body)->get_TopMaterialProps();
        ASSERT_TRUE(top);
        EXPECT_NEAR(top->get_BaseColor().red, shell::feature_tint_red, 1e-12);
        EXPECT_NEAR(top->get_BaseColor().blue, shell::feature_tint_blue, 1e-12);
        EXPECT_EQ(GetTopDOFromEntity(body)->get_MaterialProps().size(), stacked + 2);
    }
    for (ENTITY* body : part->get_Bodies2D())
        EXPECT_TRUE(is_highlighted(body));  // the tint is for 3D bodies only
    highlight_part(part, false);
    delete view;
}

}  // namespace
