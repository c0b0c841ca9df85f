#include "dialogs/controls/translator_progress.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProgressDialog>

namespace dialogs {

TranslatorProgress::TranslatorProgress(QWidget* parent, std::string label, std::chrono::milliseconds show_after)
    : parent_(parent), label_(std::move(label)), show_after_(show_after), started_(std::chrono::steady_clock::now())
{}

TranslatorProgress::~TranslatorProgress()
{
    if (dialog_)
        QGuiApplication::restoreOverrideCursor();
}

bool TranslatorProgress::keep_going()
{
    // Without a widget application (tools, plain tests) there is nothing to show.
    const bool has_windows = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (!dialog_ && has_windows && std::chrono::steady_clock::now() - started_ >= show_after_)
        show_window();
    if (!dialog_) {
        // Nothing modal is up yet, so clicks and keys wait: a command run in
        // the middle of the run would find a half-opened document or a
        // half-written export.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    }
    // The modal window blocks the other windows; its Cancel button must work.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !dialog_->wasCanceled();
}

void TranslatorProgress::show_window()
{
    dialog_ = std::make_unique<QProgressDialog>(QString::fromStdString(label_), QObject::tr("Cancel"), 0, 0, parent_);
    dialog_->setObjectName("translator_progress");
    dialog_->setWindowTitle("Korvane");
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->show();
    // The wait cursor would say Cancel can not be pressed.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
}

}  // namespace dialogs
