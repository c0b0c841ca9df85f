#pragma once
// What the offscreen window tests share: the application object and a new
// document with one model window for each test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include <memory>

#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/start/vm_start_up.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_kinds.h"

namespace shell_view_test {

inline void ensure_application()
{
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "shell_view_tests";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);  // never destroyed, see shell_window_test.cpp
    }
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_application();
        vm_start_up();
        ASSERT_TRUE(document->OnNewDocument("Window"));
        view = new CPlakenorView(document, shell::view_model);
        ASSERT_FALSE(view->failed());
    }
    void TearDown() override { delete view.data(); }

    services::ScopedTestProfile profile;
    services::ScopedMessageRecorder messages;
    std::shared_ptr<CPlakenorDoc> document = std::make_shared<CPlakenorDoc>();
    QPointer<CPlakenorView> view;
};

}  // namespace shell_view_test
