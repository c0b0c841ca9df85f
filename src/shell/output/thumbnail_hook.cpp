#include "shell/output/thumbnail_hook.h"

#include <utility>

namespace shell {
namespace {

SavedDocumentPicture& installed_writer()
{
    static SavedDocumentPicture writer;
    return writer;
}

}  // namespace

SavedDocumentPicture install_saved_document_picture(SavedDocumentPicture writer)
{
    return std::exchange(installed_writer(), std::move(writer));
}

void write_saved_document_picture(const CPlakenorDoc& document, const std::filesystem::path& path)
{
    if (const SavedDocumentPicture& writer = installed_writer())
        writer(document, path);
}

}  // namespace shell
