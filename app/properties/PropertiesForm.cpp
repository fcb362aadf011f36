/*
 * Builds the page properties dialog around a PageEditor. The dialog holds the source view with its
 * view rectangle, the page preview with the print resolution, the rotation, colour, slider and
 * shadow controls, and the background-art and mask pickers served by ArtLibraries. Control
 * handlers call the editor and then SyncControls, which reads the record back into the controls
 * with their signals blocked; the editor's changed handler calls SyncControls too. Initialise
 * moves to the record's preview month and fills the controls between the editor's two
 * initialisation halves. Slider steps and arrow-key nudges are stored at once but drawn after a
 * pause by two single-shot timers, and closing the dialog only hides it, after those pending
 * redraws are done.
 */
#include "app/properties/PropertiesForm.h"

#include "app/document/TimeModule.h"
#include "app/properties/ArtPicker.h"
#include "app/properties/ColourSwatch.h"
#include "app/properties/PropertiesHost.h"
#include "app/properties/SurfaceView.h"
#include "app/settings/FormControls.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Rounding.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace vellora::properties {
namespace {

// The outline colour swatches (red, green, blue).
constexpr std::array<std::array<int, 3>, 9> SwatchColours{{{192, 192, 192},
                                                           {255, 0, 0},
                                                           {255, 128, 0},
                                                           {255, 255, 0},
                                                           {0, 255, 0},
                                                           {0, 255, 255},
                                                           {0, 0, 255},
                                                           {255, 0, 255},
                                                           {0, 0, 0}}};

// A burst of slider steps by key or wheel becomes one redraw after this pause.
constexpr int SliderMergeMs = 120;

// A stored float setting as a slider position: rounded to the nearest, halves to even.
int SliderPosition(double value) {
    // NaN or infinity becomes position 0.
    if (!std::isfinite(value)) return 0;
    // Clamping keeps the cast within int; 2.5 rounds to 2 and 3.5 to 4.
    return int(std::clamp(platform::RoundHalfEven(value), -1e9, 1e9));
}

QGroupBox* Frame(const QString& title, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    return box;
}

template <typename W> W* Named(W* widget, const char* name) {
    // Several controls share one object name and are told apart by the index that
    // settings::SetControlIndex gives them.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

PropertiesForm::PropertiesForm(layout::PageSession& session, PropertiesHost& host, QWidget* parent,
                               const QString& artDataFolder)
    : QDialog(parent), session_(session), host_(host), editor_(session, host) {
    setObjectName(QStringLiteral("PropertiesForm"));
    setWindowTitle(QStringLiteral("Calendar Page Properties"));
    // The surfaces are sized before anything draws into them.
    editor_.SetSurfaceSizes(SourceViewPixels, PreviewPixels);

    backArtPicker_ = new ArtPicker(
        {QStringLiteral("Background Art"), QStringLiteral("PictureBackArt"),
         QStringLiteral("PictureBackArtLabel"), QStringLiteral("VScrollBackArtPics"),
         QStringLiteral("Left Click: Select Background Art.   Right Click: Load new Background "
                        "File for this Slot.")},
        this);
    maskPicker_ = new ArtPicker(
        {QStringLiteral("Mask Shape Art"), QStringLiteral("PictureMask"),
         QStringLiteral("PictureMaskLabel"), QStringLiteral("VScrollMaskPics"),
         QStringLiteral("Left Click: Select Mask Shape.   Right Click: Load new Mask File for "
                        "this Slot.")},
        this);
    // The libraries build their thumbnails in the editor's image and show them through the two
    // pickers' ArtTiles side.
    libraries_ = std::make_unique<ArtLibraries>(session_.Views(), editor_.EditorImage(),
                                                *backArtPicker_, *maskPicker_, artDataFolder);
    // The stores exist only once the libraries are made, so the pickers get them here; BuildPicker
    // takes its captions from them.
    backArtPicker_->SetStore(&libraries_->BackArtStore());
    maskPicker_->SetStore(&libraries_->MaskStore());
    connect(backArtPicker_, &ArtPicker::tileClicked, this, &PropertiesForm::OnBackArtTile);
    connect(maskPicker_, &ArtPicker::tileClicked, this, &PropertiesForm::OnMaskTile);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BuildSourceColumn(), 0, Qt::AlignTop);
    layout->addWidget(BuildPreviewColumn(), 0, Qt::AlignTop);
    layout->addWidget(BuildSettingsColumn(), 0, Qt::AlignTop);
    layout->addWidget(backArtPicker_, 0, Qt::AlignTop);
    layout->addWidget(maskPicker_, 0, Qt::AlignTop);
    // The dialog's size is fixed at what its layout needs.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    timer1_ = Named(new QTimer(this), "Timer1");
    // Repeats every 150 ms while the dialog is shown, to blink the rectangle and set the cursor.
    timer1_->setInterval(150);
    connect(timer1_, &QTimer::timeout, this, &PropertiesForm::OnTimer1);
    sliderTimer_ = Named(new QTimer(this), "SliderTimer");
    sliderTimer_->setSingleShot(true);
    // Each step restarts the timer, so a burst of steps fires it once, 120 ms after the last step.
    sliderTimer_->setInterval(SliderMergeMs);
    connect(sliderTimer_, &QTimer::timeout, this, &PropertiesForm::FlushSliders);
    viewKeyTimer_ = Named(new QTimer(this), "ViewKeyTimer");
    viewKeyTimer_->setSingleShot(true);
    viewKeyTimer_->setInterval(SliderMergeMs);
    connect(viewKeyTimer_, &QTimer::timeout, this, [this] {
        // Arrow nudges moved only the rectangle; this stores it in the record and draws the
        // preview.
        editor_.ApplyViewWindow();
        SyncControls();
    });

    // Enter must not press whichever button last had the focus ("No Mask", ...).
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    // From here on every editor change resynchronises the controls.
    editor_.SetChangedHandler([this] { SyncControls(); });
}

PropertiesForm::~PropertiesForm() {
    // Clearing the handler keeps the editor from calling SyncControls once the form is being
    // destroyed.
    editor_.SetChangedHandler({});
}

QWidget* PropertiesForm::BuildSourceColumn() {
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    QGroupBox* viewFrame = Frame(QStringLiteral("Picture Source Image Full Size"), column);
    auto* viewLayout = new QVBoxLayout(viewFrame);
    // The SurfaceView shows the editor's PictureBox, and the ViewShape child draws the view
    // rectangle over it.
    pictureView_ = Named(new SurfaceView(editor_.PictureView(), viewFrame), "PictureView");
    pictureView_->setToolTip(QStringLiteral("Drag Rectangle corners to select view window."));
    // Tracking delivers moves with no button held; OnSourceMoved acts on them only while a corner
    // is grabbed.
    pictureView_->setMouseTracking(true);
    // Keys: arrows move the bottom-right corner, with Shift the top-left one; Ctrl for steps
    // of ten pixels.
    pictureView_->setFocusPolicy(Qt::StrongFocus);
    pictureView_->setAccessibleName(QStringLiteral("Picture Source Image Full Size"));
    shape1_ = Named(new ViewShape(pictureView_), "Shape1");
    viewLayout->addWidget(pictureView_);
    v->addWidget(viewFrame);
    connect(pictureView_, &SurfaceView::pressed, this, &PropertiesForm::OnSourcePressed);
    // The buttons argument is dropped, because the grabbed corner alone decides what a move does.
    connect(pictureView_, &SurfaceView::moved, this,
            [this](QPoint pos, Qt::MouseButtons) { OnSourceMoved(pos); });
    connect(pictureView_, &SurfaceView::released, this, [this] { OnSourceReleased(); });
    connect(pictureView_, &SurfaceView::arrowKey, this, &PropertiesForm::OnSourceArrow);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File Name:"), column));
    fileNameTextBox_ = Named(new QLineEdit(column), "FileNameTextBox");
    // The name is only shown here; a new file comes in through the "..." button.
    fileNameTextBox_->setReadOnly(true);
    fileRow->addWidget(fileNameTextBox_, 1);
    auto* command2 = Named(new QPushButton(QStringLiteral("..."), column), "Command2");
    command2->setToolTip(QStringLiteral("Load Calendar Image File for this Month."));
    command2->setFixedWidth(40);
    connect(command2, &QPushButton::clicked, this, &PropertiesForm::OnPictureFile);
    fileRow->addWidget(command2);
    v->addLayout(fileRow);

    auto* command1 = Named(new QPushButton(QStringLiteral("Select Full Size"), column), "Command1");
    connect(command1, &QPushButton::clicked, this, [this] {
        editor_.SelectFullSize();
        SyncControls();
    });

    QGroupBox* rotation = Frame(QStringLiteral("Rotation"), column);
    auto* rotLayout = new QGridLayout(rotation);
    const std::array<QString, 4> options{QStringLiteral("Normal"), QStringLiteral("90 CW"),
                                         QStringLiteral("180"), QStringLiteral("90 CCW")};
    for (int r = 0; r < 4; ++r) {
        auto* option = Named(new QRadioButton(options[size_t(r)], rotation), "OptionRot");
        settings::SetControlIndex(option, r);
        // toggled also fires for the button being unchecked; only the newly checked button calls
        // OnRotation.
        connect(option, &QRadioButton::toggled, this, [this, r](bool on) {
            if (on) OnRotation(r);
        });
        optionRot_[size_t(r)] = option;
        rotLayout->addWidget(option, 0, r);
    }
    rotCombo_ = Named(new QComboBox(rotation), "RotCombo");
    rotCombo_->setToolTip(QStringLiteral("Change Source Image Rotation"));
    rotCombo_->addItems({QStringLiteral("Normal"), QStringLiteral("90° Clockwise"),
                         QStringLiteral("180°"), QStringLiteral("90° Counter Clockwise")});
    // The combo's index equals the rotation code 0 to 3, so it connects straight to OnRotation.
    connect(rotCombo_, &QComboBox::currentIndexChanged, this, &PropertiesForm::OnRotation);
    rotLayout->addWidget(rotCombo_, 1, 0, 1, 4);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(command1);
    buttonRow->addStretch(1);
    v->addLayout(buttonRow);
    v->addWidget(rotation);

    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new QLabel(QStringLiteral("Over Zoom:"), column));
    // Over-zoom runs from 0 to 100 and starts at 0 until FillFromRecord sets it.
    zoomRow->addWidget(MakeSlider("Slider4", 0, 100, 0, PageSlider::OverZoom), 1);
    v->addLayout(zoomRow);
    v->addStretch(1);
    return column;
}

QWidget* PropertiesForm::BuildPreviewColumn() {
    QGroupBox* frame = Frame(QStringLiteral("Preview of Calendar Page"), this);
    auto* v = new QVBoxLayout(frame);
    viewPic_ = Named(new SurfaceView(editor_.ViewPic(), frame), "ViewPic");
    // A click copies the preview's colour under the cursor into the outline colour.
    viewPic_->setToolTip(QStringLiteral("Click to select Mask Outline colour"));
    viewPic_->setCursor(Qt::PointingHandCursor);
    connect(viewPic_, &SurfaceView::pressed, this, &PropertiesForm::OnPreviewPressed);
    v->addWidget(viewPic_);
    resolutionLabel_ = Named(new QLabel(frame), "PrintResolution");
    resolutionLabel_->setToolTip(
        QStringLiteral("Pixels of the view window per inch of the printed A4 page picture"));
    v->addWidget(resolutionLabel_);
    return frame;
}

QSlider* PropertiesForm::MakeSlider(const char* name, int minimum, int maximum, int value,
                                    PageSlider which) {
    auto* slider = Named(new QSlider(Qt::Horizontal, this), name);
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    // A page step is a tenth of the range and at least 1: 0..255 gives 25, 1..100 gives 9.
    slider->setPageStep(std::max(1, (maximum - minimum) / 10));
    // Sliders are kept at their PageSlider value, so the numbers 1 to 4 index sliders_.
    sliders_[size_t(which)] = slider;
    // Key, wheel and programmatic changes go through OnSliderValue; a drag is stored when it is
    // released.
    connect(slider, &QSlider::valueChanged, this,
            [this, which](int v) { OnSliderValue(which, v); });
    connect(slider, &QSlider::sliderReleased, this, [this, which] { OnSliderReleased(which); });
    return slider;
}

QWidget* PropertiesForm::BuildSettingsColumn() {
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    QGroupBox* colour = Frame(QStringLiteral("Colour"), column);
    auto* colourLayout = new QGridLayout(colour);
    // The large swatch shows the stored outline colour, which SyncControls keeps up to date.
    colourPicture_ = Named(new ColourSwatch(0, colour), "ColourPicture");
    colourPicture_->setFixedSize(48, 48);
    colourLayout->addWidget(colourPicture_, 0, 0, 2, 1);
    for (int i = 0; i < int(SwatchColours.size()); ++i) {
        const auto& rgb = SwatchColours[size_t(i)];
        auto* swatch = Named(new ColourSwatch(platform::RGB(rgb[0], rgb[1], rgb[2]), colour),
                             "ColourPickerPicture");
        settings::SetControlIndex(swatch, i);
        swatch->setFixedSize(20, 20);
        swatch->setCursor(Qt::PointingHandCursor);
        connect(swatch, &ColourSwatch::clicked, this, &PropertiesForm::OnColourChosen);
        // Five small swatches per row: swatch index 6 goes to row 1, column 2, beside the large
        // swatch that spans rows 0 and 1.
        colourLayout->addWidget(swatch, i / 5, 1 + i % 5);
    }
    auto* command3 =
        Named(new QPushButton(QStringLiteral("Show Colour Picker"), colour), "Command3");
    connect(command3, &QPushButton::clicked, this, &PropertiesForm::OnShowColourPicker);
    colourLayout->addWidget(command3, 2, 0, 1, 6);
    doColourOutline_ =
        Named(new QCheckBox(QStringLiteral("Do Colour Outline"), colour), "DoColourOutline");
    connect(doColourOutline_, &QCheckBox::toggled, this, [this](bool on) {
        // The editor ignores this while it is filling the controls.
        editor_.SetDoColourOutline(on);
        SyncControls();
    });
    colourLayout->addWidget(doColourOutline_, 3, 0, 1, 6);
    v->addWidget(colour);

    auto sliderFrame = [&](const QString& title, QSlider* slider) {
        QGroupBox* frame = Frame(title, column);
        auto* l = new QVBoxLayout(frame);
        l->addWidget(slider);
        v->addWidget(frame);
    };
    sliderFrame(QStringLiteral("Outline Brush Size"),
                MakeSlider("Slider1", 1, 100, 1, PageSlider::OutlineBrushSize));
    sliderFrame(QStringLiteral("Outline Brush Fluffiness"),
                MakeSlider("Slider2", 0, 100, 1, PageSlider::OutlineFluffiness));

    const std::array<QString, 2> shadows{QStringLiteral("Drop Shadow Light"),
                                         QStringLiteral("Drop Shadow Hard")};
    for (int k = 0; k < 2; ++k) {
        auto* box = Named(new QCheckBox(shadows[size_t(k)], column), "Check1");
        settings::SetControlIndex(box, k);
        // Both boxes go through CheckDropShadow, which keeps at most one of them checked.
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) { OnDropShadow(k, on); });
        check1_[size_t(k)] = box;
        v->addWidget(box);
    }
    check2_ = Named(new QCheckBox(QStringLiteral("Do Scale Frame"), column), "Check2");
    connect(check2_, &QCheckBox::toggled, this, [this](bool on) {
        editor_.SetDoScaleFrame(on);
        SyncControls();
    });
    v->addWidget(check2_);

    auto* command8 = Named(new QPushButton(QStringLiteral("No Mask"), column), "Command8");
    connect(command8, &QPushButton::clicked, this, [this] {
        editor_.NoMask();
        SyncControls();
    });
    v->addWidget(command8);

    // Brightness runs from 0 to 255 and starts at 125.
    sliderFrame(QStringLiteral("Background Art Brightness"),
                MakeSlider("Slider3", 0, 255, 125, PageSlider::BackArtBrightness));
    auto* command9 = Named(new QPushButton(QStringLiteral("No BackGround"), column), "Command9");
    connect(command9, &QPushButton::clicked, this, [this] {
        editor_.NoBackGround();
        SyncControls();
    });
    v->addWidget(command9);
    v->addStretch(1);
    return column;
}

// ---- Filling and following ----

void PropertiesForm::Initialise(bool CheckMods) {
    // A burst of slider steps is already stored; the month is drawn anew below.
    sliderTimer_->stop();
    pendingRefresh_ = false;
    pendingOverZoom_ = false;
    // Unstored arrow nudges belong to the month still shown, so they are stored before the month
    // changes.
    if (viewKeyTimer_->isActive()) {
        viewKeyTimer_->stop();
        editor_.ApplyViewWindow();
    }
    try {
        // An invalid month index leaves the window showing what it showed before.
        editor_.BeginInitialise();
    } catch (const document::MonthIndexError&) {
        return;
    }
    const int m = editor_.CurrentMonth();
    setWindowTitle(QStringLiteral("Calendar Page Properties for ") + document::NameOfMonth(m));
    // The controls are filled while the editor suppresses drawing; EndInitialise then draws once.
    FillFromRecord();
    editor_.EndInitialise();
    SyncControls();
    if (CheckMods) {
        // Only when asked: OnPictureFile passes false.
        CheckBackArtMods();
        CheckMaskMods();
    }
}

void PropertiesForm::FillFromRecord() {
    const document::CalendarRecord& c = session_.Calendar();
    const int m = editor_.CurrentMonth();
    const document::PageSettings& s = c.Settings[m];
    fileNameTextBox_->setText(c.SourceFile[m]);
    auto setSlider = [](QSlider* slider, int value) {
        // StoreSlider does not test Suppress, so an unblocked setValue would write the value back
        // and could mark the document modified.
        const QSignalBlocker block(slider);
        slider->setValue(value);
    };
    setSlider(sliders_[size_t(PageSlider::OverZoom)], SliderPosition(s.OverZoom));
    setSlider(sliders_[size_t(PageSlider::OutlineBrushSize)], SliderPosition(s.OutlineBrushSize));
    setSlider(sliders_[size_t(PageSlider::OutlineFluffiness)], SliderPosition(s.OutlineFluffiness));
    // Brightness is stored as an integer and needs no rounding.
    setSlider(sliders_[size_t(PageSlider::BackArtBrightness)], s.BackArtBrightness);
    SyncControls();
}

void PropertiesForm::SyncControls() {
    const document::CalendarRecord& c = session_.Calendar();
    const int m = editor_.CurrentMonth();
    const document::PageSettings& s = c.Settings[m];
    const document::PageEffects& e = c.Effects[m];
    auto setChecked = [](QAbstractButton* box, bool on) {
        // Blocking keeps the toggled handlers from calling the editor again while the record is
        // being shown.
        const QSignalBlocker block(box);
        box->setChecked(on);
    };
    colourPicture_->SetColour(s.OutlineColour);
    setChecked(doColourOutline_, s.DoColourOutline);
    setChecked(check1_[0], e.DropShadowLight);
    setChecked(check1_[1], e.DropShadowHard);
    setChecked(check2_, e.DoScaleFrame);
    const int r = c.Rotation[m];
    // A rotation code outside 0..3 leaves the rotation controls as they were.
    if (r >= 0 && r < 4) {
        setChecked(optionRot_[size_t(r)], true);
        const QSignalBlocker block(rotCombo_);
        rotCombo_->setCurrentIndex(r);
    }
    if (fileNameTextBox_->text() != c.SourceFile[m]) fileNameTextBox_->setText(c.SourceFile[m]);
    shape1_->SetRect(editor_.Shape1());
    // The rectangle stays hidden until the source view has been drawn.
    shape1_->setVisible(editor_.ViewShown());

    const PrintResolution resolution = editor_.Resolution();
    resolutionLabel_->setText(resolution.known ? resolution.Text()
                                               : QStringLiteral("Print resolution: no picture"));
    // Below 150 dpi the label turns red; otherwise its style is cleared.
    resolutionLabel_->setStyleSheet(resolution.Low() ? QStringLiteral("color: red;") : QString());
}

void PropertiesForm::FollowRecord(const layout::RecordChanges& changes) {
    // A hidden window is filled anew when it is next opened.
    if (!isVisible()) return;
    // The editor decides whether the change concerns its month and view.
    editor_.FollowRecord(changes);
    SyncControls();
}

// ---- Libraries ----

void PropertiesForm::LoadBackArts() {
    libraries_->LoadBackArts();
}

void PropertiesForm::LoadMasks() {
    libraries_->LoadMasks();
}

void PropertiesForm::CheckBackArtMods() {
    libraries_->CheckBackArtMods();
}

void PropertiesForm::CheckMaskMods() {
    libraries_->CheckMaskMods();
}

void PropertiesForm::OnBackArtTile(int slot, Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        // A slot the editor rejects changes nothing, but SyncControls still runs.
        editor_.SelectBackArt(libraries_->BackArts(), slot);
    } else if (button == Qt::RightButton) {
        // A right click loads a new file into the slot; any other button only resyncs.
        libraries_->LoadNewBackArtFile(slot);
    }
    SyncControls();
}

void PropertiesForm::OnMaskTile(int slot, Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        editor_.SelectMask(libraries_->Masks(), slot);
    } else if (button == Qt::RightButton) {
        libraries_->LoadNewMaskFile(slot);
    }
    SyncControls();
}

// ---- Showing and closing ----

void PropertiesForm::ShowModal() {
    setModal(true);
    // exec blocks until the dialog is hidden, which closeEvent does on a close.
    exec();
}

void PropertiesForm::SwapBiggerSingle(float& a, float& b) {
    properties::SwapBiggerSingle(a, b);
}

void PropertiesForm::closeEvent(QCloseEvent* event) {
    // Closing only hides: the window and its controls are kept for the next month.
    event->ignore();
    // A pending slider redraw is done before the dialog is hidden.
    FlushSliders();
    hide();
}

void PropertiesForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Starts blinking the rectangle and following the cursor while the dialog is shown.
    timer1_->start();
}

void PropertiesForm::hideEvent(QHideEvent* event) {
    FlushSliders();
    // Pending arrow nudges are stored before the dialog hides, as Initialise also does.
    if (viewKeyTimer_->isActive()) {
        viewKeyTimer_->stop();
        editor_.ApplyViewWindow();
    }
    timer1_->stop();
    QDialog::hideEvent(event);
}

// ---- Handlers ----

void PropertiesForm::OnRotation(int r) {
    // Guards against rotation controls firing while the editor is being filled.
    if (editor_.Suppress()) return;
    editor_.Rotate(r);
    SyncControls();
}

void PropertiesForm::OnSourcePressed(QPoint pos, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    // A press away from every corner grabs nothing and leaves the rectangle as it was.
    if (editor_.Press(pos)) shape1_->SetRect(editor_.Shape1());
}

void PropertiesForm::OnSourceMoved(QPoint pos) {
    // Only the rectangle moves while dragging; the page is composed on release.
    if (editor_.DragCorner() >= 0 && editor_.MoveTo(pos)) shape1_->SetRect(editor_.Shape1());
}

void PropertiesForm::OnSourceReleased() {
    // Stores the window and draws the preview even when nothing was grabbed.
    editor_.Release();
    SyncControls();
}

void PropertiesForm::OnSourceArrow(QPoint step, Qt::KeyboardModifiers modifiers) {
    // Shift moves the top-left corner and no modifier the bottom-right one; with Ctrl a
    // right-arrow step of (1, 0) becomes (10, 0).
    const int corner = modifiers & Qt::ShiftModifier ? TopLeft : BottomRight;
    const int scale = modifiers & Qt::ControlModifier ? 10 : 1;
    // A step that the picture's edge stops changes nothing and starts no timer.
    if (!editor_.NudgeCorner(corner, step * scale)) return;
    shape1_->SetRect(editor_.Shape1());
    // Held keys repeat: the page is composed once they stop.
    viewKeyTimer_->start();
}

void PropertiesForm::OnPreviewPressed(QPoint pos, Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    // Outside the preview there is no colour and nothing happens.
    if (const std::optional<int32_t> colour = editor_.PreviewColourAt(pos)) OnColourChosen(*colour);
}

void PropertiesForm::OnSliderValue(PageSlider which, int value) {
    QSlider* slider = sliders_[size_t(which)];
    // A dragged slider is stored when it is let go.
    if (slider->isSliderDown()) return;
    // Key and wheel steps are stored at once, and the redraw waits for the timer.
    editor_.StoreSlider(which, value);
    pendingRefresh_ = true;
    // pendingOverZoom_ stays set for the rest of the burst, so the source view is drawn again too.
    if (which == PageSlider::OverZoom) pendingOverZoom_ = true;
    sliderTimer_->start();
}

void PropertiesForm::OnSliderReleased(PageSlider which) {
    // Stores the value at release, which covers the moves ignored during the drag.
    editor_.StoreSlider(which, sliders_[size_t(which)]->value());
    pendingRefresh_ = true;
    if (which == PageSlider::OverZoom) pendingOverZoom_ = true;
    // A release draws at once instead of waiting for the timer.
    FlushSliders();
}

void PropertiesForm::FlushSliders() {
    sliderTimer_->stop();
    if (!pendingRefresh_) return;
    // The flags are cleared before drawing, so a second flush, from closeEvent followed by
    // hideEvent, finds nothing to do.
    const bool overZoom = pendingOverZoom_;
    pendingRefresh_ = false;
    pendingOverZoom_ = false;
    // When no over-zoom change is pending, RefreshAfter with any other slider draws only the
    // preview.
    editor_.RefreshAfter(overZoom ? PageSlider::OverZoom : PageSlider::OutlineBrushSize);
    SyncControls();
}

void PropertiesForm::OnColourChosen(int32_t colour) {
    editor_.SetOutlineColour(colour);
    SyncControls();
}

void PropertiesForm::OnShowColourPicker() {
    const int32_t current = session_.Calendar().Settings[editor_.CurrentMonth()].OutlineColour;
    const std::optional<QColor> chosen = platform::ui().PickColour(platform::ToQColor(current));
    // A cancelled dialog or an invalid colour leaves the outline colour as it is.
    if (!chosen || !chosen->isValid()) return;
    // The colour is converted to the colour value form that the record stores.
    OnColourChosen(platform::FromQColor(*chosen));
}

void PropertiesForm::OnDropShadow(int k, bool checked) {
    editor_.CheckDropShadow(k, checked);
    SyncControls();
}

void PropertiesForm::OnPictureFile() {
    // The host loads a new picture for the month; the whole window is then filled again without
    // rechecking the libraries.
    host_.SelectLoadFrontArt();
    Initialise(false);
}

void PropertiesForm::OnTimer1() {
    // Flipping the dash pattern on each tick makes the rectangle's border blink.
    shape1_->SetDashDot(!shape1_->DashDot());
    const QPoint pos = pictureView_->mapFromGlobal(QCursor::pos());
    // The cursor is a cross while a corner is held, or while the pointer is inside the view and
    // near enough to grab a corner.
    const bool nearCorner = editor_.DragCorner() >= 0 ||
                            (pictureView_->rect().contains(pos) && editor_.CornerNear(pos) >= 0);
    if (nearCorner)
        pictureView_->setCursor(Qt::CrossCursor);
    else
        pictureView_->unsetCursor();
}

} // namespace vellora::properties
