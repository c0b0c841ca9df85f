#pragma once
// What the offscreen window tests share: the application object and a new
// document with one model window for each test.

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>

#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/start/vm_start_up.h"
#include "shell/document/document.h"
#include "shell/view/document_view.h"
#include "shell/view/view_kinds.h"
#include "qt_test_application.h"

namespace shell_view_test {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_test_application();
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
