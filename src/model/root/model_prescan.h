#pragma once
// The check made before a model or SAT file is read: which model version the
// file states and whether this program can read it. Nothing is read into the
// model here; the answer only decides whether the open goes ahead.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/result.h"

// Ok when the file may be opened; a refusal says why, for the user.
struct PrescanResult {
    services::Result result = services::Result::failure({});
    // The version the model root states (model_root_version.h), whether or
    // not this program reads it; nothing for a plain SAT file.
    std::optional<int> model_version;
};

// Decides on the text of a file: ".krv" files must hold a model root; ".sat"
// files may be plain SAT. The whole text is scanned, so a root that lies
// below the first lines still gives its version.
PrescanResult prescan_model_text(std::string_view text, bool is_model_file);

// The same for a file on disk that the caller takes for a model file or a
// SAT file; folders and unreadable paths are refused, saying why. text,
// when given, receives the whole file, so an open reads it only once.
PrescanResult prescan_model_file(const std::filesystem::path& path, bool is_model_file, std::string* text = nullptr);

// The same, taken by its extension (".krv" or ".sat", any case); other
// extensions are refused, saying why.
PrescanResult prescan_model_file(const std::filesystem::path& path);

// What a passed check means for the read that follows: the file model
// version becomes the one the file states (the current one for a plain SAT
// file, which states none).
void take_prescanned_model_version(const PrescanResult& prescan);

// The check alone, for a caller that only asks whether a file may be opened:
// shows the refusal to the user and, when the file may be opened, takes its
// model version. The program's open (session/open_part.h) makes the same
// check as its first step.
bool CheckDocumentVersion(const std::filesystem::path& path);
