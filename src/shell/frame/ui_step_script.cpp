#include "shell/frame/ui_step_script.h"
#include "shell/frame/ui_idle_watch.h"
#include "shell/frame/ui_view_steps.h"

#include "platform/vm/gl/gl_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSize>
#include <QStatusBar>
#include <QStyleHints>
#include <QStringList>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <locale>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace shell {

namespace {

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// "menu" and the rest of the line, split at the first blank.
std::pair<std::string, std::string> first_word_and_rest(const std::string& line)
{
    const std::size_t blank = line.find_first_of(" \t");
    if (blank == std::string::npos)
        return {line, {}};
    return {line.substr(0, blank), trimmed(std::string_view(line).substr(blank))};
}

std::vector<std::string> menu_path(const std::string& rest)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t arrow = rest.find('>', from);
        parts.push_back(trimmed(std::string_view(rest).substr(from, arrow - from)));
        if (arrow == std::string::npos)
            return parts;
        from = arrow + 1;
    }
}

std::optional<UiAction> view_action_named(const std::string& word)
{
    if (word == "hover")
        return UiAction::hover;
    if (word == "pick")
        return UiAction::pick;
    if (word == "expect-drawn")
        return UiAction::expect_drawn;
    if (word == "expect-lit")
        return UiAction::expect_lit;
    if (word == "expect-empty")
        return UiAction::expect_empty;
    if (word == "expect-near")
        return UiAction::expect_near;
    return std::nullopt;
}

// The steps that take nothing after their name.
std::optional<UiAction> bare_step_named(const std::string& word)
{
    if (word == "note-window-size")
        return UiAction::note_window_size;
    if (word == "expect-window-size")
        return UiAction::expect_window_size;
    if (word == "expect-windows-a-third")
        return UiAction::expect_windows_a_third;
    if (word == "pointer-away")
        return UiAction::pointer_away;
    return std::nullopt;
}

// expect-idle: the watch's length in milliseconds, then optionally the least
// and the most frames drawn before the views settle; drag: two model points
// and the number of moves.
bool idle_or_drag_numbers_fit(const UiStep& step)
{
    const std::vector<double>& n = step.numbers;
    if (step.action == UiAction::drag)
        return n.size() == 7u && n[6] >= 1 && n[6] == double(int(n[6]));
    const bool sizes = n.size() == 1u || n.size() == 3u;
    return sizes && n[0] > 0 && (n.size() == 1u || (n[1] >= 0 && n[1] <= n[2]));
}

// The numbers of the line in the C locale; a word that is no number leaves
// the list short, so the step is refused.
std::vector<double> numbers_of(const std::string& rest)
{
    std::istringstream words(rest);
    words.imbue(std::locale::classic());
    std::vector<double> numbers;
    std::string word;
    while (words >> word) {
        std::istringstream one(word);
        one.imbue(std::locale::classic());
        double value = 0.0;
        if (!(one >> value) || !one.eof())
            return {};
        numbers.push_back(value);
    }
    return numbers;
}

// What a user reads on a menu item or button: no mnemonic marks, no
// shortcut after the tab.
QString plain_label(QString text)
{
    if (const qsizetype tab = text.indexOf('\t'); tab >= 0)
        text.truncate(tab);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove('&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

bool labelled_by_text(const QWidget& widget, const QString& label)
{
    const auto* button = qobject_cast<const QAbstractButton*>(&widget);
    return button != nullptr && plain_label(button->text()) == label;
}

bool labelled(const QWidget& widget, const QString& label)
{
    return labelled_by_text(widget, label) || widget.toolTip() == label || widget.accessibleName() == label ||
           widget.objectName() == label;
}

// The program's main window, once it is shown.
QMainWindow* shown_main_window()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(top); main != nullptr && main->isVisible())
            return main;
    return nullptr;
}

// Where a click or typing goes: the open modal dialog alone; else the
// shown modeless dialogs (a tool's settings beside the view), then the main
// window.
std::vector<QWidget*> input_roots()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return {modal};
    std::vector<QWidget*> roots;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(top) != nullptr && top->isVisible())
            roots.push_back(top);
    if (QMainWindow* main = shown_main_window())
        roots.push_back(main);
    return roots;
}

template <class Widget>
Widget* find_labelled(QWidget& root, const QString& label)
{
    if (auto* self = qobject_cast<Widget*>(&root); self != nullptr && labelled(root, label))
        return self;
    const QList<Widget*> widgets = root.findChildren<Widget*>();
    // A button's own text first, as the user reads it: the panel's Close
    // before a title bar's button whose tool tip says Close.
    for (Widget* widget : widgets)
        if (widget->isVisible() && widget->isEnabled() && labelled_by_text(*widget, label))
            return widget;
    for (Widget* widget : widgets)
        if (widget->isVisible() && widget->isEnabled() && labelled(*widget, label))
            return widget;
    return nullptr;
}

// The item at the end of the path; when there is none, offered holds the
// labels of the menu where the path stopped, for the message.
QAction* find_menu_item(QMenuBar& bar, const std::vector<std::string>& path, std::string& offered)
{
    QList<QAction*> actions = bar.actions();
    QAction* found = nullptr;
    for (const std::string& part : path) {
        found = nullptr;
        for (QAction* action : actions)
            if (plain_label(action->text()) == QString::fromStdString(part)) {
                found = action;
                break;
            }
        if (found == nullptr) {
            QStringList labels;
            for (const QAction* action : actions)
                if (!action->isSeparator())
                    labels.push_back('"' + plain_label(action->text()) + '"');
            offered = labels.join(", ").toStdString();
            return nullptr;
        }
        if (&part != &path.back()) {
            QMenu* menu = found->menu();
            if (menu == nullptr)
                return nullptr;
            // The program brings its items' states up to date as a menu opens.
            emit menu->aboutToShow();
            actions = menu->actions();
        }
    }
    return found;
}

// An item of a tool button's drop-down menu (the preset views), as the user
// picks it from the opened menu.
QAction* find_drop_down_item(QWidget& root, const QString& label)
{
    for (QToolButton* button : root.findChildren<QToolButton*>())
        if (button->isVisible() && button->isEnabled() && button->menu() != nullptr)
            for (QAction* item : button->menu()->actions())
                if (item->isEnabled() && (plain_label(item->text()) == label || item->toolTip() == label))
                    return item;
    return nullptr;
}

// A press and a release at the widget's centre, delivered once this step
// has returned: the click may open a dialog that runs until later steps
// close it.
void click_later(QWidget& widget)
{
    QTimer::singleShot(0, &widget, [target = QPointer<QWidget>(&widget)] {
        const QPointF centre = QRectF(target->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, centre, target->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        if (target.isNull())
            return;
        QMouseEvent release(QEvent::MouseButtonRelease, centre, target->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    });
}

// A one-line field or a text box alike: what is typed replaces its text.
template <class Field>
void type_into(Field& field, const QString& text)
{
    field.setFocus(Qt::OtherFocusReason);
    field.selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &release);
}

QOpenGLWidget* active_3d_view(QMainWindow& main)
{
    if (auto* area = main.findChild<QMdiArea*>(); area != nullptr && area->currentSubWindow() != nullptr)
        if (auto* view = area->currentSubWindow()->findChild<QOpenGLWidget*>(); view != nullptr && view->isVisible())
            return view;
    for (QOpenGLWidget* view : main.findChildren<QOpenGLWidget*>())
        if (view->isVisible())
            return view;
    return nullptr;
}

// The active 3D view, once no dialog holds the input and the view has shown
// the whole of a camera move: a user looks and points when it has ended.
QOpenGLWidget* view_without_dialog()
{
    QMainWindow* main = shown_main_window();
    if (main == nullptr || QApplication::activeModalWidget() != nullptr)
        return nullptr;
    QOpenGLWidget* view = active_3d_view(*main);
    if (const auto* model_view = dynamic_cast<vm_gl_widget*>(view); model_view && model_view->steps_to_show() > 0)
        return nullptr;
    return view;
}

// waiting: the step runs on by itself (a watch of the idle program) and
// tries again when it is over.
enum class StepOutcome { done, not_yet, waiting, failed };

class UiStepRunner : public std::enable_shared_from_this<UiStepRunner> {
public:
    UiStepRunner(std::vector<UiStep> steps, std::chrono::milliseconds wait) : steps_(std::move(steps)), wait_(wait) {}

    void schedule(int delay_ms)
    {
        QTimer::singleShot(delay_ms, QCoreApplication::instance(), [self = shared_from_this()] { self->attempt(); });
    }

private:
    void attempt()
    {
        if (next_ >= steps_.size())
            return;
        const UiStep& step = steps_[next_];
        if (!started_) {
            started_ = true;
            deadline_ = std::chrono::steady_clock::now() + wait_;
        }
        std::string why;
        const StepOutcome outcome = run(step, why);
        if (outcome == StepOutcome::waiting)
            return;
        if (outcome == StepOutcome::not_yet && std::chrono::steady_clock::now() < deadline_) {
            schedule(poll_ms);
            return;
        }
        if (outcome != StepOutcome::done) {
            std::fprintf(stderr, "ui steps: line %d: %s\n", step.line, why.c_str());
            QCoreApplication::exit(ui_step_failure);
            return;
        }
        std::fprintf(stderr, "ui steps: line %d done\n", step.line);
        ++next_;
        started_ = false;
        forget_step_state();
        // Long enough for what the step set off to have begun (a dialog
        // opening) before the next step looks for what it acts on.
        schedule(next_ < steps_.size() && steps_[next_].at_once ? 0 : settle_ms);
    }

    StepOutcome run(const UiStep& step, std::string& why)
    {
        switch (step.action) {
        case UiAction::note_window_size:
        case UiAction::expect_window_size:
            return window_size_step(step, why);
        case UiAction::menu:
            return choose_menu_item(step, why);
        case UiAction::click:
            return click(step, why);
        case UiAction::type:
            return type(step, why);
        case UiAction::key:
            return press_key(step, why);
        case UiAction::expect_status:
            return status_check(step, why);
        case UiAction::expect_windows_a_third:
            return windows_share_check(why);
        case UiAction::screenshot:
            return screenshot(step, why);
        case UiAction::pointer_away:
            return pointer_away(why);
        case UiAction::expect_idle:
            return idle_check(step, why);
        case UiAction::drag:
            return drag(step, why);
        case UiAction::hover:
        case UiAction::pick:
        case UiAction::expect_drawn:
        case UiAction::expect_lit:
        case UiAction::expect_empty:
        case UiAction::expect_near:
            return act_on_view(step, why);
        }
        return StepOutcome::failed;
    }

    static StepOutcome choose_menu_item(const UiStep& step, std::string& why)
    {
        QMainWindow* main = shown_main_window();
        why = "no menu item to choose";
        // A menu cannot be opened while a dialog holds the input.
        if (const QWidget* modal = QApplication::activeModalWidget()) {
            why = "the dialog \"" + modal->windowTitle().toStdString() + "\" holds the input";
            if (const auto* box = qobject_cast<const QMessageBox*>(modal))
                why += ": " + box->text().toStdString();
            return StepOutcome::not_yet;
        }
        if (main == nullptr)
            return StepOutcome::not_yet;
        std::string offered;
        QAction* item = find_menu_item(*main->menuBar(), step.words, offered);
        if (item == nullptr)
            why = "no menu item \"" + step.words.back() + "\" among " + offered;
        else if (!item->isEnabled())
            why = "the menu item \"" + step.words.back() + "\" stays disabled";
        if (item == nullptr || !item->isEnabled())
            return StepOutcome::not_yet;
        QTimer::singleShot(0, item, [item] { item->trigger(); });
        return StepOutcome::done;
    }

    static StepOutcome click(const UiStep& step, std::string& why)
    {
        why = "nothing labelled \"" + step.words[0] + "\" to click";
        const QString label = QString::fromStdString(step.words[0]);
        for (QWidget* root : input_roots())
            if (QWidget* target = find_labelled<QWidget>(*root, label)) {
                click_later(*target);
                return StepOutcome::done;
            }
        for (QWidget* root : input_roots())
            if (QAction* item = find_drop_down_item(*root, label)) {
                QTimer::singleShot(0, item, [item] { item->trigger(); });
                return StepOutcome::done;
            }
        return StepOutcome::not_yet;
    }

    static StepOutcome type(const UiStep& step, std::string& why)
    {
        why = "no field \"" + step.words[0] + "\" to type into";
        const QString label = QString::fromStdString(step.words[0]);
        const QString text = QString::fromStdString(step.words[1]);
        for (QWidget* root : input_roots()) {
            if (auto* line = find_labelled<QLineEdit>(*root, label)) {
                type_into(*line, text);
                return StepOutcome::done;
            }
            if (auto* box = find_labelled<QPlainTextEdit>(*root, label)) {
                type_into(*box, text);
                return StepOutcome::done;
            }
        }
        return StepOutcome::not_yet;
    }

    static StepOutcome press_key(const UiStep& step, std::string& why)
    {
        const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(step.words[0]));
        if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
            why = "no key named \"" + step.words[0] + "\"";
            return StepOutcome::failed;
        }
        why = "nothing to press a key in";
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr)
            if (QMainWindow* main = shown_main_window())
                target = active_3d_view(*main);
        if (target == nullptr)
            return StepOutcome::not_yet;
        const QKeyCombination combination = sequence[0];
        QTimer::singleShot(0, target, [receiver = QPointer<QWidget>(target), combination] {
            QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
            QApplication::sendEvent(receiver, &press);
            if (receiver.isNull())
                return;
            QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
            QApplication::sendEvent(receiver, &release);
        });
        return StepOutcome::done;
    }

    // What the status bar shows once no dialog holds the input: a message
    // told there, not in a box.
    static StepOutcome status_check(const UiStep& step, std::string& why)
    {
        why = "no main window to read the status bar of";
        QMainWindow* main = shown_main_window();
        if (main == nullptr || QApplication::activeModalWidget() != nullptr)
            return StepOutcome::not_yet;
        const std::string shown = main->statusBar()->currentMessage().toStdString();
        why = "the status bar shows \"" + shown + "\", not \"" + step.words[0] + "\"";
        return shown == step.words[0] ? StepOutcome::done : StepOutcome::failed;
    }

    // Every document window a third of the area or more each way, minimised
    // ones (a bare title bar) included.
    static StepOutcome windows_share_check(std::string& why)
    {
        why = "no window area to measure";
        QMainWindow* main = shown_main_window();
        QMdiArea* area = main == nullptr ? nullptr : main->findChild<QMdiArea*>();
        if (area == nullptr || QApplication::activeModalWidget() != nullptr)
            return StepOutcome::not_yet;
        const QSize whole = area->viewport()->size();
        for (const QMdiSubWindow* window : area->subWindowList()) {
            const QSize size = window->size();
            if (size.width() * 3 < whole.width() || size.height() * 3 < whole.height()) {
                why = "the window " + window->windowTitle().toStdString() + " is " + std::to_string(size.width()) +
                      " x " + std::to_string(size.height()) + " in an area of " + std::to_string(whole.width()) +
                      " x " + std::to_string(whole.height());
                return StepOutcome::failed;
            }
        }
        return StepOutcome::done;
    }

    // The main window's size, noted or compared with the one noted, once
    // no dialog holds the input (the panels a dialog's OK shows are in).
    StepOutcome window_size_step(const UiStep& step, std::string& why)
    {
        why = "no main window to measure";
        QMainWindow* main = shown_main_window();
        if (main == nullptr || QApplication::activeModalWidget() != nullptr)
            return StepOutcome::not_yet;
        const QSize size = main->size();
        if (step.action == UiAction::note_window_size) {
            noted_window_size_ = size;
            return StepOutcome::done;
        }
        if (!noted_window_size_) {
            why = "no window size noted before";
            return StepOutcome::failed;
        }
        why = "the main window is " + std::to_string(size.width()) + " x " + std::to_string(size.height()) + ", not " +
              std::to_string(noted_window_size_->width()) + " x " + std::to_string(noted_window_size_->height()) +
              " as noted";
        return size == *noted_window_size_ ? StepOutcome::done : StepOutcome::failed;
    }

    static StepOutcome screenshot(const UiStep& step, std::string& why)
    {
        why = "no 3D view to take a picture of";
        QOpenGLWidget* view = view_without_dialog();
        if (view == nullptr)
            return StepOutcome::not_yet;
        const QImage picture = view->grabFramebuffer();
        if (picture.isNull() || !picture.save(QString::fromStdString(step.words[0]))) {
            why = "the picture could not be written to " + step.words[0];
            return StepOutcome::failed;
        }
        return StepOutcome::done;
    }

    static StepOutcome act_on_view(const UiStep& step, std::string& why)
    {
        why = "no 3D view to act on";
        QOpenGLWidget* view = view_without_dialog();
        if (view == nullptr)
            return StepOutcome::not_yet;
        const StepOutcome outcome = act_on(*view, step, why);
        // What the view showed when a check failed, in the working folder.
        if (outcome == StepOutcome::failed && step.action != UiAction::hover && step.action != UiAction::pick)
            (void)view->grabFramebuffer().save(QStringLiteral("ui-steps-line-%1.png").arg(step.line));
        return outcome;
    }

    static StepOutcome act_on(QOpenGLWidget& view, const UiStep& step, std::string& why)
    {
        const std::vector<double>& n = step.numbers;
        const ModelPoint first = {n[0], n[1], n[2]};
        switch (step.action) {
        case UiAction::hover:
        case UiAction::pick:
            return point_at_model_point(view, first, step.action == UiAction::pick, why) ? StepOutcome::done
                                                                                         : StepOutcome::failed;
        case UiAction::expect_drawn:
        case UiAction::expect_lit: {
            if (n.size() == 3)
                return point_check(view, first, true, why);
            constexpr double enough = 0.9;
            const double share =
                drawn_share_of_box(view, first, {n[3], n[4], n[5]}, step.action == UiAction::expect_lit);
            why = "the view draws " + std::to_string(share) + " of the box, not " + std::to_string(enough);
            return share >= enough ? StepOutcome::done : StepOutcome::failed;
        }
        case UiAction::expect_empty:
            return point_check(view, first, false, why);
        case UiAction::expect_near:
            return point_check(view, first, true, why, line_reach);
        default:
            return StepOutcome::failed;
        }
    }

    static StepOutcome point_check(QOpenGLWidget& view, const ModelPoint& at, bool drawn, std::string& why,
                                   int reach = 0)
    {
        const std::optional<bool> draws = draws_point(view, at, reach);
        if (!draws)
            why = "the point falls outside the 3D view";
        else if (*draws != drawn)
            why = drawn ? "the view shows the background at the point" : "the view draws something at the point";
        return draws == drawn ? StepOutcome::done : StepOutcome::failed;
    }

    static StepOutcome pointer_away(std::string& why)
    {
        why = "no main window to move the pointer off";
        QMainWindow* main = shown_main_window();
        if (main == nullptr || QApplication::activeModalWidget() != nullptr)
            return StepOutcome::not_yet;
        return move_pointer_off_window(*main, why) ? StepOutcome::done : StepOutcome::failed;
    }

    // First the program settles: watches of quiet_period, one after the
    // other, until one sees nothing at all (what the step before set off,
    // the window system's answers included, is over); the frames drawn
    // since the step before must lie within the step's bounds, every window
    // must show what it holds and no view may have been asked to draw from
    // inside a frame. Then the watch of the step's length: nothing may
    // happen at all.
    StepOutcome idle_check(const UiStep& step, std::string& why)
    {
        if (!idle_watch_) {
            settle_for(quiet_period);
            return StepOutcome::waiting;
        }
        if (!watched_)
            return StepOutcome::waiting;
        const IdleActivity seen = *watched_;
        watched_.reset();
        idle_watch_.reset();
        if (settled_)
            return idle_outcome(step, seen, why);
        if (!seen.rests()) {
            why = "the program never comes to rest after the step before: " + seen.describe();
            if (std::chrono::steady_clock::now() >= deadline_)
                return StepOutcome::failed;
            settle_for(quiet_period);
            return StepOutcome::waiting;
        }
        settled_ = true;
        const long drawn = frames_drawn_by_views() - frames_after_step_;
        std::fprintf(stderr, "ui steps: line %d: %ld frames drawn after the step before\n", step.line, drawn);
        if (step.numbers.size() == 3u && (drawn < step.numbers[1] || drawn > step.numbers[2])) {
            why = "the views drew " + std::to_string(drawn) + " frames after the step before, not " +
                  std::to_string(int(step.numbers[1])) + " to " + std::to_string(int(step.numbers[2]));
            return StepOutcome::failed;
        }
        if (const std::string asked = windows_asked_from_a_frame(); !asked.empty()) {
            why = "the windows " + asked + " were asked to draw again from inside a frame";
            return StepOutcome::failed;
        }
        if (const std::string stale = windows_showing_old_pictures(); !stale.empty()) {
            why = "the windows " + stale +
                  " show an older picture than what they hold: a change did not ask them to draw";
            return StepOutcome::failed;
        }
        watch_for(std::chrono::milliseconds(static_cast<long long>(step.numbers[0])));
        return StepOutcome::waiting;
    }

    // A watch while the program settles: what the window system still owes
    // (the focus, the pointer, exposes of the steps before) arrives first,
    // and counts to settling, not to resting.
    void settle_for(std::chrono::milliseconds length)
    {
        QGuiApplication::sync();
        watch_for(length);
    }

    // Watches the program for the length; the next try looks at what it saw.
    void watch_for(std::chrono::milliseconds length)
    {
        // The watch holds the runner while no try is scheduled; the runner
        // lets the watch go when it looks at what it saw.
        idle_watch_ = std::make_unique<IdleWatch>(length, [self = shared_from_this()](const IdleActivity& activity) {
            self->watched_ = activity;
            // Not from inside the watch's own timer: the next try lets it go.
            self->schedule(0);
        });
    }

    StepOutcome idle_outcome(const UiStep& step, const IdleActivity& seen, std::string& why)
    {
        std::fprintf(stderr, "ui steps: line %d: resting %d ms: %s\n", step.line, int(step.numbers[0]),
                     seen.describe().c_str());
        why = "while the user rested the program did: " + seen.describe();
        return seen.rests() ? StepOutcome::done : StepOutcome::failed;
    }

    // One event of the drag a try, so the event loop draws what each asked
    // for before the next; one try more after the release for its frame.
    // Each window is held to one frame per mouse event at the most: a second
    // window of the document draws what the drag changes in it too.
    StepOutcome drag(const UiStep& step, std::string& why)
    {
        const std::vector<double>& n = step.numbers;
        if (!drag_) {
            why = "no 3D view to drag in";
            QOpenGLWidget* view = view_without_dialog();
            if (view == nullptr)
                return StepOutcome::not_yet;
            drag_.emplace();
            frames_at_drag_start_ = frames_of_each_view();
            return drag_->start(*view, {n[0], n[1], n[2]}, {n[3], n[4], n[5]}, int(n[6]), why) ? StepOutcome::not_yet
                                                                                               : StepOutcome::failed;
        }
        if (!drag_released_) {
            drag_released_ = drag_->send_next();
            why = "the drag did not end";
            return StepOutcome::not_yet;
        }
        long most = 0;
        for (const auto& [view, frames] : frames_of_each_view())
            most = std::max(most, frames - frames_at_drag_start_[view]);
        why = "the window drawing most drew " + std::to_string(most) + " frames for the " +
              std::to_string(drag_->events()) + " mouse events of the drag";
        std::fprintf(stderr, "ui steps: line %d: %s\n", step.line, why.c_str());
        return most >= 1 && most <= drag_->events() ? StepOutcome::done : StepOutcome::failed;
    }

    // What a step that runs over several tries keeps, let go once it is done.
    void forget_step_state()
    {
        frames_after_step_ = frames_drawn_by_views();
        settled_ = false;
        idle_watch_.reset();
        watched_.reset();
        drag_.reset();
        drag_released_ = false;
    }

    static constexpr int poll_ms = 50;
    static constexpr int settle_ms = 100;
    // Nothing at all for this long: the program has done what the step
    // before asked of it.
    static constexpr std::chrono::seconds quiet_period{2};

    std::vector<UiStep> steps_;
    std::chrono::milliseconds wait_;
    std::size_t next_ = 0;
    bool started_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::optional<QSize> noted_window_size_;
    long frames_after_step_ = 0;
    bool settled_ = false;
    std::unique_ptr<IdleWatch> idle_watch_;
    std::optional<IdleActivity> watched_;
    std::optional<ViewDrag> drag_;
    std::map<const QObject*, long> frames_at_drag_start_;
    bool drag_released_ = false;
};

}  // namespace

UiStepScript parse_ui_steps(std::string_view text)
{
    UiStepScript script;
    std::istringstream lines{std::string(text)};
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        std::string line = trimmed(raw);
        if (line.empty() || line.front() == '#')
            continue;
        UiStep step;
        step.line = number;
        if (const auto [first, after] = first_word_and_rest(line); first == "at-once") {
            step.at_once = true;
            line = after;
        }
        const auto [word, rest] = first_word_and_rest(line);
        bool complete = !rest.empty();
        if (word == "menu") {
            step.action = UiAction::menu;
            step.words = menu_path(rest);
            complete = step.words.size() >= 2;
            for (const std::string& part : step.words)
                complete = complete && !part.empty();
        } else if (word == "click") {
            step.action = UiAction::click;
            step.words = {rest};
        } else if (word == "type") {
            step.action = UiAction::type;
            const auto [field, typed] = first_word_and_rest(rest);
            step.words = {field, typed};
        } else if (const std::optional<UiAction> bare = bare_step_named(word)) {
            step.action = *bare;
            if (!rest.empty()) {
                script.error = "line " + std::to_string(number) + ": \"" + word + "\" takes nothing after it";
                return script;
            }
            complete = true;
        } else if (word == "expect-status") {
            step.action = UiAction::expect_status;
            step.words = {rest};
        } else if (word == "key") {
            step.action = UiAction::key;
            step.words = {rest};
        } else if (word == "screenshot") {
            step.action = UiAction::screenshot;
            step.words = {rest};
        } else if (word == "expect-idle" || word == "drag") {
            step.action = word == "drag" ? UiAction::drag : UiAction::expect_idle;
            step.numbers = numbers_of(rest);
            complete = idle_or_drag_numbers_fit(step);
        } else if (const std::optional<UiAction> view_action = view_action_named(word)) {
            step.action = *view_action;
            step.numbers = numbers_of(rest);
            const bool box = step.action == UiAction::expect_lit ||
                             (step.action == UiAction::expect_drawn && step.numbers.size() == 6u);
            complete = step.numbers.size() == (box ? 6u : 3u);
        } else {
            script.error = "line " + std::to_string(number) + ": unknown step \"" + word + "\"";
            return script;
        }
        if (!complete) {
            script.error = "line " + std::to_string(number) + ": \"" + word + "\" lacks what it acts on";
            return script;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

void start_ui_steps(std::vector<UiStep> steps, std::chrono::milliseconds wait)
{
    // expect-idle checks that every window shows what it holds, and that
    // nothing happens while the user rests: the caret of a text field keeps
    // still, as the desktop's own blinking is not the program's doing.
    vm_gl_widget::keep_frame_signatures(true);
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    std::make_shared<UiStepRunner>(std::move(steps), wait)->schedule(0);
}

bool start_ui_steps_from_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "ui steps: cannot read %s\n", path.c_str());
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    UiStepScript script = parse_ui_steps(text);
    if (!script.ok()) {
        std::fprintf(stderr, "ui steps: %s: %s\n", path.c_str(), script.error.c_str());
        return false;
    }
    start_ui_steps(std::move(script.steps));
    return true;
}

}  // namespace shell
