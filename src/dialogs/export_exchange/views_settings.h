#pragma once
// The Export Views dialog's settings without its window: the layout, the
// scale and spacing texts, the switches and the file name, loaded from and
// saved to the profile (section "Export View") and the model's
// attrib_export_views, which wins when the model has one; and the proposed
// file name.

#include "dialogs/export_exchange/views_layout.h"

#include <string>

class smpart_manager;

namespace dialogs {

inline constexpr const char* export_view_section = "Export View";

struct ViewsSettings {
    ViewsLayout layout;
    std::string scale_from = "1";
    std::string scale_to = "1";
    std::string spacing = "50";
    bool hidden_lines = false;
    bool check_pattern = false;
};

// Loads the settings (the model's when root carries them, else the
// profile's) and recomputes the projections.
void load_views_settings(ViewsSettings& settings, const smpart_manager* root);
// Writes the settings to the profile and to the model's attribute (made
// when missing), with the file name.
void save_views_settings(const ViewsSettings& settings, smpart_manager* root, const std::string& file_name);

// The name without its extension: cut at the last "." of the last part,
// unless that "." is its first character.
std::string without_extension(const std::string& path);

// What the proposed file name is made of.
struct ViewsFileNameSources {
    bool from_autocad = false;
    std::string document_path;  // empty for a document never saved
    std::string document_title;
    std::string frame_title;       // empty without an active view
    std::string last_file;         // "LastExportViewsFile"
    std::string stored_file_name;  // the model's, when it keeps settings
    bool model_keeps_settings = false;
};
std::string propose_views_file_name(const ViewsFileNameSources& sources);

}  // namespace dialogs
