#pragma once
// The Edit Bend dialog's tests: offscreen Qt, a fresh profile, the options
// with a constant K-factor, recorded message boxes, an active model root
// (so the dialog's writes have a history) and the bent plate of the unfold
// tests as the part the dialog scans.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

#include "active_test_model.h"
#include "dialogs/edit_bend/dialog_edit_bend.h"
#include "dialogs/edit_bend/edit_bend_host.h"
#include "named_child.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"
#include "sheet_metal_parts.h"

struct PartHost : dialogs::EditBendHost {
    std::vector<BODY*> bodies;
    int redraws = 0;
    std::vector<BODY*> PartBodies() override { return bodies; }
    void RedrawViews() override { ++redraws; }
};

class EditBendDialogTest : public ::testing::Test {
protected:
    EditBendDialogTest()
    {
        ensure_test_application();
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        use_constant_k_factor(100);
        root = active_test_model::make_active_root();
        part = make_sheet_part(bent_plate_shape());
        host.bodies = {part.body};
    }
    ~EditBendDialogTest() override
    {
        active_test_model::clear_active_root();
        if (part.body != nullptr)
            api_delent(part.body);
        COptionsHolder::Destroy();
    }

    static void use_constant_k_factor(int percent) { active_test_model::use_constant_k_factor(percent); }
    static std::string text(QWidget& parent, const char* name)
    {
        if (auto* edit = parent.findChild<QLineEdit*>(name))
            return edit->text().toStdString();
        return child<QLabel>(parent, name).text().toStdString();
    }
    static void type(QWidget& parent, const char* name, const char* value)
    {
        child<QLineEdit>(parent, name).setText(value);
    }

    // The faces of the bend on the two skins.
    FACE* bend_face_left() { return face_at(part.body, part.left_skin_probes[1]); }
    FACE* bend_face_right() { return face_at(part.body, part.right_skin_probes[1]); }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    services::ScopedMessageRecorder messages_;
    smpart_manager* root = nullptr;
    SheetPart part;
    PartHost host;
};
