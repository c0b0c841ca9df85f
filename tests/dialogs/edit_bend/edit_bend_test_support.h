#pragma once
// The Edit Bend dialog's tests: offscreen Qt, a fresh profile, the options
// with a constant K-factor, recorded message boxes, an active model root
// (so the dialog's writes have a history) and the bent plate of the unfold
// tests as the part the dialog scans.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>
#include <vector>

#include "dialogs/edit_bend/dialog_edit_bend.h"
#include "dialogs/edit_bend/edit_bend_host.h"
#include "model/framework/active_model_root.h"
#include "model/operations/create_operations.h"
#include "model/root/smpart_manager.h"
#include "options/options_compensation.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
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
        if (QApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "dialogs_edit_bend_tests";
            static char* argv[] = {name, nullptr};
            // Never destroyed: tearing Qt down among the other statics at exit crashes.
            new QApplication(argc, argv);
        }
        COptionsHolder::Create();
        COptionsHolder::LoadAll(true);
        use_constant_k_factor(100);
        EXPECT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active() = root;
        set_active_model_root_lookup([]() -> entity_qvl* { return active(); });
        part = make_sheet_part(bent_plate_shape());
        host.bodies = {part.body};
    }
    ~EditBendDialogTest() override
    {
        set_active_model_root_lookup(nullptr);
        active() = nullptr;
        if (part.body != nullptr)
            api_delent(part.body);
        COptionsHolder::Destroy();
    }

    static void use_constant_k_factor(int percent)
    {
        COptionsHolder::GetCompensation().m_intCompensationMethod = compensation_constant;
        COptionsHolder::GetCompensation().m_intConstantKFactor = percent;
    }
    static smpart_manager*& active()
    {
        static smpart_manager* current = nullptr;
        return current;
    }

    template <class Widget>
    static Widget& child(QWidget& parent, const char* name)
    {
        auto* found = parent.findChild<Widget*>(name);
        if (found == nullptr)
            throw std::runtime_error(name);
        return *found;
    }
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
