/*
 * Drives the dialog's selection handlers directly and reads back the comment, picture and problem
 * text it would show. Each test writes its model and picture files into a temporary folder first,
 * since the dialog reads them from disk when a file name is passed to OnFileNameChange. A picture
 * belongs to a model through a shared stem, as with part.krv and part.bmp.
 */
#include "unique_temp_folder.h"
#include "shell/document/file_preview_dialog.h"
#include "shell/output/thumbnail_file.h"

#include "output_test_support.h"
#include "qt_test_application.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include <fstream>

using namespace shell;

namespace {

class FilePreview : public ::testing::Test {
protected:
    std::filesystem::path folder_ = unique_temp_folder("korvane_file_preview_test");
    void SetUp() override
    {
        // Runs before a test body builds its dialog, because Qt needs an application object before
        // widgets and pixmaps exist.
        ensure_test_application();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    QString write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(folder_ / name, std::ios::binary) << text;
        return QString::fromStdString((folder_ / name).string());
    }
    void write_picture(const std::string& name, int width, int height)
    {
        const PalettePicture picture = make_grey_palette_picture(RgbImage(width, height, 0x808080), false);
        // A failed ASSERT leaves only this helper; the calling test records the failure and runs
        // on.
        ASSERT_TRUE(write_thumbnail_file(folder_ / name, picture));
    }
};

// The line break inside the << >> text is deliberate: the dialog drops it without adding a space,
// giving "First linesecond".
constexpr const char* model_text = "700 0 1 0\n@7 smpart_manager $-1 @18 $$&<<First line\n"
                                   "second>>&$$ $-1 #\nEnd-of-ACIS-data\n";

TEST_F(FilePreview, ModelFileShowsItsPictureAndComment)
{
    const QString model = write("part.krv", model_text);
    write_picture("part.bmp", 120, 90);
    CFileCommentsView dialog(nullptr, "Open", QString::fromStdString(folder_.string()), "Korvane Files (*.krv)");
    dialog.OnFileNameChange(model);
    EXPECT_EQ(dialog.comment_text(), "First linesecond");
    const QPixmap picture = dialog.preview_picture();
    ASSERT_FALSE(picture.isNull());
    // Unequal sides would expose swapped dimensions, and the exact values show that the picture is
    // not scaled.
    EXPECT_EQ(picture.width(), 120);
    EXPECT_EQ(picture.height(), 90);
    EXPECT_TRUE(dialog.preview_problem().isEmpty());
}

TEST_F(FilePreview, WhatShowsForOtherFiles)
{
    const QString capitals = write("PART.KRV", model_text);
    // With a valid picture present, the empty preview for PART.KRV can come only from its
    // extension.
    write_picture("PART.bmp", 20, 20);
    const QString without_picture = write("plain.sat", model_text);
    // Same content as the models, so only the extension can make the comment empty.
    const QString other = write("notes.txt", model_text);
    const QString damaged = write("broken.krv", model_text);
    write("broken.bmp", "BM this is not a picture");
    CFileCommentsView dialog(nullptr, "Open", QString::fromStdString(folder_.string()), "All Files (*)");

    dialog.OnFileNameChange(capitals);  // the extension test is exact
    EXPECT_EQ(dialog.comment_text(), "");
    EXPECT_TRUE(dialog.preview_picture().isNull());

    dialog.OnFileNameChange(without_picture);
    EXPECT_EQ(dialog.comment_text(), "First linesecond");
    EXPECT_TRUE(dialog.preview_picture().isNull());

    // The previous selection left a comment showing, so this also proves that it gets cleared.
    dialog.OnFileNameChange(other);
    EXPECT_EQ(dialog.comment_text(), "");

    dialog.OnFileNameChange(damaged);  // a damaged picture: the comment, no picture, a reason
    EXPECT_EQ(dialog.comment_text(), "First linesecond");
    EXPECT_TRUE(dialog.preview_picture().isNull());
    EXPECT_FALSE(dialog.preview_problem().isEmpty());
}

TEST_F(FilePreview, FirstSelectionAfterAFolderChangeIsIgnored)
{
    const QString model = write("part.krv", model_text);
    write_picture("part.bmp", 30, 20);
    CFileCommentsView dialog(nullptr, "Open", QString::fromStdString(folder_.string()), "Korvane Files (*.krv)");
    dialog.OnFileNameChange(model);
    // Without text here, the emptiness checked after OnFolderChange would prove nothing.
    ASSERT_FALSE(dialog.comment_text().isEmpty());
    dialog.OnFolderChange();
    EXPECT_TRUE(dialog.comment_text().isEmpty());
    EXPECT_TRUE(dialog.preview_picture().isNull());
    dialog.OnFileNameChange(model);
    EXPECT_TRUE(dialog.comment_text().isEmpty());
    // The ignored call used up the skip, so the same name now loads.
    dialog.OnFileNameChange(model);
    EXPECT_EQ(dialog.comment_text(), "First linesecond");
}

}  // namespace
