#pragma once
// The real message boxes of a running application answered by a test: each
// box that opens next gets the next button, and what it asked is kept.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include <string>
#include <vector>

namespace shell_test {

// Answers the message boxes that open next, one after the other, with the
// given buttons, and keeps what they asked.
class BoxAnswers {
public:
    explicit BoxAnswers(std::vector<QMessageBox::StandardButton> buttons) : buttons_(std::move(buttons))
    {
        answer_when_shown();
    }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    void answer_when_shown()
    {
        if (texts_.size() >= buttons_.size())
            return;
        // The timer belongs to context_, so it goes with this object.
        QTimer::singleShot(0, &context_, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                answer_when_shown();
                return;
            }
            const QMessageBox::StandardButton button = buttons_[texts_.size()];
            texts_.push_back(box->text().toStdString());
            answer_when_shown();
            box->button(button)->click();
        });
    }

    std::vector<QMessageBox::StandardButton> buttons_;
    std::vector<std::string> texts_;
    QObject context_;
};

}  // namespace shell_test
