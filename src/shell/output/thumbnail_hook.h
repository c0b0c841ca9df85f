#pragma once
// The document writes its thumbnail only after its model file was written:
// the windows that can draw the picture install the writer here, so the
// document itself stays free of them.

#include <filesystem>
#include <functional>

class CPlakenorDoc;

namespace shell {

// Draws and writes the picture of a document just saved to path.
using SavedDocumentPicture = std::function<void(const CPlakenorDoc& document, const std::filesystem::path& path)>;

// Returns the writer installed before; an empty one writes no pictures.
SavedDocumentPicture install_saved_document_picture(SavedDocumentPicture writer);
// Called by the document after a successful save.
void write_saved_document_picture(const CPlakenorDoc& document, const std::filesystem::path& path);

}  // namespace shell
