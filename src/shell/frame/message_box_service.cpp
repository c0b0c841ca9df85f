/*
 * Turns the program's toolkit-neutral message requests into Qt calls. A box request is mapped to
 * Qt's buttons and icon, run modally, and the pressed button is mapped back to a neutral result.
 * Status texts go to the callback given at construction. Wait cursor requests are counted, and the
 * box reads that count so that it can lift the wait cursor while it is open.
 */
#include "shell/frame/message_box_service.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QString>

namespace shell {
namespace {

QMessageBox::StandardButtons buttons_of(services::MessageButtons buttons)
{
    using services::MessageButtons;
    switch (buttons) {
    case MessageButtons::ok:
        return QMessageBox::Ok;
    case MessageButtons::ok_cancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::yes_no:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::yes_no_cancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::retry_cancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::abort_retry_ignore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Reached only by a value outside the listed ones; the box then still has a button to close
    // it.
    return QMessageBox::Ok;
}

QMessageBox::Icon icon_of(services::MessageIcon icon)
{
    using services::MessageIcon;
    switch (icon) {
    case MessageIcon::none:
        return QMessageBox::NoIcon;
    case MessageIcon::information:
        return QMessageBox::Information;
    case MessageIcon::warning:
        return QMessageBox::Warning;
    case MessageIcon::error:
        return QMessageBox::Critical;
    case MessageIcon::question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Takes the button first and falls back on the button set only when the value is none of the seven
// handled here. For example, 0 with yes_no gives no, and with yes_no_cancel it reaches the last
// default and gives cancel.
services::MessageResult result_of(int button, services::MessageButtons buttons)
{
    using services::MessageResult;
    switch (button) {
    case QMessageBox::Ok:
        return MessageResult::ok;
    case QMessageBox::Cancel:
        return MessageResult::cancel;
    case QMessageBox::Yes:
        return MessageResult::yes;
    case QMessageBox::No:
        return MessageResult::no;
    case QMessageBox::Retry:
        return MessageResult::retry;
    case QMessageBox::Abort:
        return MessageResult::abort;
    case QMessageBox::Ignore:
        return MessageResult::ignore;
    default:
        break;
    }
    // Closed by the window's close button: the box's way out.
    switch (buttons) {
    case services::MessageButtons::ok:
        return MessageResult::ok;
    case services::MessageButtons::yes_no:
        return MessageResult::no;
    case services::MessageButtons::abort_retry_ignore:
        return MessageResult::abort;
    default:
        return MessageResult::cancel;
    }
}

// The length is passed along because a string_view need not end in a null character.
QString text_of(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

MessageBoxService::MessageBoxService(std::function<QWidget*()> parent, std::function<void(std::string_view)> status)
    : parent_(std::move(parent)), status_(std::move(status))
{}

services::MessageResult MessageBoxService::message_box(std::string_view text, std::string_view caption,
                                                       services::MessageButtons buttons, services::MessageIcon icon)
{
    // The parent is asked for anew at each box, so a window created after this service is still
    // found. An empty callback has to be tested first, as calling it would throw.
    QMessageBox box(icon_of(icon), text_of(caption), text_of(text), buttons_of(buttons), parent_ ? parent_() : nullptr);
    // While a wait cursor shows, the box still gets the arrow.
    const bool waiting = wait_depth_ > 0;
    // One restore is enough at any depth, since nested waits push a single override cursor between
    // them.
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
    const int button = box.exec();
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return result_of(button, buttons);
}

void MessageBoxService::beep() { QApplication::beep(); }

void MessageBoxService::set_status_text(std::string_view text)
{
    if (status_)
        status_(text);
}

void MessageBoxService::begin_wait_cursor()
{
    // Only the step from 0 to 1 sets the cursor. Two begins and two ends take the depth through 1,
    // 2, 1, 0, with one set and one restore.
    if (wait_depth_++ == 0)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void MessageBoxService::end_wait_cursor()
{
    // The first test keeps an end without a begin from taking the depth below 0 or removing an
    // override cursor set elsewhere.
    if (wait_depth_ > 0 && --wait_depth_ == 0)
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace shell
