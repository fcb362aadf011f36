// The main window's controls and menus. Object names are the control names the settings store
// and the other windows use.
#include "app/main/Main.h"
#include "app/main/MainLogic.h"
#include "app/main/MonthBox.h"
#include "app/main/PictureBoxView.h"
#include "app/main/TempFormWindow.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellora::mainwindow {
namespace {

// Creates a button with no parent; it gets one when a layout takes it. The object name is the name
// the settings store and the other windows use to find the control.
QPushButton* Button(const char* name, const QString& caption, const QString& tip) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    return button;
}

// Works like Button, but for a line edit: the name comes from Latin-1 text, and the field has no
// parent until a layout takes it.
QLineEdit* Field(const char* name, const QString& text) {
    auto* field = new QLineEdit(text);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace

// Builds the whole central area in one pass. The Build calls set the control members as a side
// effect, so those members are only set once this has run.
void Main::BuildControls() {
    auto* central = new QWidget;
    auto* columns = new QHBoxLayout(central);

    // The left column puts the year frame above the month frame. The month frame's stretch of 1
    // gives it all the extra height, while the year frame keeps its natural height.
    auto* left = new QVBoxLayout;
    left->addWidget(BuildYearFrame());
    left->addWidget(BuildMonthFrame(), 1);
    // Stretches of 5 and 5 split spare width evenly between the month column and the preview. The
    // command column's stretch of 0, with its fixed width of 330, keeps it from growing.
    columns->addLayout(left, 5);
    columns->addWidget(BuildPreviewFrame(), 5);
    columns->addWidget(BuildCommandColumn(), 0);
    setCentralWidget(central);

    // The work-surface window holds the session's composition surfaces by reference, so those must
    // outlive it. It is parented to the main window, but it opens as a window of its own.
    tempForm_ = new TempFormWindow(session_.Views().Form(), this);
    resize(1280, 860);
}

QWidget* Main::BuildYearFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Year of Calendar:"));
    // The combo box starts empty here. Its object name matches the member name, so the settings
    // store finds it under that name.
    ComboWhichYear = new QComboBox;
    ComboWhichYear->setObjectName(QStringLiteral("ComboWhichYear"));
    ComboWhichYear->setToolTip(tr("The calendar's year; changing it redraws all twelve months."));
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(ComboWhichYear);
    layout->addStretch(1);
    return frame;
}

QWidget* Main::BuildMonthFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Source Image for each Month"));
    // The month area has no layout, so the twelve boxes and labels are plain children. The event
    // filter sends monthArea_'s events, resizes included, to this window's eventFilter before
    // monthArea_ sees them.
    monthArea_ = new QWidget;
    monthArea_->setMinimumSize(360, 420);
    monthArea_->installEventFilter(this);
    // Months run from 0 to 11 and index both arrays. Every box is named "PictureMonth" and every
    // label "PictureMonthLabel", so the array index, not the name, tells them apart.
    for (int m = 0; m < 12; ++m) {
        auto* box = new MonthBox(m, monthArea_);
        PictureMonth[static_cast<std::size_t>(m)] = box;
        auto* label = new QLabel(QStringLiteral("January"), monthArea_);
        label->setObjectName(QStringLiteral("PictureMonthLabel"));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        PictureMonthLabel[static_cast<std::size_t>(m)] = label;
    }
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(monthArea_);
    return frame;
}

QWidget* Main::BuildPreviewFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Main Preview"));
    // PictureView is a child of previewArea_ but is not in any layout. The frame's layout
    // therefore sizes previewArea_, whose minimum is 300 by 424, and not the view.
    previewArea_ = new QWidget;
    previewArea_->setMinimumSize(300, 424);
    PictureView = new PictureBoxView(previewArea_);
    PictureView->setObjectName(QStringLiteral("PictureView"));
    PictureView->setToolTip(tr("The page of the selected month as it will be printed."));
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(previewArea_);
    return frame;
}

QWidget* Main::BuildCommandColumn() {
    auto* column = new QWidget;
    // The fixed width goes with the stretch of 0 given in BuildControls. Zero margins line the
    // group boxes up with the column's edges.
    column->setFixedWidth(330);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* print = new QGroupBox(tr("Printing"));
    auto* printLayout = new QVBoxLayout(print);
    Command1 = Button("Command1", QStringLiteral("Print Selected"),
                      tr("Print the page of the selected month."));
    Command10 = Button("Command10", QStringLiteral("Print All"),
                       tr("Print chosen months, one A4 page each."));
    Command7 = Button("Command7", QStringLiteral("Set Printer Margins"),
                      tr("Set the print area, in percent of the paper."));
    Text1 = Field("Text1", QString());
    Text1->setReadOnly(true);
    Text1->setToolTip(tr("Printing progress. Esc stops printing after the month being sent."));
    // The casts give the initializer list one element type, QWidget*, because it mixes buttons and
    // a line edit.
    for (QWidget* w : {static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command10),
                       static_cast<QWidget*>(Command7), static_cast<QWidget*>(Text1)})
        printLayout->addWidget(w);
    layout->addWidget(print);

    auto* area = new QGroupBox(QStringLiteral("Print Area X,Y 1,2"));
    auto* areaLayout = new QGridLayout(area);
    PrintAreaX1 = Field("PrintAreaX1", QStringLiteral("0"));
    PrintAreaY1 = Field("PrintAreaY1", QStringLiteral("0"));
    PrintAreaX2 = Field("PrintAreaX2", QStringLiteral("97"));
    PrintAreaY2 = Field("PrintAreaY2", QStringLiteral("94"));
    const QString areaTip = tr("Print area in percent of the paper: left, top (1) and right, "
                               "bottom (2).");
    int i = 0;
    for (QLineEdit* field : {PrintAreaX1, PrintAreaY1, PrintAreaX2, PrintAreaY2}) {
        // The validator is parented to its field, so it is deleted along with the field. It limits
        // typed values to 0 through 100.
        field->setValidator(new QIntValidator(0, 100, field));
        field->setToolTip(areaTip);
        // Cells are placed by i/2 and i%2: X1 at row 0 column 0, Y1 at row 0 column 1, X2 at row 1
        // column 0 and Y2 at row 1 column 1. Each row therefore holds one corner.
        areaLayout->addWidget(field, i / 2, i % 2);
        ++i;
    }
    layout->addWidget(area);

    auto* work = new QGroupBox(tr("Calendar"));
    auto* workLayout = new QVBoxLayout(work);
    Command2 = Button("Command2", QStringLiteral("ReLoad"),
                      tr("Redraw all twelve months from their pictures."));
    Command3 = Button("Command3", QStringLiteral("Save"), tr("Save the calendar (Ctrl+S)."));
    Command9 = Button("Command9", QStringLiteral("Check for Modifications"),
                      tr("Redraw the months whose picture or background-art files changed."));
    Command11 = Button("Command11", QStringLiteral("Help"), tr("Open the help page."));
    Command8 = Button("Command8", QStringLiteral("Quit"), tr("Close Vellora (Ctrl+Q)."));
    for (QPushButton* b : {Command2, Command3, Command9, Command11, Command8})
        workLayout->addWidget(b);
    layout->addWidget(work);

    auto* site =
        new QGroupBox(QStringLiteral("Visit Home Site of Vellora for dowloads and updates"));
    auto* siteLayout = new QVBoxLayout(site);
    // The anchor's target is "home", not the address. Without setOpenExternalLinks, Qt opens
    // nothing itself, so a click only emits linkActivated("home"); the address is just the text
    // shown.
    Label1 = new QLabel(QStringLiteral("<a href=\"home\">%1</a>").arg(HomeSiteAddress));
    Label1->setObjectName(QStringLiteral("Label1"));
    // These flags make the link clickable and reachable with the keyboard, while the label's text
    // stays unselectable.
    Label1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    Label1->setToolTip(tr("Open the program's home page."));
    siteLayout->addWidget(Label1);
    layout->addWidget(site);

    auto* tools = new QGroupBox(tr("Tools"));
    auto* toolsLayout = new QGridLayout(tools);
    toolsLayout->addWidget(new QLabel(tr("Last project:")), 0, 0, 1, 2);
    // Its object name, "LastProjectPath", is not the member's name, so look the field up by that
    // name.
    LastProjectPathField = Field("LastProjectPath", QStringLiteral("LastProjectPath"));
    LastProjectPathField->setReadOnly(true);
    LastProjectPathField->setToolTip(tr("The project opened at start."));
    toolsLayout->addWidget(LastProjectPathField, 1, 0, 1, 2);
    Command4 = Button("Command4", QStringLiteral("Set Folder to:"),
                      tr("In every month's picture path, replace the first \"Temp\" with the "
                         "text beside this button."));
    FolderText = Field("FolderText", QString());
    // The field reuses the button's tip, since that tip describes how the two work together.
    FolderText->setToolTip(Command4->toolTip());
    toolsLayout->addWidget(Command4, 2, 0);
    toolsLayout->addWidget(FolderText, 2, 1);
    Command5 = Button("Command5", QStringLiteral("view temp form"),
                      tr("Show the composition's work pictures."));
    Command6 = Button("Command6", QStringLiteral("save big"),
                      tr("Save the last composed page picture as bigout.bmp."));
    Command12 = Button("Command12", QStringLiteral("Full size test view"),
                       tr("Compose the selected month from its full-size picture and show it."));
    // The two small buttons share row 3. The full-size test spans both columns of row 4, as the
    // path field does in row 1.
    toolsLayout->addWidget(Command5, 3, 0);
    toolsLayout->addWidget(Command6, 3, 1);
    toolsLayout->addWidget(Command12, 4, 0, 1, 2);
    layout->addWidget(tools);
    // The stretch takes the leftover height, so the groups stay packed at the top.
    layout->addStretch(1);
    return column;
}

void Main::BuildMenus() {
    // The File menu's object name is "File", and each action's name is its first argument, so the
    // ampersands in the captions never reach the names.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File"));
    // Captures file by reference. Every action it makes lands in the File menu, with one shortcut
    // each.
    const auto add = [&](const char* name, const QString& text, const QKeySequence& keys) {
        QAction* action = file->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        return action;
    };
    actionLoad_ = add("Load", QStringLiteral("&Load"), QKeySequence(Qt::CTRL | Qt::Key_O));
    actionNew_ = add("New", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
    actionSave_ = add("Save", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    actionSaveAs_ =
        add("SaveAs", QStringLiteral("Save &As"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    actionExit_ = add("Exit", QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    // The month menu is put on no menu bar. It is parented to the window, so Qt deletes it with
    // the window, and it appears only when something pops it up.
    monthMenu_ = new QMenu(this);
    monthMenu_->setObjectName(QStringLiteral("MonthMenu"));
    actionLoadImage_ = monthMenu_->addAction(QStringLiteral("Load Image"));
    actionLoadImage_->setObjectName(QStringLiteral("LoadImage"));
    actionImageProperties_ = monthMenu_->addAction(QStringLiteral("Image Properties"));
    actionImageProperties_->setObjectName(QStringLiteral("ImageProperties"));
}

} // namespace vellora::mainwindow
