// Under a real display (xvfb-run): a document window drawn off-screen gives
// the thumbnail beside the saved model and a printed PDF page.

#include "unique_temp_folder.h"
#include "output_test_support.h"
#include "qt_test_application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/root/register_model_classes.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/start/vm_start_up.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/output/print_view.h"
#include "shell/output/thumbnail_view.h"

namespace {

using output_test::u32;

TEST(OutputGl, ThumbnailBesideTheSavedModelAndAPrintedPage)
{
    ensure_test_application();
    // No application object of the program is started in this test, so it makes these start-up
    // calls itself before it creates a body or a view.
    register_model_classes();
    vm_start_up();
    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    const std::filesystem::path folder = unique_temp_folder("korvane_output_gl_test");
    std::filesystem::create_directories(folder);

    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block(SPAposition(0, 0, 0), SPAposition(80, 20, 10), block).ok());
    ENTITY_LIST list;
    list.add(block);
    const std::filesystem::path sat = folder / "Bar.sat";
    ASSERT_TRUE(api_save_entity_list(sat.string(), list).ok());
    // The block is needed only until the file is written; the document below reads its model from
    // that file.
    block->lose();

    auto document = std::make_unique<CPlakenorDoc>();
    ASSERT_TRUE(document->OnOpenDocument(sat));
    auto* view = new CPlakenorView(std::move(document));
    view->resize(640, 480);
    // There is no main frame to ask for an active window, so the function hands over this view.
    shell::SavedDocumentPictureFunction thumbnails(shell::thumbnails_of_active_view([view] { return view; }));
    shell::SavedDocumentPictureWriter* previous =
        NeighbourSlot<shell::SavedDocumentPictureWriter>::install(&thumbnails);

    // Saving is what triggers the picture, which takes the model's name with another extension:
    // part.krv gives part.bmp.
    ASSERT_TRUE(view->document().OnSaveDocument(folder / "part.krv"));
    const std::string bmp = output_test::read_bytes(folder / "part.bmp");
    // 1078 is 54 header bytes plus a palette of 256 entries of 4 bytes. Asserting the size first
    // keeps the byte reads below inside the string, the last being at 54 + 4 * 255 + 2 = 1076.
    ASSERT_GE(bmp.size(), 1078u) << "no thumbnail beside part.krv";
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(u32(bmp, 10), 1078u);
    // The bits per pixel are a 16-bit field at offset 28, so the mask drops the upper half of the
    // four bytes read.
    EXPECT_EQ(u32(bmp, 28) & 0xFFFF, 8u);
    EXPECT_GT(u32(bmp, 18), 0u);
    EXPECT_LE(u32(bmp, 18), 200u);
    EXPECT_LE(u32(bmp, 22), 150u);
    for (std::size_t n = 0; n < 256; ++n) {
        // Entry n starts at 54 + 4n with blue, green and red; equal values make it a grey. The
        // fourth byte is left out of the comparison.
        const std::size_t at = 54 + 4 * n;
        EXPECT_EQ(bmp[at], bmp[at + 1]);
        EXPECT_EQ(bmp[at], bmp[at + 2]);
    }

    const std::filesystem::path pdf = folder / "part.pdf";
    ASSERT_TRUE(shell::print_to_pdf(shell::picture_of(*view), pdf));
    const std::string printed = output_test::read_bytes(pdf);
    EXPECT_EQ(printed.substr(0, 5), "%PDF-");
    // An image object in the file shows that the window's picture was placed in it, not just an
    // empty page.
    EXPECT_NE(printed.find("/Subtype /Image"), std::string::npos);

    // The installed writer is a local object whose function captures the view, so the slot is
    // reset before either goes away.
    NeighbourSlot<shell::SavedDocumentPictureWriter>::install(previous);
    delete view;
    std::filesystem::remove_all(folder);
}

}  // namespace
