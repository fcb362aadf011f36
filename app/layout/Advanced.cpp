/*
 * Builds the printer-margin dialog and keeps its four margin fields, the main window's print-area
 * fields and the settings store in step. Keystrokes in a margin field pass the DigitsOnly filter,
 * and each text change goes to MarginEdited, which restores the last accepted text when the new
 * one is not 0..100. CheckMargins corrects margins that cannot form an area before a print, a
 * refresh or a close. PrintTestPage then copies the margins to the main window, draws the test
 * page on the preview or the chosen printer, and saves the fields. Here the resolution slider and
 * the "Maximum of Source Image" box are wired only to each other and to the readout.
 */
#include "app/layout/Advanced.h"

#include "app/layout/OutputDevice.h"
#include "app/layout/PreviewDevice.h"
#include "app/layout/PrintJobs.h"
#include "app/layout/TestPage.h"
#include "app/settings/FilterAscii.h"
#include "app/settings/FormControls.h"
#include "platform/Dialogs.h"
#include "platform/PictureBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace vellora::layout {

// The test-page preview: a picture box the size of a small A4 sheet.
class TestPageView final : public QWidget {
public:
    // The widget is two pixels wider and taller than the box, leaving a one-pixel frame painted in
    // the palette's dark colour. The refresh handler makes each Refresh of the box repaint the
    // widget.
    explicit TestPageView(QWidget* parent)
        : QWidget(parent), box_(PreviewWidthTwips, PreviewHeightTwips, 1) {
        setObjectName(QStringLiteral("Picture1"));
        setFixedSize(box_.PixelWidth() + 2, box_.PixelHeight() + 2);
        box_.SetRefreshHandler([this] { update(); });
    }

    platform::PictureBox& Box() { return box_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().dark());
        painter.drawImage(1, 1, box_.Image());
    }

private:
    // 3900 / 15 = 260 and 5520 / 15 = 368, so the pixel counts hold at 15 twips a pixel.
    static constexpr double PreviewWidthTwips = 3900;  // 260 pixels
    static constexpr double PreviewHeightTwips = 5520; // 368 pixels
    platform::PictureBox box_;
};

namespace {

// Tenths of a mega pixel: 20 shows as "2.0", and the slider's range of 5..200 spans 0.5 to 20.0.
constexpr int DefaultMegaPixelTenths = 20;

// Lets digits and backspace reach a margin field; other characters are dropped. Keys without a
// character (arrows, Delete), control characters (Tab, Enter, Escape) and shortcuts pass.
class DigitsOnly final : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key. Returning false lets the field handle it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Empty or multi-character text (keys without a character) and Ctrl or Alt shortcuts pass
        // unfiltered.
        if (text.size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const char16_t c = text.front().unicode();
        // Control characters other than backspace (8) pass. Backspace goes through FilterDigits
        // with the printable characters.
        if (c < 0x20 && c != 8) return false;
        // Characters above 0x7FFF are capped so the value stays positive as a signed 16-bit code.
        // A code that FilterDigits leaves at zero means the key is swallowed.
        auto code = static_cast<std::int16_t>(c > 0x7FFF ? 0x7FFF : c);
        settings::FilterDigits(code);
        return code == 0;
    }
};

// One decimal: 20 tenths gives "2.0" and 5 gives "0.5".
QString MegaPixelText(int tenths) {
    return QString::number(tenths / 10.0, 'f', 1);
}

} // namespace

Advanced::Advanced(const PrintAreaFields& printArea, QWidget* parent)
    : Advanced(printArea, settings::SettingsFile(), parent) {}

// lastAccepted_ starts at 0, 0, 97, 94, the same values as LayoutModel's defaults. It fills a
// field whose main-window counterpart is null, and it is the text MarginEdited falls back to.
Advanced::Advanced(const PrintAreaFields& printArea, const settings::IniFile& settingsFile,
                   QWidget* parent)
    : QDialog(parent), printArea_(printArea),
      settingsFile_(settingsFile), lastAccepted_{QStringLiteral("0"), QStringLiteral("0"),
                                                 QStringLiteral("97"), QStringLiteral("94")},
      printer_(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("Advanced"));
    setWindowTitle(QStringLiteral("Printer Margin Settings"));

    Picture1 = new TestPageView(this);

    auto* margins = new QGroupBox(QStringLiteral("Print Area (percent of the paper)"), this);
    auto* marginGrid = new QGridLayout(margins);
    const QString names[4] = {QStringLiteral("&Left:"), QStringLiteral("&Top:"),
                              QStringLiteral("&Right:"), QStringLiteral("&Bottom:")};
    auto* filter = new DigitsOnly(this);
    // The four fields share the object name "Text1" and are told apart by the index
    // SetControlIndex gives them. Three characters are enough for "100", and each field is four
    // digits wide.
    for (int i = 0; i < 4; ++i) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("Text1"));
        settings::SetControlIndex(field, i);
        field->setMaxLength(3);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        field->installEventFilter(filter);
        auto* label = new QLabel(names[i], this);
        label->setBuddy(field);
        marginGrid->addWidget(label, i, 0);
        marginGrid->addWidget(field, i, 1);
        marginGrid->addWidget(new QLabel(QStringLiteral("%"), this), i, 2);
        Text1[static_cast<std::size_t>(i)] = field;
        marginGrid->setColumnStretch(3, 1);
        // The captured i tells MarginEdited which field changed.
        connect(field, &QLineEdit::textChanged, this, [this, i] { MarginEdited(i); });
    }

    auto* help = new QLabel(
        QStringLiteral("The print area is the part of the paper your printer can reach, in "
                       "percent of the paper's width and height from its top-left corner. "
                       "Print the test page: the red band should show at every edge of the "
                       "print area. Where a band is cut off, move that margin inwards by the "
                       "numbers printed beside the boxes."),
        this);
    help->setWordWrap(true);

    Command1 = new QPushButton(QStringLiteral("&Print Test Page"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Re&fresh View"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("OK"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &Advanced::PrintTestPageClicked);
    connect(Command2, &QPushButton::clicked, this, &Advanced::RefreshViewClicked);
    // OK only calls accept; the margin check and the saving happen in done.
    connect(Command3, &QPushButton::clicked, this, &QDialog::accept);

    auto* resolution = new QGroupBox(QStringLiteral("Internal Picture Resolution"), this);
    Check1 = new QCheckBox(QStringLiteral("Maximum of Source Image"), resolution);
    Check1->setObjectName(QStringLiteral("Check1"));
    Slider1 = new QSlider(Qt::Horizontal, resolution);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(5, 200);
    Slider1->setValue(DefaultMegaPixelTenths);
    Text2 = new QLineEdit(MegaPixelText(DefaultMegaPixelTenths), resolution);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setFixedWidth(Text2->fontMetrics().horizontalAdvance(QStringLiteral("000.0")) + 12);
    connect(Slider1, &QSlider::valueChanged, this,
            [this](int tenths) { Text2->setText(MegaPixelText(tenths)); });
    // A checked box greys out the slider and its readout.
    connect(Check1, &QCheckBox::toggled, this, [this](bool maximum) {
        Slider1->setEnabled(!maximum);
        Text2->setEnabled(!maximum);
    });
    auto* resolutionLayout = new QGridLayout(resolution);
    resolutionLayout->addWidget(Check1, 0, 0, 1, 2);
    resolutionLayout->addWidget(new QLabel(QStringLiteral("Mega Pixel Resolution:"), resolution), 1,
                                0, 1, 2);
    resolutionLayout->addWidget(Slider1, 2, 0);
    resolutionLayout->addWidget(Text2, 2, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(margins);
    side->addWidget(help);
    side->addWidget(Command1);
    side->addWidget(Command2);
    side->addWidget(resolution);
    side->addStretch();
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(Command3);
    side->addLayout(okRow);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Picture1, 0, Qt::AlignTop);
    layout->addLayout(side);
    setMinimumWidth(560);

    // Opening: the margins of the main window, and their test page.
    for (std::size_t i = 0; i < 4; ++i)
        Text1[i]->setText(printArea_[i] ? printArea_[i]->text() : lastAccepted_[i]);
    // The setText calls above already ran MarginEdited, so a main-window value outside 0..100 was
    // replaced by its default before this first draw. The draw also copies the texts back to the
    // main window and saves them.
    PrintTestPage(false);
}

Advanced::~Advanced() = default;

// The image held by the preview box, as last drawn.
const QImage& Advanced::PreviewPicture() const {
    return Picture1->Box().Image();
}

// Accepted text becomes the new fallback. Rejected text is replaced by the fallback with signals
// blocked, so the restore does not call back in here. Typing a third digit into "97" to make "975"
// fails the check and shows "97" again. An emptied field passes as 0 but stays empty.
void Advanced::MarginEdited(int index) {
    QLineEdit* field = Text1[static_cast<std::size_t>(index)];
    QString& last = lastAccepted_[static_cast<std::size_t>(index)];
    if (MarginValue(field->text())) {
        last = field->text();
        return;
    }
    const QSignalBlocker blocker(field);
    field->setText(last);
}

// MarginValue reads an empty field as 0, and value_or(0) gives 0 for text that does not parse.
Margins Advanced::CurrentMargins() const {
    const auto value = [this](std::size_t i) { return MarginValue(Text1[i]->text()).value_or(0); };
    return {static_cast<double>(value(0)), static_cast<double>(value(1)),
            static_cast<double>(value(2)), static_cast<double>(value(3))};
}

// layout::CheckMargins adjusts the margins in place and returns true only when nothing had to
// change. With left 50 and right 40, left becomes 0 and the result is false.
bool Advanced::CheckMargins() {
    Margins margins = CurrentMargins();
    if (layout::CheckMargins(margins)) {
        // An emptied field reads as its value.
        for (QLineEdit* field : Text1)
            if (field->text().isEmpty()) field->setText(QStringLiteral("0"));
        return true;
    }
    const double values[4] = {margins.Left, margins.Top, margins.Right, margins.Bottom};
    // The corrected values go back into the fields before the error box, so a second attempt with
    // them passes.
    for (std::size_t i = 0; i < 4; ++i)
        Text1[i]->setText(QString::number(values[i]));
    platform::ui().MsgBox(MarginErrorText, platform::MsgButtons::Ok, platform::MsgIcon::Critical,
                          MarginErrorTitle);
    return false;
}

// Null main-window fields are skipped. Each other one takes the dialog's text and is saved to
// settingsFile_.
void Advanced::StorePrintArea() {
    for (std::size_t i = 0; i < 4; ++i) {
        if (!printArea_[i]) continue;
        printArea_[i]->setText(Text1[i]->text());
        settings::SaveFormControls(printArea_[i], nullptr, false, settingsFile_);
    }
}

// The margins are read from the dialog's fields before anything else. For the preview, printed
// stays true.
bool Advanced::PrintTestPage(bool PrintEm) {
    const Margins area = CurrentMargins();
    for (std::size_t i = 0; i < 4; ++i)
        if (printArea_[i]) printArea_[i]->setText(Text1[i]->text());
    bool printed = true;
    if (PrintEm) {
        printed = PrintTestPageOn(printer_, area);
    } else {
        platform::PictureBox& box = Picture1->Box();
        // White as red + 256 x green + 65536 x blue is 0xFFFFFF. The box is cleared to it before
        // each draw, so no earlier page shows through.
        box.SetBackColor(0xFFFFFF);
        box.Cls();
        PreviewDevice device(box);
        OutputDevice output;
        DrawTestPage(output, device, area);
        box.Refresh();
    }
    StorePrintArea();
    return printed;
}

// The order is margin check, printer dialog, then printing. Failing the check or cancelling the
// printer dialog prints nothing, and the fields are neither copied nor saved. An error names the
// output file for PDF output and the printer otherwise.
void Advanced::PrintTestPageClicked() {
    if (!CheckMargins()) return;
    if (!platform::ui().ShowPrinter(&printer_)) return;
    if (!PrintTestPage(true))
        platform::ui().MsgBox(
            QStringLiteral("The test page could not be printed on %1.")
                .arg(printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName()
                                                                    : printer_.printerName()),
            platform::MsgButtons::Ok, platform::MsgIcon::Critical, QStringLiteral("Printing"));
}

// The preview is redrawn only when the margins pass unchanged. Otherwise the corrected values are
// shown and the old picture stays.
void Advanced::RefreshViewClicked() {
    if (CheckMargins()) PrintTestPage(false);
}

// accept, reject and Escape all arrive here. A failed check keeps the dialog open with the
// corrected values, and a passed one saves the fields before closing, whatever the result.
void Advanced::done(int result) {
    if (!CheckMargins()) return;
    StorePrintArea();
    QDialog::done(result);
}

} // namespace vellora::layout
