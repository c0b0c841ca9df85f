/*
 * Tests the component layer from the bottom up: class ids as text, reference counting, the smart
 * pointer, the class factory, and the property objects that the factory makes. A small probe class
 * counts its living instances, so a test can tell whether an object was really destroyed. The
 * factory, the debug output sink and the pixel format are shared by the whole process, so tests
 * that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vm/com/class_factory.h"
#include "platform/vm/com/com_object.h"
#include "platform/vm/props/props.h"

namespace {
std::string captured;
// Adds a line break to each text, which is why the expected output further down ends in one.
void capture(std::string_view text) { captured += std::string(text) + "\n"; }

struct IProbe : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{11111111-2222-3333-4444-555555555555}");
    virtual int value() = 0;
};

// Counts instances across all tests, so a probe leaked by one test would upset the zero expected
// by another.
int probes_alive = 0;
class probe : public vm_com_object<IProbe> {
public:
    probe() { ++probes_alive; }
    int value() override { return 7; }

protected:
    // Protected, so outside code cannot delete a probe and has to go through Release.
    ~probe() override { --probes_alive; }
};

constexpr vm_guid probe_class = vm_guid_of("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
// No test registers this id, so the factory must refuse it.
constexpr vm_guid unknown_class = vm_guid_of("{B4A48902-3D32-11D4-9175-00D0B7178D00}");
}  // namespace

TEST(Guid, ParsesWritesAndReportsRegistryText)
{
    const auto g = vm_parse_guid("{B4A48902-3D32-11D4-9175-00D0B7178D00}");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->data1, 0xB4A48902u);
    EXPECT_EQ(g->data2, 0x3D32);
    EXPECT_EQ(g->data4[7], 0x00);
    EXPECT_EQ(vm_guid_to_string(*g), "{B4A48902-3D32-11D4-9175-00D0B7178D00}");
    // The report form writes the first three fields as whole numbers and the last eight bytes one
    // by one, in lower-case hex.
    EXPECT_EQ(vm_guid_report_text(*g),
              "GUID = 0xb4a48902, 0x3d32, 0x11d4, 0x91, 0x75, 0x00, 0xd0, 0xb7, 0x17, 0x8d, 0x00");
    // The braces may be left out.
    EXPECT_EQ(vm_parse_guid("B4A48902-3D32-11D4-9175-00D0B7178D00"), g);
    // In turn: empty text, one digit short, a wrong separator and a letter that is not
    // hexadecimal.
    for (const char* bad : {"", "{B4A48902-3D32-11D4-9175-00D0B7178D0}", "{B4A48902+3D32-11D4-9175-00D0B7178D00}",
                            "{G4A48902-3D32-11D4-9175-00D0B7178D00}"})
        EXPECT_FALSE(vm_parse_guid(bad)) << bad;
}

TEST(Components, CountReferencesAndAnswerOnlyTheirInterfaces)
{
    auto p = vm_make<probe>();
    EXPECT_EQ(p->reference_count(), 1u);
    void* raw = nullptr;
    // A successful query adds a reference that the caller must release; without the Release below,
    // the probe would outlive p.
    EXPECT_EQ(p->QueryInterface(IProbe::iid, &raw), S_OK);
    EXPECT_EQ(raw, static_cast<IProbe*>(p.get()));
    EXPECT_EQ(p->reference_count(), 2u);
    static_cast<IProbe*>(raw)->Release();
    EXPECT_EQ(p->QueryInterface(IVMMaterialProps::iid, &raw), E_NOINTERFACE);
    // A refused query must clear the pointer, which still held the released interface from before.
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(p->QueryInterface(IUnknown::iid, &raw), S_OK);
    static_cast<IUnknown*>(raw)->Release();
    // The last reference goes here, so the destructor must have run by the next line.
    p.reset();
    EXPECT_EQ(probes_alive, 0);
}

TEST(InterfacePtr, AssignAddsNewReleasesOldAndIgnoresTheHeldOne)
{
    auto a = vm_make<probe>();
    auto b = vm_make<probe>();
    InterfacePtr<probe> holder(a.get());
    EXPECT_EQ(a->reference_count(), 2u);
    holder.Assign(a.get());  // the held one: nothing changes
    EXPECT_EQ(a->reference_count(), 2u);
    holder.Assign(b.get());
    EXPECT_EQ(a->reference_count(), 1u);
    EXPECT_EQ(b->reference_count(), 2u);
    {
        // The copy holds its own reference until the inner block ends.
        InterfacePtr<probe> copy = holder;
        EXPECT_EQ(b->reference_count(), 3u);
    }
    EXPECT_EQ(b->reference_count(), 2u);
    // Assigning null releases the held object; b survives through its own pointer.
    holder = nullptr;
    EXPECT_EQ(b->reference_count(), 1u);
}

TEST(ClassFactory, MakesTheLayersPropertyObjectsWithOneReference)
{
    struct case_t {
        vm_guid clsid;
        vm_guid iid;
    };
    for (const case_t& c :
         {case_t{CLSID_vm_material_props, IVMMaterialProps::iid}, case_t{CLSID_vm_drawing_props, IVMDrawingProps::iid},
          case_t{CLSID_vm_texture_props, IVMTextureProps::iid}, case_t{CLSID_vm_tag, IVMTag::iid}}) {
        void* raw = nullptr;
        ASSERT_EQ(theClassFactory().CreateInstance(c.clsid, nullptr, c.iid, &raw), S_OK) << vm_guid_to_string(c.clsid);
        ASSERT_NE(raw, nullptr);
        auto* unknown = static_cast<IUnknown*>(raw);
        // IUnknown has no call that reads the count, so it is raised to 2 and Release reports what
        // is left. The second Release then frees the object.
        unknown->AddRef();
        EXPECT_EQ(unknown->Release(), 1u) << "a new object leaves the factory with a count of 1";
        unknown->Release();
    }
}

TEST(ClassFactory, RefusesOuterObjectsUnknownClassesAndUnansweredInterfaces)
{
    theClassFactory().Register(probe_class, "probe", [] { return static_cast<IProbe*>(new probe); });
    // Starts as a non-null dummy so that the first refusal can be seen to clear it. It must never
    // be dereferenced.
    void* raw = reinterpret_cast<void*>(1);
    auto outer = vm_make<probe>();
    EXPECT_EQ(theClassFactory().CreateInstance(probe_class, outer.get(), IProbe::iid, &raw), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(theClassFactory().CreateInstance(unknown_class, nullptr, IProbe::iid, &raw), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(raw, nullptr);
    // The outer probe is alive too, so the count is compared with this value and not with zero.
    const int alive = probes_alive;
    EXPECT_EQ(theClassFactory().CreateInstance(probe_class, nullptr, IVMMaterialProps::iid, &raw), E_NOINTERFACE);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(probes_alive, alive) << "the refused object is released again";
    // The factory is shared, and the probe class must not stay registered for other tests.
    theClassFactory().Unregister(probe_class);
}

TEST(ClassFactory, FailedCreationRaisesKind7WithTheClassIdAsText)
{
    captured.clear();
    vm_set_debug_output_sink(capture);
    try {
        vm_create_instance<IVMMaterialProps>(unknown_class);
        FAIL() << "no exception";
    } catch (const vm_exception& e) {
        EXPECT_EQ(e.kind(), vm_error_create_failed);
        EXPECT_STREQ(e.what(), "GUID = 0xb4a48902, 0x3d32, 0x11d4, 0x91, 0x75, 0x00, 0xd0, 0xb7, 0x17, 0x8d, 0x00");
    }
    // Emptied so that the comparison covers just what the non-throwing call writes.
    captured.clear();
    EXPECT_FALSE(vm_try_create_instance<IVMMaterialProps>(unknown_class));
    EXPECT_EQ(captured, "GUID = 0xb4a48902, 0x3d32, 0x11d4, 0x91, 0x75, 0x00, 0xd0, 0xb7, 0x17, 0x8d, 0x00\n");
    // The sink is global; null takes the capture function out again.
    vm_set_debug_output_sink(nullptr);
}

TEST(Props, MaterialKeepsItsSettingsAndClampsTransparency)
{
    auto m = vm_create_instance<IVMMaterialProps>(CLSID_vm_material_props);
    auto texture = vm_create_instance<IVMTextureProps>(CLSID_vm_texture_props);
    auto tag = vm_create_instance<IVMTag>(CLSID_vm_tag);
    tag->set_Value(1);
    texture->set_FileName("steel.bmp");
    texture->set_SearchPath("steel.bmp");
    m->set_BaseColor({0.1, 0.2, 0.3});
    m->set_SpecularColor({1, 0.5, 0});
    m->set_NumSides(2);
    m->set_TextureProps(texture.get());
    m->set_Tag(tag.get());
    EXPECT_EQ(m->get_BaseColor(), (rgb_color{0.1, 0.2, 0.3}));
    EXPECT_EQ(m->get_NumSides(), 2);
    EXPECT_EQ(m->get_TextureProps()->get_FileName(), "steel.bmp");
    EXPECT_EQ(m->get_Tag()->get_Value(), 1);
    // Null is a valid value and takes the texture off the material.
    m->set_TextureProps(nullptr);
    EXPECT_FALSE(m->get_TextureProps());
    // Transparency is held to the range 0 to 1: 1.7 is kept as 1 and -0.2 as 0.
    for (auto [given, kept] : {std::pair{0.4, 0.4}, {1.7, 1.0}, {-0.2, 0.0}}) {
        m->set_Transparency(given);
        EXPECT_DOUBLE_EQ(m->get_Transparency(), kept);
    }
}

#include "platform/vm/gl/pixel_format.h"

TEST(PixelFormat, PresetIsAListedFormatOrTheSystemDefault)
{
    const auto formats = vm_pixel_formats();
    ASSERT_FALSE(formats.empty());
    // Expects the system default, so no earlier test in the process may leave a format set.
    EXPECT_EQ(vm_get_pixelformat(), -1);
    // Formats are numbered from 1 up to the list's size. Numbers on either side of that range give
    // -1, and the last case leaves the default in place.
    for (const auto& [given, kept] : {std::pair{1, 1},
                                      {static_cast<int>(formats.size()), static_cast<int>(formats.size())},
                                      {0, -1},
                                      {static_cast<int>(formats.size()) + 1, -1},
                                      {-1, -1}}) {
        vm_set_pixelformat(given);
        EXPECT_EQ(vm_get_pixelformat(), kept) << given;
    }
}
