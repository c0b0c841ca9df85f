/*
 * Hands a saved document and its path to the writer in the slot.
 */
#include "shell/output/thumbnail_hook.h"

namespace shell {

void write_saved_document_picture(const CPlakenorDoc& document, const std::filesystem::path& path)
{
    NeighbourSlot<SavedDocumentPictureWriter>::get().write(document, path);
}

}  // namespace shell
