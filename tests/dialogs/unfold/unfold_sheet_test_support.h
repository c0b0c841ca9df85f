#pragma once
// The unfold sheet's tests run offscreen with a fresh profile, recorded
// message boxes, the options, and a host that records what the sheet asks
// of the application.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page.h"
#include "dialogs/unfold/unfold_sheet_host.h"
#include "named_child.h"
#include "options/options_holder.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

// Runs steps on the modal dialog that opens next, once its loop runs.
inline void when_modal(std::function<void(QWidget&)> steps)
{
    // The zero timer fires in the next event loop to run, which is the dialog's own if this is
    // called just before the dialog opens. It fires once, so each dialog needs its own call.
    QTimer::singleShot(0, [steps = std::move(steps)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        steps(*modal);
    });
}

struct RecordingHost : dialogs::UnfoldSheetHost {
    // Empty means that there is no active view.
    std::optional<std::string> title;
    smpart_manager* root = nullptr;
    int redraws = 0;
    std::vector<int> help;
    // Bare pointers in call order; an entry stays in the list even if its unfold is undone later.
    std::vector<smpart*> built;
    BODY* arrow = nullptr;
    bool arrow_shown = false;

    std::optional<std::string> ActiveFrameTitle() override { return title; }
    smpart_manager* ModelRoot() override { return root; }
    void RedrawViews() override { ++redraws; }
    void FocusMainView() override {}
    void ShowHelp(int context) override { help.push_back(context); }
    void PartBuilt(smpart* part) override { built.push_back(part); }
    void ShowArrowBody(BODY* body, bool shown) override
    {
        arrow = body;
        arrow_shown = shown;
    }
};

class UnfoldSheetTest : public ::testing::Test {
protected:
    UnfoldSheetTest()
    {
        ensure_test_application();
        COptionsHolder::Create();
        // The members below are constructed before this body runs, so the options are loaded from
        // the test profile.
        COptionsHolder::LoadAll(true);
    }
    ~UnfoldSheetTest() override { COptionsHolder::Destroy(); }

    static std::string text_of(QWidget& page, const char* name)
    {
        return child<QLabel>(page, name).text().toStdString();
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    RecordingHost host_;
};
