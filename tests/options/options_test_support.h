/*
 * Gives the option tests a fixture that runs the options holder over temporary storage, and
 * doubles that stand in for the visualization layer. Once ScopedVisualFactory has put its factory
 * in the neighbour slot, the option pages get their materials, styles and textures from it. A test
 * casts what a page returns back to the Recorded types and reads the values set there. The factory
 * has to be installed before the create, load or update that is to make the objects.
 */
#pragma once
// A clean world for each options test: a temporary profile, temporary
// program and user folders, recorded message boxes and a fresh holder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

class OptionsTest : public ::testing::Test {
protected:
    // The members below are constructed before this body runs, so the holder already starts on the
    // temporary profile and folders. The destructor body likewise runs before they go, so the
    // holder is destroyed while they are still in force.
    OptionsTest() { COptionsHolder::Create(); }
    ~OptionsTest() override { COptionsHolder::Destroy(); }

    services::SettingsProfile& profile() { return services::SettingsProfile::current(); }
    // Gives the text as stored, without number parsing, so tests can check the exact format; an
    // empty optional means the key is absent.
    std::optional<std::string> stored(std::string_view section, std::string_view key)
    {
        return profile().raw_text(section, key);
    }

    services::ScopedTestProfile test_profile_;
    services::ScopedTestFolders test_folders_;
    services::ScopedMessageRecorder messages_;
};

// Visual objects that record what was set on them.
struct RecordedMaterial : options::MaterialProps {
    // -1 lies outside the range of a colour part, so a value that was never set differs from black
    // or zero.
    options::RgbColor base{-1, -1, -1};
    options::RgbColor specular{-1, -1, -1};
    double opacity = -1;
    int sides = -1;
    std::shared_ptr<options::TextureProps> texture;
    std::shared_ptr<options::VisualTag> tag;
    void set_base_color(const options::RgbColor& c) override { base = c; }
    void set_specular_color(const options::RgbColor& c) override { specular = c; }
    void set_transparency(double o) override { opacity = o; }
    void set_num_sides(int s) override { sides = s; }
    void set_texture(std::shared_ptr<options::TextureProps> t) override { texture = std::move(t); }
    void set_reflection(double, double, double, double) override {}
    void set_tag(std::shared_ptr<options::VisualTag> t) override { tag = std::move(t); }
};

struct RecordedStyle : options::DrawingProps {
    int shade_model = -1, point_size = -1, line_width = -1;
    void set_shade_model(int m) override { shade_model = m; }
    void set_point_size(int s) override { point_size = s; }
    void set_line_width(int w) override { line_width = w; }
};

struct RecordedTexture : options::TextureProps {
    std::string file;
    void set_image_file(const std::string& f) override { file = f; }
};

struct RecordingFactory : options::VisualObjectFactory {
    // Makes only create_material throw; styles, textures and tags are still made, so a test can
    // check a partial failure.
    bool fail_materials = false;
    std::vector<std::shared_ptr<RecordedMaterial>> materials;
    std::shared_ptr<options::MaterialProps> create_material() override
    {
        if (fail_materials)
            throw std::runtime_error("no material");
        materials.push_back(std::make_shared<RecordedMaterial>());
        return materials.back();
    }
    std::shared_ptr<options::DrawingProps> create_drawing_props() override { return std::make_shared<RecordedStyle>(); }
    std::shared_ptr<options::TextureProps> create_texture() override { return std::make_shared<RecordedTexture>(); }
    std::shared_ptr<options::VisualTag> create_tag() override { return std::make_shared<options::VisualTag>(); }
};

// Installs a factory for the test's lifetime.
class ScopedVisualFactory {
public:
    ScopedVisualFactory() { NeighbourSlot<options::VisualObjectFactory>::install(&factory); }
    // Empties the slot before the factory member is destroyed. An earlier factory is not put back,
    // so these scopes do not nest.
    ~ScopedVisualFactory() { NeighbourSlot<options::VisualObjectFactory>::install(nullptr); }
    RecordingFactory factory;
};
