// The controls of the Reference Dimension dialog and their wiring: the left
// half (location, text, type, display, the buttons) beside a separator and
// the right half ("Parametric dimension").

#include <array>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/dimensions/clickable_label.h"
#include "dialogs/dimensions/dialog_reference_dimension.h"
#include "dialogs/export_common/spin_arrows.h"

namespace dialogs {

namespace {

// The parent given here owns the button, so no caller deletes it. A checkable Qt button has
// already toggled when it emits clicked, so a handler connected to it reads the new state, not the
// old one.
QPushButton* push_check(const char* caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setCheckable(true);
    button->setObjectName(name);
    return button;
}

// The type buttons' faces: the pictures are plain symbols, the tips say the type.
struct TypeFace {
    const char* symbol;
    const char* tip;
};
// A row's position becomes the button id in types_, and a click passes that id to OnTypeButton as
// the type. Moving a row therefore changes which type a button selects: "R" at position 3 reports
// type 3.
constexpr std::array<TypeFace, 8> type_faces = {{
    {"\u2194", "Horizontal"},
    {"\u2195", "Vertical"},
    {"\u2197", "Aligned"},
    {"R", "Radius"},
    {"\u00d8", "Diameter"},
    {"\u2220", "Angle between two lines"},
    {"\u2221", "Angle between two faces"},
    {"\u2229", "Intersection line of two faces"},
}};

}  // namespace

// Creates the controls first and wires them last. ConnectHandlers dereferences the member pointers
// set here and in the three group builders, so calling it earlier would connect null pointers.
void CDialogReferenceDimension::BuildControls()
{
    setWindowTitle("Reference Dimension");
    setModal(false);

    // The left half gets a container widget of its own, so the dialog's outer layout holds just
    // three items: this container, the separator and the parametric group.
    auto* left = new QWidget(this);
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    left_layout->addWidget(BuildLocationGroup());

    auto* text_group = new QGroupBox("Text", left);
    auto* text_layout = new QVBoxLayout(text_group);
    text_ = new QLineEdit(text_group);
    text_->setObjectName("text");
    text_layout->addWidget(text_);
    left_layout->addWidget(text_group);

    left_layout->addWidget(BuildTypeGroup());

    auto* display_group = new QGroupBox("Display", left);
    auto* display_layout = new QVBoxLayout(display_group);
    start_and_end_ = new QCheckBox("Start and end point", display_group);
    start_and_end_->setObjectName("start_and_end");
    display_layout->addWidget(start_and_end_);
    left_layout->addWidget(display_group);

    auto* buttons = new QHBoxLayout;
    new_ = push_check("New", "new", left);
    done_ = new QPushButton("Done", left);
    done_->setObjectName("done");
    // Push buttons in a QDialog are auto-default unless told otherwise, so Return typed in a line
    // edit could press this one and end the tool.
    done_->setAutoDefault(false);
    expand_ = new QPushButton("<<", left);
    expand_->setObjectName("expand");
    expand_->setAutoDefault(false);
    buttons->addWidget(new_);
    buttons->addWidget(done_);
    buttons->addWidget(expand_);
    left_layout->addLayout(buttons);
    // Takes up spare height below the buttons, so the groups keep their natural size at the top
    // when the right half is taller.
    left_layout->addStretch();

    separator_ = new QFrame(this);
    separator_->setObjectName("separator");
    separator_->setFrameShape(QFrame::VLine);
    separator_->setFrameShadow(QFrame::Sunken);

    parametric_ = BuildParametricGroup();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(left);
    layout->addWidget(separator_);
    layout->addWidget(parametric_);
    ConnectHandlers();
}

// Lays the group out on a three-column grid: planes in row 0, "Defined" with its pick button in
// row 1, the offset row in row 2 and the plane check in row 3.
QGroupBox* CDialogReferenceDimension::BuildLocationGroup()
{
    auto* group = new QGroupBox("Location", this);
    auto* grid = new QGridLayout(group);
    location_ = new QButtonGroup(group);
    const std::array<const char*, 4> captions = {"XY", "YZ", "XZ", "Defined"};
    const std::array<const char*, 4> names = {"location_xy", "location_yz", "location_xz", "location_defined"};
    // The loop index is also the button id: 0 to 2 are the fixed planes and 3 is "Defined", the id
    // that ConnectHandlers tests for. The order of both arrays and that test must stay in step.
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(captions[static_cast<std::size_t>(i)], group);
        radio->setObjectName(names[static_cast<std::size_t>(i)]);
        location_->addButton(radio, i);
        // For i = 2 this gives row 0, column 2; for i = 3 it gives row 1, column 0, which leaves
        // columns 1 and 2 of that row to the pick button.
        grid->addWidget(radio, i < 3 ? 0 : 1, i < 3 ? i : 0);
    }
    plane_pick_ = push_check("Pick>>", "plane_pick", group);
    grid->addWidget(plane_pick_, 1, 1, 1, 2);

    // The local pointer keeps the derived type, because on_click belongs to ClickableLabel while
    // the member is a plain QLabel pointer. The callback has to be set before only the member is
    // left.
    auto* offset_label = new ClickableLabel("Offset", group);
    offset_label->on_click = [this] { OnOffsetLabel(); };
    offset_label_ = offset_label;
    offset_label_->setObjectName("offset_label");
    offset_ = new QLineEdit(group);
    offset_->setObjectName("offset");
    offset_spin_ = new SpinArrows(group);
    offset_spin_->setObjectName("offset_spin");
    offset_pick_ = push_check("Pick>>", "offset_pick", group);
    auto* offset_row = new QHBoxLayout;
    offset_row->addWidget(offset_label_);
    offset_row->addWidget(offset_);
    offset_row->addWidget(offset_spin_);
    offset_row->addWidget(offset_pick_);
    grid->addLayout(offset_row, 2, 0, 1, 3);

    show_plane_ = new QCheckBox("Show plane", group);
    show_plane_->setObjectName("show_plane");
    grid->addWidget(show_plane_, 3, 0, 1, 3);
    return group;
}

// Builds one button for each row of type_faces, so a new row there appears here without further
// changes. The buttons are named type_0 to type_7.
QGroupBox* CDialogReferenceDimension::BuildTypeGroup()
{
    auto* group = new QGroupBox("Type", this);
    auto* grid = new QGridLayout(group);
    types_ = new QButtonGroup(group);
    // Exclusive means pressing one type releases the previous one, and clicking the pressed button
    // again does not release it. The user can therefore not end up with no type by clicking.
    types_->setExclusive(true);
    for (int i = 0; i < static_cast<int>(type_faces.size()); ++i) {
        const TypeFace& face = type_faces[static_cast<std::size_t>(i)];
        auto* button = new QToolButton(group);
        button->setText(QString::fromUtf8(face.symbol));
        button->setToolTip(face.tip);
        button->setCheckable(true);
        button->setObjectName(QString("type_%1").arg(i));
        types_->addButton(button, i);
        // Four buttons to a row: i = 5 goes to row 1, column 1.
        grid->addWidget(button, i / 4, i % 4);
    }
    return group;
}

// Stacks the drive button, the prompt, the wanted value and the two solving buttons. It only
// creates them; their behaviour comes from ConnectHandlers, apart from the label callback set
// here.
QGroupBox* CDialogReferenceDimension::BuildParametricGroup()
{
    auto* group = new QGroupBox("Parametric dimension", this);
    group->setObjectName("parametric");
    auto* layout = new QVBoxLayout(group);
    drive_ = push_check("Drive parameter >>", "drive_parameter", group);
    layout->addWidget(drive_);
    prompt_ = new QLabel("Select sketch", group);
    prompt_->setObjectName("prompt");
    layout->addWidget(prompt_);

    auto* wanted_label = new ClickableLabel("Wanted", group);
    wanted_label->on_click = [this] { OnWantedLabel(); };
    wanted_label_ = wanted_label;
    wanted_label_->setObjectName("wanted_label");
    wanted_ = new QLineEdit(group);
    wanted_->setObjectName("wanted");
    wanted_spin_ = new SpinArrows(group);
    wanted_spin_->setObjectName("wanted_spin");
    auto* wanted_row = new QHBoxLayout;
    wanted_row->addWidget(wanted_label_);
    wanted_row->addWidget(wanted_);
    wanted_row->addWidget(wanted_spin_);
    layout->addLayout(wanted_row);

    solve_ = new QPushButton("Solve", group);
    solve_->setObjectName("solve");
    // Keeps Return in the wanted field from starting a solve through the dialog's auto-default
    // handling; the store button below is treated alike.
    solve_->setAutoDefault(false);
    store_ = new QPushButton("Store as Feature", group);
    store_->setObjectName("store");
    store_->setAutoDefault(false);
    layout->addWidget(solve_);
    layout->addWidget(store_);
    layout->addStretch();
    return group;
}

// Buttons are wired through clicked, which user action raises and setChecked does not. The offset
// and text edits use textChanged, which setText raises as well, so their handlers also run when
// code fills the fields.
void CDialogReferenceDimension::ConnectHandlers()
{
    // The ids come from BuildLocationGroup. "Defined" takes a route of its own, while ids 0 to 2
    // are passed on as the location number.
    connect(location_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == 3)
            OnDefined();
        else
            OnLocation(id);
    });
    connect(plane_pick_, &QPushButton::clicked, this, [this] { OnPlanePick(); });
    // This button has no handler method of its own: a click just copies the control states into
    // the members, and even that is skipped while m_blnHandleControls is off.
    connect(offset_pick_, &QPushButton::clicked, this, [this] {
        if (m_blnHandleControls)
            ExchangeFromControls();
    });
    connect(show_plane_, &QCheckBox::clicked, this, [this](bool on) { OnShowPlane(on); });
    connect(offset_, &QLineEdit::textChanged, this, [this] { OnOffsetChanged(); });
    // The up arrow of an up-down control reports a negative delta.
    offset_spin_->on_step = [this](int direction) { OnOffsetSpin(-direction); };
    connect(text_, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
    connect(types_, &QButtonGroup::idClicked, this, [this](int id) { OnTypeButton(id); });
    connect(start_and_end_, &QCheckBox::clicked, this, [this](bool on) { OnStartAndEnd(on); });
    connect(new_, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(drive_, &QPushButton::clicked, this, [this] { OnDriveParameter(); });
    // The sign is turned as for the offset arrows: a step reported as 1 reaches OnWantedSpin as
    // -1.
    wanted_spin_->on_step = [this](int direction) { OnWantedSpin(-direction); };
    // Both solving buttons share OnSolve; the flag is the only difference between them, false for
    // "Solve" and true for "Store as Feature".
    connect(solve_, &QPushButton::clicked, this, [this] { OnSolve(false); });
    connect(store_, &QPushButton::clicked, this, [this] { OnSolve(true); });
    connect(expand_, &QPushButton::clicked, this, [this] { OnExpand(); });
    connect(done_, &QPushButton::clicked, this, [this] { OnDone(); });
}

}  // namespace dialogs
