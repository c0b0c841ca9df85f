#pragma once
// The document writes its thumbnail only after its model file was written:
// the windows that can draw the picture are installed here through
// NeighbourSlot, so the document itself stays free of them.

#include <filesystem>
#include <functional>

#include "platform/services/neighbour_slot.h"

class CPlakenorDoc;

namespace shell {

// Draws and writes the picture of a document just saved to path.
using SavedDocumentPicture = std::function<void(const CPlakenorDoc& document, const std::filesystem::path& path)>;

// The writer of the pictures; the default writes none.
class SavedDocumentPictureWriter {
public:
    virtual ~SavedDocumentPictureWriter() = default;
    virtual void write(const CPlakenorDoc& /*document*/, const std::filesystem::path& /*path*/) {}
};

// A writer that hands each picture to a function.
class SavedDocumentPictureFunction final : public SavedDocumentPictureWriter {
public:
    explicit SavedDocumentPictureFunction(SavedDocumentPicture picture) : picture_(std::move(picture)) {}
    void write(const CPlakenorDoc& document, const std::filesystem::path& path) override
    {
        if (picture_)
            picture_(document, path);
    }

private:
    SavedDocumentPicture picture_;
};

// Called by the document after a successful save.
void write_saved_document_picture(const CPlakenorDoc& document, const std::filesystem::path& path);

}  // namespace shell
