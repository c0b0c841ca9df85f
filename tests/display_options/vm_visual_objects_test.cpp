// The groups' display objects as the visualization manager's components,
// from the options' display start-up to shut-down.

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../options/options_test_support.h"
#include "display_options/vm_visual_objects.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/display/display_object.h"
#include "platform/vm/props/props.h"
#include "platform/vm/view/view.h"

namespace {

// Packed colours are 0x00BBGGRR; the expectations below are written out by
// channel so that a swapped byte order shows.
constexpr int model_colour = 0x00336699;      // red 0x99, green 0x66, blue 0x33
constexpr int pattern_colour = 0x00204080;    // red 0x80, green 0x40, blue 0x20
constexpr int pattern_specular = 0x00F0E0D0;  // red 0xD0, green 0xE0, blue 0xF0
constexpr int highlight_colour = 0x00C08040;  // red 0x40, green 0x80, blue 0xC0
constexpr int widgets_colour = 0x00102030;    // red 0x30, green 0x20, blue 0x10

// Turns channel values from 0 to 255 into the range 0 to 1, so 0x99 = 153 gives 0.6. The divisor
// is a double, since an integer division would give 0 for every value below 255.
rgb_color bytes(int red, int green, int blue) { return {red / 255.0, green / 255.0, blue / 255.0}; }

// Compares channel by channel with a small tolerance, because the colours come from divisions. The
// text names the case when one fails in a loop.
void expect_colour(const rgb_color& actual, const rgb_color& expected, const std::string& what)
{
    EXPECT_NEAR(actual.red, expected.red, 1e-12) << what;
    EXPECT_NEAR(actual.green, expected.green, 1e-12) << what;
    EXPECT_NEAR(actual.blue, expected.blue, 1e-12) << what;
}

// Passes a missing material on as null, so that a test reports it through an assertion instead of
// reading through a null pointer. The second overload takes the materials that come as plain
// pointers. The result is borrowed and stays owned by the material.
IVMMaterialProps* vm_of(const std::shared_ptr<options::MaterialProps>& material)
{
    return material ? material->vm_material() : nullptr;
}
IVMMaterialProps* vm_of(const options::MaterialProps* material) { return material ? material->vm_material() : nullptr; }

class VmOptionsTest : public OptionsTest {
protected:
    // A later run (not the first) with stored options that differ from every default.
    VmOptionsTest()
    {
        // The profile has to be filled before start_up(), which is where the tests expect these
        // values to be taken over.
        profile().set_int("Setup", "UnitsTypeFirstRun", 0);
        profile().set_int("OptionsGeneral", "m_colorModel", model_colour);
        // A percentage: 40 appears as 0.4 in the materials that follow the transparency option.
        profile().set_int("OptionsGeneral", "m_intTransparency", 40);
        // The flag set to 1 appears as two sides in the materials.
        profile().set_int("OptionsGeneral", "m_blnNumberOfSides", 1);
        profile().set_int("OptionsGeneral", "m_colorPattern", pattern_colour);
        profile().set_int("OptionsGeneral", "m_colorPatternSpecular", pattern_specular);
        profile().set_int("OptionsGeneral", "m_colorHighlight", highlight_colour);
        profile().set_int("OptionsGeneral", "m_colorWidgets", widgets_colour);
        profile().set_int("OptionsGeneral", "m_intPointSizeSlider", 6);
        profile().set_int("OptionsGeneral", "m_intLineSizeSlider", 4);
        profile().set_int("OptionsGeneral", "m_intSliderReferenceDimensionLineWidth", 3);
        profile().set_int("OptionsGeneral", "m_intSliderReferenceDimensionPointsSize", 7);
        // The Unfolder and Designer colours are stored as decimal text, not as integers.
        // 0x000080FF is written as "33023" and means red 0xFF, green 0x80, blue 0.
        profile().set_string("OptionsUnfolder", "m_rgbDirPlus", std::to_string(0x000080FF));
        profile().set_string("OptionsDesigner", "m_rgbGrid", std::to_string(0x00FF00FF));
    }

    // A start-up in the test installed the visualization manager's objects.
    ~VmOptionsTest() override { options::remove_vm_visual_objects(); }

    // The options started the way the application starts them: the
    // manager's objects first, then the options' own start-up.
    void start_up()
    {
        options::clear_visual_object_failures();  // those of the sheet made before start-up
        options::provide_vm_visual_objects();
        options::start_up_options({});
    }
    // Runs in the reverse order of start_up(): the options shut down while the manager's objects
    // are still installed.
    void shut_down()
    {
        options::shut_down_options();
        options::remove_vm_visual_objects();
    }

    COptionsGeneral& general() { return COptionsHolder::GetGeneral(); }
    COptionsUnfolder& unfolder() { return COptionsHolder::GetUnfolder(); }
    COptionsDesigner& designer() { return COptionsHolder::GetDesigner(); }
};

// One material with its expected look. The material is fetched by a function, so each case looks
// it up when it is checked and not when the table is built.
struct MaterialCase {
    const char* name;
    std::function<IVMMaterialProps*()> material;
    rgb_color colour;
    double opacity;
    int sides;
};

// get_Transparency() holds an opacity: the stored 40 is expected as 0.4, and 1.0 is opaque. The
// stored highlight colour reaches both the General and the Unfolder highlight, but only the
// Unfolder's takes the 0.4. The reference line, current face and dimension text have no colour
// stored by the fixture, so their rows check the values the options hold without one.
TEST_F(VmOptionsTest, AfterStartUpEveryGroupsMaterialsAreVmMaterialsWithTheOptionValues)
{
    start_up();
    const MaterialCase cases[] = {
        {"model", [&] { return vm_of(general().GetModelMaterial()); }, bytes(0x99, 0x66, 0x33), 0.4, 2},
        // The pages that set no transparency leave the material opaque.
        {"flat pattern", [&] { return vm_of(general().GetPatternMaterial()); }, bytes(0x80, 0x40, 0x20), 1.0, 2},
        {"highlight", [&] { return vm_of(general().GetHighlightMaterial()); }, bytes(0x40, 0x80, 0xC0), 1.0, 2},
        {"reference line", [&] { return vm_of(general().GetReferenceDimensionLineMaterial()); }, bytes(223, 223, 223),
         1.0, 2},
        {"direction arrow", [&] { return vm_of(unfolder().GetDirPlusMaterial()); }, bytes(0xFF, 0x80, 0), 0.4, 2},
        {"unfold widgets", [&] { return vm_of(unfolder().GetWidgetsMaterial()); }, bytes(0x30, 0x20, 0x10), 0.4, 2},
        {"unfold highlight", [&] { return vm_of(unfolder().GetHighlightMaterial()); }, bytes(0x40, 0x80, 0xC0), 0.4, 2},
        {"current face", [&] { return vm_of(unfolder().GetManCurMaterial()); }, bytes(0x80, 0x80, 0), 0.4, 2},
        {"grid", [&] { return vm_of(designer().GetGridMaterial()); }, bytes(0xFF, 0, 0xFF), 0.4, 2},
        {"dimension text", [&] { return vm_of(designer().GetDimensionTextMaterial()); }, {0, 1, 0}, 0.4, 2},
    };
    for (const auto& c : cases) {
        IVMMaterialProps* material = c.material();
        ASSERT_NE(material, nullptr) << c.name;
        expect_colour(material->get_BaseColor(), c.colour, c.name);
        EXPECT_DOUBLE_EQ(material->get_Transparency(), c.opacity) << c.name;
        EXPECT_EQ(material->get_NumSides(), c.sides) << c.name;
    }
    // start_up() clears the failure list first, so an entry here would come from this start-up.
    EXPECT_TRUE(options::visual_object_failures().empty());
}

TEST_F(VmOptionsTest, PatternMaterialAndDrawingPropsCarryTheirOptions)
{
    start_up();
    IVMMaterialProps* pattern = general().GetPatternMaterial()->vm_material();
    expect_colour(pattern->get_SpecularColor(), bytes(0xD0, 0xE0, 0xF0), "pattern specular");
    // Faces in the specular colour, lit from the viewer's side on either side.
    EXPECT_DOUBLE_EQ(pattern->get_Ambient(), 0.0);
    EXPECT_DOUBLE_EQ(pattern->get_Diffuse(), 0.0);
    EXPECT_DOUBLE_EQ(pattern->get_Specular(), 1.0);
    EXPECT_EQ(pattern->get_NumSides(), 2);

    IVMDrawingProps* reference = general().GetReferenceDimensionStyle()->vm_drawing_props();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->get_ShadeModel(), 0);
    // Width 3 and point size 7 come from the two reference dimension sliders, not from the general
    // line and point sliders.
    EXPECT_DOUBLE_EQ(reference->get_LineWidth(), 3.0);
    EXPECT_DOUBLE_EQ(reference->get_PointSize(), 7.0);

    IVMDrawingProps* point_line = unfolder().GetPointLineStyle()->vm_drawing_props();
    ASSERT_NE(point_line, nullptr);
    EXPECT_EQ(point_line->get_ShadeModel(), 0);
    // The Unfolder's style takes its sizes from the General options: point size slider 6 and line
    // size slider 4. The four slider values differ, so a mix-up would show.
    EXPECT_DOUBLE_EQ(point_line->get_PointSize(), 6.0);
    EXPECT_DOUBLE_EQ(point_line->get_LineWidth(), 4.0);
}

TEST_F(VmOptionsTest, ModelTextureIsAVmTextureOfTheImageFile)
{
    start_up();
    IVMMaterialProps* model = general().GetModelMaterial()->vm_material();
    EXPECT_FALSE(model->get_TextureProps());

    // Changing the fields alone is not enough; UpdateMaterials() carries them over. The pointer in
    // model was fetched before the update and is read after it, so the update has to change the
    // existing object in place.
    general().m_blnTextureModel = 1;
    general().m_strTextureModelFileName = "textures/brushed steel.bmp";
    general().UpdateMaterials();
    const InterfacePtr<IVMTextureProps> texture = model->get_TextureProps();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->get_FileName(), "textures/brushed steel.bmp");
    EXPECT_EQ(texture->get_SearchPath(), "textures/brushed steel.bmp");
    // The base colour turns white while a texture is on. The stored colour is not lost: it returns
    // below once the texture is switched off.
    expect_colour(model->get_BaseColor(), {1, 1, 1}, "textured model");

    general().m_blnTextureModel = 0;
    general().UpdateMaterials();
    EXPECT_FALSE(model->get_TextureProps());
    expect_colour(model->get_BaseColor(), bytes(0x99, 0x66, 0x33), "model without texture");
}

// A change to the options with the look it should give to a material fetched before the change.
struct ChangeCase {
    const char* name;
    std::function<IVMMaterialProps*()> material;
    std::function<void()> change_and_update;
    rgb_color colour;
    double opacity;
};

// Display objects keep pointers to these materials, so an update must alter the existing object
// and not put a new one in its place. The cases run in order and build on each other: the first
// sets the General transparency to 90, and the two after it set only a colour yet expect 0.9.
// Moving the first case down would break them.
TEST_F(VmOptionsTest, UpdateMaterialsChangesTheVmObjectDisplayCodeHolds)
{
    start_up();
    const ChangeCase cases[] = {
        {"General model",
         [&] { return vm_of(general().GetModelMaterial()); },
         [&] {
             // Packed as 0x00BBGGRR, this is pure red, hence the expected {1, 0, 0}.
             general().m_colorModel = 0x000000FF;
             general().m_intTransparency = 90;
             general().UpdateMaterials();
         },
         {1, 0, 0},
         0.9},
        {"Unfolder selected face",
         [&] { return vm_of(unfolder().GetManSelMaterial()); },
         [&] {
             unfolder().m_rgbManSel = options::rgb(0.25, 0.5, 0.75);
             unfolder().UpdateMaterials(false);
         },
         {0.25, 0.5, 0.75},
         0.9},
        // The Designer's opacity is the General transparency at its update.
        {"Designer snap points",
         [&] { return vm_of(designer().GetSnapPointsMaterial()); },
         [&] {
             designer().m_rgbSnapPoints = options::rgb(0.1, 0.2, 0.3);
             designer().UpdateMaterials();
         },
         {0.1, 0.2, 0.3},
         0.9},
    };
    for (const auto& c : cases) {
        // The smart pointer holds a reference of its own, so the object stays alive even if an
        // update replaced it, and the comparison below remains meaningful.
        const InterfacePtr<IVMMaterialProps> held(c.material());  // as a display object holds it
        ASSERT_TRUE(held) << c.name;
        c.change_and_update();
        EXPECT_EQ(c.material(), held.get()) << c.name;
        expect_colour(held->get_BaseColor(), c.colour, c.name);
        EXPECT_DOUBLE_EQ(held->get_Transparency(), c.opacity) << c.name;
    }
}

// A tag marks the materials of one group so that they can be taken off a display object together,
// whatever else has been pushed on it. The test first checks which tag the materials carry, then
// removes by tag from a stack of three.
TEST_F(VmOptionsTest, TagsTakeAGroupsMaterialsOffADisplayObject)
{
    start_up();
    IVMTag* unfold_tag = unfolder().GetArrowDisplayStyle()->vm_tag();
    IVMTag* unfolded_tag = unfolder().GetUnfoldStyle2()->vm_tag();
    ASSERT_NE(unfold_tag, nullptr);
    ASSERT_NE(unfolded_tag, nullptr);
    // Both tags hold the value 1 and differ only as objects. Removal therefore has to compare
    // identity; comparing values would take off the unfolded material too.
    EXPECT_NE(unfold_tag, unfolded_tag);
    EXPECT_EQ(unfold_tag->get_Value(), 1);
    EXPECT_EQ(unfolded_tag->get_Value(), 1);

    IVMMaterialProps* unfolded = unfolder().GetManUnfoldedMaterial()->vm_material();
    EXPECT_EQ(unfolded->get_Tag().get(), unfolded_tag);
    for (auto* material : {unfolder().GetAutRefMaterial().get(), unfolder().GetDirPlusMaterial().get(),
                           unfolder().GetHighlightMaterial().get()})
        EXPECT_EQ(material->vm_material()->get_Tag().get(), unfold_tag);

    const auto face = vm_make<vm_display_object>();
    // The material to be kept lies between two that carry the tag, so removal has to reach below
    // the top and must not stop at the first match.
    face->PushMaterialProps(unfolder().GetManSelMaterial()->vm_material());
    face->PushMaterialProps(unfolded);
    face->PushMaterialProps(unfolder().GetDirPlusMaterial()->vm_material());
    face->RemoveMaterialPropByTag(unfold_tag);
    ASSERT_EQ(face->get_MaterialProps().size(), 1u);
    EXPECT_EQ(face->get_TopMaterialProps().get(), unfolded);

    // The Designer's fourteen materials share one marker.
    const InterfacePtr<IVMTag> designer_tag = designer().GetGridMaterial()->vm_material()->get_Tag();
    ASSERT_TRUE(designer_tag);
    EXPECT_EQ(designer_tag->get_Value(), 1);
    EXPECT_EQ(designer().GetSketchCoordSysMaterial()->vm_material()->get_Tag(), designer_tag);
}

// Replaces the material class of the manager's factory for a test.
class BrokenMaterialClass {
public:
    // Registers the given creator under the class id of the real material, so that later requests
    // for a material run it. The list of debug lines is static and outlasts each object, so it is
    // emptied here for every round.
    explicit BrokenMaterialClass(vm_class_factory::creator make)
    {
        theClassFactory().Register(CLSID_vm_material_props, "broken material", std::move(make));
        debug_lines().clear();
        // The sink has no captures and cannot refer to this object, which is why the lines go to a
        // static list.
        vm_set_debug_output_sink([](std::string_view text) { debug_lines().emplace_back(text); });
    }
    ~BrokenMaterialClass()
    {
        // Puts back the sink and the real material class, so that the replacement ends with the
        // scope even when an assertion leaves the test early.
        vm_set_debug_output_sink(nullptr);
        theClassFactory().Register(CLSID_vm_material_props, "vm_material_props",
                                   [] { return static_cast<IVMMaterialProps*>(new vm_material_props); });
    }
    static std::vector<std::string>& debug_lines()
    {
        static std::vector<std::string> lines;
        return lines;
    }
};

// A creator can fail in two ways, by returning null or by throwing, and both must end the same
// way: no material, a recorded failure, and all other options and objects in place. Each round
// breaks the class, starts up, repairs the class and updates.
TEST_F(VmOptionsTest, AMaterialTheManagerCannotMakeLeavesTheLoadGoingOn)
{
    const std::pair<const char*, vm_class_factory::creator> failures[] = {
        {"no object", []() -> IUnknown* { return nullptr; }},
        {"throws", []() -> IUnknown* { throw std::runtime_error("no material"); }},
    };
    for (const auto& [name, make] : failures) {
        options::clear_visual_object_failures();
        {
            // Stands before start_up() because the materials are made there. The inner scope ends
            // before the update below, which needs the real class again.
            BrokenMaterialClass broken(make);
            start_up();
            // Option values are loaded even though the materials that would show them could not be
            // made.
            EXPECT_EQ(general().m_intTransparency, 40) << name;
            EXPECT_EQ(designer().m_rgbGrid, options::rgb(1, 0, 1)) << name;
            // In the second round this also shows that the model material made at the end of the
            // first is not kept through a new start-up.
            EXPECT_EQ(general().GetModelMaterial(), nullptr) << name;
            EXPECT_EQ(unfolder().GetDirPlusMaterial(), nullptr) << name;
            EXPECT_EQ(designer().GetGridMaterial(), nullptr) << name;
            // Everything else is made.
            ASSERT_NE(general().GetReferenceDimensionStyle(), nullptr) << name;
            EXPECT_NE(general().GetReferenceDimensionStyle()->vm_drawing_props(), nullptr) << name;
            ASSERT_NE(unfolder().GetArrowDisplayStyle(), nullptr) << name;
            EXPECT_EQ(unfolder().GetArrowDisplayStyle()->vm_tag()->get_Value(), 1) << name;
            // Takes a copy, so that the begin and end passed to the search belong to one list.
            const auto failures_seen = options::visual_object_failures();
            EXPECT_NE(std::find(failures_seen.begin(), failures_seen.end(), "could not create model material"),
                      failures_seen.end())
                << name;
            // The debug output is checked only for the creator that returns null. rfind with
            // position 0 tests that the first line starts with the text.
            if (std::string(name) == "no object") {
                ASSERT_FALSE(BrokenMaterialClass::debug_lines().empty());
                EXPECT_EQ(BrokenMaterialClass::debug_lines().front().rfind("GUID = 0x", 0), 0u);
            }
        }
        // Once the class can be made the next update makes the material.
        general().UpdateMaterials();
        ASSERT_NE(vm_of(general().GetModelMaterial()), nullptr) << name;
        expect_colour(vm_of(general().GetModelMaterial())->get_BaseColor(), bytes(0x99, 0x66, 0x33), name);
    }
}

TEST_F(VmOptionsTest, ShutDownTakesOffOnlyTheManagersFactory)
{
    start_up();
    EXPECT_NE(options::installed_visual_object_factory(), nullptr);
    // Holds a reference across the shut-down, so that the comparison and the read below work on a
    // living object.
    const InterfacePtr<IVMMaterialProps> held(general().GetModelMaterial()->vm_material());
    shut_down();
    EXPECT_EQ(options::installed_visual_object_factory(), nullptr);
    EXPECT_EQ(options::installed_active_camera_source(), nullptr);
    // The groups keep what they made.
    EXPECT_EQ(general().GetModelMaterial()->vm_material(), held.get());
    EXPECT_DOUBLE_EQ(held->get_Transparency(), 0.4);

    // A factory installed before start-up stays through start-up and shut-down.
    ScopedVisualFactory visuals;
    // The factory installed by the test takes precedence: start-up leaves it in place and makes
    // the materials through it. That is why the model material now has no manager object behind
    // it, while the test's factory has recorded materials.
    start_up();
    EXPECT_EQ(general().GetModelMaterial()->vm_material(), nullptr);
    EXPECT_FALSE(visuals.factory.materials.empty());
    shut_down();
    // Shut-down removes the manager's own factory only. One that was installed by others is still
    // there afterwards.
    EXPECT_EQ(options::installed_visual_object_factory(), &visuals.factory);
}

TEST_F(VmOptionsTest, CameraExtentComesFromTheActiveView)
{
    start_up();
    // Starts at a value that no real distance has, so an eye distance that was not written would
    // show.
    double eye = -1;
    EXPECT_DOUBLE_EQ(get_active_camera_extent(eye), options::default_camera_extent_mm);  // no view yet

    const auto view = vm_make<vm_view>();
    const InterfacePtr<IVMCamera> camera = view->get_Camera();
    camera->set_PositionTargetUp({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
    // The extent is the diagonal of the field: the square root of 300² + 400² is 500.
    camera->set_Field(300.0, 400.0);
    // Replaces the distance of 10 given by the position and target above, so 950 is the eye
    // distance expected below.
    camera->set_Distance(950.0);
    vm_set_active_view(view.get());
    EXPECT_DOUBLE_EQ(get_active_camera_extent(eye), 500.0);
    EXPECT_NEAR(eye, 950.0, 1e-9);
    // The active view is set outside this test's own objects, so it is taken off before the view
    // goes out of scope and later tests start without one.
    vm_set_active_view(nullptr);
}

}  // namespace
