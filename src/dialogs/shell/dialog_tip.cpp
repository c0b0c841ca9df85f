/*
 * Shows tips one by one from a tips file and keeps two things between showings: the place in the
 * file and whether to show tips at start-up. The constructor builds the widgets, opens the file
 * and loads the first tip through OnNextTip, the same path the button takes. The place is stored
 * on destruction, however the dialog was closed, but the start-up choice only in accept.
 */
#include "dialogs/shell/dialog_tip.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_table.h"

namespace dialogs {

namespace {

constexpr int did_you_know = 108;
constexpr int no_tips_file = 109;
constexpr int trouble_reading = 110;

QString text_of(int id) { return QString::fromStdString(services::load_string(id)); }

}  // namespace

// The stored value is inverted: 0 means show. As 0 is also the default, a profile without the
// entry shows the tips.
bool CDialogTip::ShowAtStartUp() { return services::SettingsProfile::current().get_int("Tip", "StartUp", 0) == 0; }

CDialogTip::CDialogTip(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Tip of the Day");
    setWindowIcon(QApplication::windowIcon());
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    // A plain frame does not paint its background by itself; the white palette would not show
    // without this.
    frame->setAutoFillBackground(true);
    QPalette white = frame->palette();
    white.setColor(QPalette::Window, Qt::white);
    frame->setPalette(white);
    auto* inside = new QVBoxLayout(frame);
    auto* heading = new QLabel(text_of(did_you_know), frame);
    heading->setObjectName("heading");
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    heading->setFont(bold);
    inside->addWidget(heading);
    // A placeholder: the end of the constructor replaces it with a tip or a message.
    tip_ = new QLabel("Some String", frame);
    tip_->setObjectName("tip");
    tip_->setWordWrap(true);
    tip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tip_->setMinimumSize(360, 160);
    inside->addWidget(tip_, 1);
    layout->addWidget(frame, 1);

    auto* row = new QHBoxLayout;
    show_at_startup_ = new QCheckBox("&Show Tips on StartUp", this);
    show_at_startup_->setObjectName("startup");
    show_at_startup_->setChecked(ShowAtStartUp());
    row->addWidget(show_at_startup_);
    row->addStretch(1);
    next_ = new QPushButton("&Next Tip", this);
    next_->setObjectName("next");
    auto* close = new QPushButton("&Close", this);
    close->setObjectName("close");
    close->setDefault(true);
    row->addWidget(next_);
    row->addWidget(close);
    layout->addLayout(row);
    connect(next_, &QPushButton::clicked, this, &CDialogTip::OnNextTip);
    connect(close, &QPushButton::clicked, this, &CDialogTip::accept);

    // Without a file the dialog still opens with a message, and the start-up box can still be
    // changed.
    if (!tips_.Open()) {
        tip_->setText(text_of(no_tips_file));
        next_->setEnabled(false);
        return;
    }
    OnNextTip();
}

CDialogTip::~CDialogTip() { tips_.StorePosition(); }

void CDialogTip::OnNextTip()
{
    const auto tip = tips_.NextTip();
    // An empty result is final for this dialog: the button goes off and the message stays.
    if (!tip) {
        // A file without a single tip: say so rather than search for ever.
        tip_->setText(text_of(trouble_reading));
        next_->setEnabled(false);
        return;
    }
    // The tip's bytes are in the system's 8-bit encoding; passing the size means no terminator is
    // needed.
    tip_->setText(QString::fromLocal8Bit(tip->data(), static_cast<qsizetype>(tip->size())));
}

void CDialogTip::accept()
{
    QDialog::accept();
    // Ticked stores 0 and unticked 1, the inverse that ShowAtStartUp expects.
    services::SettingsProfile::current().set_int("Tip", "StartUp", show_at_startup_->isChecked() ? 0 : 1);
}

QString CDialogTip::TipText() const { return tip_->text(); }

}  // namespace dialogs
