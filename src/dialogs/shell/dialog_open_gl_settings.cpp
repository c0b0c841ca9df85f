/*
 * Lets the user page through the framebuffer formats, pick one for new views, and have that pick
 * put back at start-up. Formats are numbered from 1, and shown_format_ is the state behind the
 * page: the spin box and other callers change it through StepBy, which clamps it and has
 * LoadControls redraw the rest from it. Both ways of choosing end in Choose, which tells the
 * visualization manager, writes the profile and closes with the format as the result. At start-up
 * apply_stored_pixel_format reads the same profile entry back, range-checked by
 * stored_pixel_format.
 */
#include "dialogs/shell/dialog_open_gl_settings.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/services/settings_profile.h"

namespace dialogs {

namespace {

constexpr std::string_view open_gl_section = "Open GL";
constexpr std::string_view selected_key = "intSelectedPixelFormat";

// The driver's identification, read from a context made current for it.
QString opengl_strings()
{
    // The strings can only be queried while a context is current, and making one current needs a
    // surface. The offscreen surface serves for that, so no window has to be shown.
    QOpenGLContext context;
    QOffscreenSurface surface;
    surface.create();
    if (!context.create() || !context.makeCurrent(&surface))
        return "Vendor: not available\r\nRenderer: not available\r\nVersion: not available\r\nExtensions: not "
               "available\r\n";
    QOpenGLFunctions* gl = context.functions();
    const auto text = [gl](GLenum name) {
        // glGetString returns null on an error; that becomes an empty text after the label.
        const auto* value = reinterpret_cast<const char*>(gl->glGetString(name));
        return QString::fromLatin1(value != nullptr ? value : "");
    };
    QStringList extensions;
    for (const QByteArray& extension : context.extensions())
        extensions << QString::fromLatin1(extension);
    // The extensions come as an unordered set; sorting gives the same text on each run.
    extensions.sort();
    const QString strings = "Vendor: " + text(GL_VENDOR) + "\r\nRenderer: " + text(GL_RENDERER) +
                            "\r\nVersion: " + text(GL_VERSION) + "\r\nExtensions: " + extensions.join(' ') + "\r\n";
    // Releases the context while the surface is still alive; both locals are destroyed on return.
    context.doneCurrent();
    return strings;
}

QString flag_line(const char* flag, bool set) { return QString(flag) + (set ? "TRUE" : "FALSE"); }

}  // namespace

// The default -1 fails the range check just as a stale number does, so one test covers both. With
// 12 formats, 1 to 12 are returned as stored, while 0, 13 and -1 all give -1.
int stored_pixel_format()
{
    const int stored = services::SettingsProfile::current().get_int(open_gl_section, selected_key, -1);
    const int count = static_cast<int>(vm_pixel_formats().size());
    return stored >= 1 && stored <= count ? stored : -1;
}

void apply_stored_pixel_format() { vm_set_pixelformat(stored_pixel_format()); }

// Takes the format list once, so the numbering holds while the dialog is open. A current of 0
// means there is no active view; any value outside the list leaves format 1 shown.
CDialogOpenGLSettings::CDialogOpenGLSettings(QWidget* parent, int current)
    : QDialog(parent), formats_(vm_pixel_formats()), current_(current)
{
    setWindowTitle("Open GL Settings");
    setWindowIcon(QApplication::windowIcon());
    if (current >= 1 && current <= FormatCount())
        shown_format_ = current;
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    format_label_ = new QLabel(this);
    format_label_->setObjectName("format");
    spin_ = new QSpinBox(this);
    spin_->setObjectName("spin");
    // An empty list still gets the valid range 1 to 1, matching the clamp in StepBy.
    spin_->setRange(1, std::max(1, FormatCount()));
    top->addWidget(format_label_);
    top->addWidget(spin_);
    top->addStretch(1);
    render_mode_ = new QLabel(this);
    render_mode_->setObjectName("render_mode");
    top->addWidget(render_mode_);
    layout->addLayout(top);
    gl_strings_ = new QPlainTextEdit(this);
    gl_strings_->setObjectName("opengl");
    gl_strings_->setReadOnly(true);
    glu_strings_ = new QPlainTextEdit(this);
    glu_strings_->setObjectName("glu");
    glu_strings_->setReadOnly(true);
    layout->addWidget(gl_strings_);
    layout->addWidget(glu_strings_);
    auto* bottom = new QHBoxLayout;
    properties_ = new QListWidget(this);
    properties_->setObjectName("properties");
    bottom->addWidget(properties_, 1);
    auto* side = new QVBoxLayout;
    preset_ = new QLabel(this);
    preset_->setObjectName("preset");
    side->addWidget(preset_);
    side->addStretch(1);
    auto* select = new QPushButton("Select", this);
    select->setObjectName("select");
    select->setDefault(true);
    auto* system_default = new QPushButton("System Default", this);
    system_default->setObjectName("system_default");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cancel");
    side->addWidget(select);
    side->addWidget(system_default);
    side->addWidget(cancel);
    bottom->addLayout(side);
    layout->addLayout(bottom);
    connect(select, &QPushButton::clicked, this, &CDialogOpenGLSettings::OnSelect);
    connect(system_default, &QPushButton::clicked, this, &CDialogOpenGLSettings::OnSystemDefault);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The spin box reports an absolute value and StepBy takes a difference: from format 3, a value
    // of 7 becomes a step of 4.
    connect(spin_, &QSpinBox::valueChanged, this, [this](int value) {
        if (value != shown_format_)
            StepBy(value - shown_format_);
    });
    // Read once here from a context with default settings, so this text does not follow the format
    // shown.
    gl_strings_->setPlainText(opengl_strings());
    // The views draw through Qt's OpenGL layer, which needs no GLU.
    glu_strings_->setPlainText("Version: not available\r\nExtensions: not available\r\n");
    // Comes last because it writes to widgets created above.
    LoadControls();
}

void CDialogOpenGLSettings::StepBy(int delta)
{
    // With 5 formats, stepping 3 on from format 4 gives 7, clamped to 5; stepping back 2 from
    // format 1 gives -1, clamped to 1.
    shown_format_ = std::clamp(shown_format_ + delta, 1, std::max(1, FormatCount()));
    LoadControls();
}

QStringList CDialogOpenGLSettings::PropertyLines() const
{
    // An empty list still has shown_format_ at 1, so the index below would be out of range without
    // this test.
    if (formats_.empty())
        return {};
    const vm_pixel_format& format = formats_[static_cast<std::size_t>(shown_format_ - 1)];
    // Depth, stencil and sample counts come from the format; the other lines are the same for
    // every format.
    return {
        QString("ColorBits:\t\t\t\t%1").arg(24),
        QString("AccumBits:\t\t\t%1").arg(0),
        QString("DepthBits:\t\t\t%1").arg(format.depth_bits),
        QString("StencilBits:\t\t\t%1").arg(format.stencil_bits),
        QString("Samples:\t\t\t%1").arg(format.samples),
        flag_line("PFD_DRAW_TO_WINDOW:\t\t", true),
        flag_line("PFD_DRAW_TO_BITMAP:\t\t", false),
        flag_line("PFD_SUPPORT_GDI:\t\t", false),
        flag_line("PFD_SUPPORT_OPENGL:\t\t", true),
        flag_line("PFD_GENERIC_ACCELERATED:\t", false),
        flag_line("PFD_GENERIC_FORMAT:\t\t", false),
        flag_line("PFD_NEED_PALETTE:\t\t", false),
        flag_line("PFD_NEED_SYSTEM_PALETTE:\t", false),
        flag_line("PFD_DOUBLEBUFFER:\t\t", true),
        flag_line("PFD_STEREO:\t\t\t", false),
        flag_line("PFD_SWAP_LAYER_BUFFERS:\t", false),
    };
}

void CDialogOpenGLSettings::LoadControls()
{
    format_label_->setText(QString("Pixel Format: %1 / %2").arg(shown_format_).arg(FormatCount()));
    // Without an active view the preset label stays empty.
    if (current_ != 0)
        preset_->setText(QString("Preset: %1\nCurrent: %2").arg(vm_get_pixelformat()).arg(current_));
    properties_->clear();
    properties_->addItems(PropertyLines());
    render_mode_->setText("Render Mode: Hardware Rendering");
    // Bringing the spin box into line must not emit valueChanged, which would lead back into
    // StepBy. The blocker lasts to the end of the function.
    const QSignalBlocker quiet(spin_);
    spin_->setValue(shown_format_);
}

// The format doubles as the dialog's result code. Qt emits accepted() only for code 1, so an
// opener has to look at the exec() result rather than at that signal.
void CDialogOpenGLSettings::Choose(int format)
{
    vm_set_pixelformat(format);
    services::SettingsProfile::current().set_int(open_gl_section, selected_key, format);
    done(format);
}

void CDialogOpenGLSettings::OnSelect() { Choose(shown_format_); }

// The -1 is also written to the profile, where stored_pixel_format later finds it out of range and
// returns -1 again.
void CDialogOpenGLSettings::OnSystemDefault() { Choose(-1); }

}  // namespace dialogs
