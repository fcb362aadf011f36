/*
 * Implements the main window: building and wiring the controls, start-up, layout, drawing the
 * months, and the commands. File work goes through project_, which is built with this window as
 * its host and calls back through the ProjectHost overrides. Drawing goes through session_.
 * RebuildMonth selects a month, previews it and refreshes its thumbnail. Resizes of the month and
 * preview areas restart a single-shot timer that lays out once and re-shows the stored pictures.
 * Prints run inside WhileBusy, and busy_ points to a live BusyWindows only for the length of that
 * call.
 */
#include "app/main/Main.h"

#include "app/document/PictureStore.h"
#include "app/document/TimeModule.h"
#include "app/layout/Advanced.h"
#include "app/layout/PrintJobs.h"
#include "app/layout/SelectPrintMonths.h"
#include "app/main/BusyWindows.h"
#include "app/main/MainLogic.h"
#include "app/main/MonthBox.h"
#include "app/main/PictureBoxView.h"
#include "app/main/TempFormWindow.h"
#include "app/properties/PropertiesForm.h"
#include "app/settings/APICalls.h"
#include "app/settings/DataFolder.h"
#include "app/settings/FormControls.h"
#include "app/settings/InstallData.h"
#include "app/settings/NumberText.h"
#include "app/viewer/MainViewForm.h"
#include "image/cDIBSection.h"
#include "platform/Dialogs.h"
#include "platform/PictureFileFilter.h"
#include "platform/SaveFile.h"
#include "platform/Screen.h"

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QUrl>

#include <cmath>

namespace vellora::mainwindow {
namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::ui;

const QString CrLf = QStringLiteral("\r\n");
// Load treats this value of LastProjectPathField as "no remembered project" and starts a new
// document.
const QString NeverSaved = QStringLiteral("LastProjectPath");
// The gap between month boxes, in twips.
constexpr double BoxGapTwips = 150;

// Converts the stored picture to a DIB and paints it into a box of the same pixel size, given in
// twips. For example, at 15 twips per pixel a 200-pixel-wide picture gives a 3000-twip box.
// Returns a null image when the conversion fails.
QImage ImageOf(const document::PictureData& picture) {
    image::cDIBSection stored;
    if (!document::PictureToDib(picture, stored)) return {};
    platform::PictureBox box(stored.Width() * platform::TwipsPerPixelX(),
                             stored.Height() * platform::TwipsPerPixelY());
    stored.PaintPictureRefreshEm(box);
    return box.Image();
}

} // namespace

// settingsFile_ is built from dataFolder_, so dataFolder_ must stay declared before it in the
// class.
Main::Main(document::CalendarRecord& calendar, const QString& dataFolder, QWidget* parent)
    : QMainWindow(parent), calendar_(calendar),
      dataFolder_(dataFolder.isEmpty() ? settings::DataFolder() : dataFolder),
      settingsFile_(dataFolder_), session_(calendar), project_(calendar, *this) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(project_.Caption());
    // BuildControls creates PictureView, the month boxes and the fields, so it must run before the
    // statements below that use them.
    BuildControls();
    BuildMenus();
    ConnectCommands();
    setAcceptDrops(true);
    session_.Page().SetPreviewBox(&PictureView->Box());
    // The editor gets the page session and this window as its host.
    propertiesForm_ = new properties::PropertiesForm(session_, *this, this, dataFolder_);
    mainViewForm_ = new viewer::MainViewForm(this);
    // Drawing from here may change the month the editor shows.
    session_.SetRecordListener(
        [this](const layout::RecordChanges& changes) { propertiesForm_->FollowRecord(changes); });

    // printJobs_ keeps a reference to this printer. Because printJobs_ is declared after
    // CDPrinter, it is destroyed first.
    CDPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printJobs_ = std::make_unique<layout::PrintJobs>(session_, *CDPrinter);
    // Printing holds the event loop: between months the window repaints, input aside.
    printJobs_->SetProgressLine([this](const QString& text) {
        Text1->setText(text);
        // During a print, Refresh lets painting and timers run with input held. Outside one, only
        // the progress field is repainted at once.
        if (busy_)
            busy_->Refresh();
        else
            Text1->repaint();
    });
    // The check reports a stop only while a WhileBusy run is active and Escape was pressed in a
    // held window.
    printJobs_->SetCancelCheck([this] { return busy_ && busy_->StopAsked(); });

    // A burst of resize events lays the boxes out once.
    relayout_.setSingleShot(true);
    // Every resize restarts the timer. Resizes at 0, 50 and 100 ms lead to a single layout at 220
    // ms.
    relayout_.setInterval(120);
    connect(&relayout_, &QTimer::timeout, this, [this] {
        LayOutMonthBoxes();
        LayOutPreview();
        ShowStoredThumbnails();
        // The boxes changed size, so the stored pictures are stretched again. The preview shows
        // the selected month's picture when it is valid, and otherwise the page preview.
        const document::PictureData& shown = calendar_.MonthPreview[calendar_.PreViewDateIndex];
        ShowStoredPicture(*PictureView, shown.Valid ? shown : calendar_.PagePreview);
    });
}

Main::~Main() = default;

void Main::ConnectCommands() {
    for (MonthBox* box : PictureMonth) {
        // A drop on a box loads the dropped picture as that box's month.
        connect(box, &MonthBox::Released, this, &Main::MonthReleased);
        connect(box, &MonthBox::PictureDropped, this, &Main::LoadFrontArt);
    }
    connect(actionLoadImage_, &QAction::triggered, this, &Main::SelectLoadFrontArt);
    connect(actionImageProperties_, &QAction::triggered, this, &Main::ImageProperties);
    // Load blocks this signal while it fills the list.
    connect(ComboWhichYear, &QComboBox::currentIndexChanged, this, &Main::YearChanged);

    connect(actionNew_, &QAction::triggered, this, &Main::FileNew);
    connect(actionLoad_, &QAction::triggered, this, &Main::FileLoad);
    connect(actionSave_, &QAction::triggered, this, &Main::FileSave);
    connect(actionSaveAs_, &QAction::triggered, this, &Main::FileSaveAs);
    connect(actionExit_, &QAction::triggered, this, &QWidget::close);

    connect(Command1, &QPushButton::clicked, this, &Main::PrintSelected);
    connect(Command10, &QPushButton::clicked, this, &Main::PrintAll);
    connect(Command7, &QPushButton::clicked, this, &Main::SetPrinterMargins);
    connect(Command2, &QPushButton::clicked, this, &Main::RebuildAllMonths);
    connect(Command3, &QPushButton::clicked, this, &Main::FileSave);
    connect(Command9, &QPushButton::clicked, this, [this] { CheckForMods(true); });
    connect(Command8, &QPushButton::clicked, this, &QWidget::close);
    connect(Command11, &QPushButton::clicked, this, &Main::OpenHelp);
    connect(Label1, &QLabel::linkActivated, this, &Main::OpenHomeSite);
    connect(Command4, &QPushButton::clicked, this, &Main::SetFolder);
    connect(Command5, &QPushButton::clicked, this, &Main::ViewTempForm);
    connect(Command6, &QPushButton::clicked, this, &Main::SaveBig);
    connect(Command12, &QPushButton::clicked, this, &Main::FullSizeTestView);
    // Every edit of a print-area field rewrites the layout model's print area.
    for (QLineEdit* field : {PrintAreaX1, PrintAreaY1, PrintAreaX2, PrintAreaY2})
        connect(field, &QLineEdit::textChanged, this, &Main::PrintAreaEdited);
}

// ---- Start-up ----

void Main::Load(const QString& projectFile) {
    // While false, YearChanged only stores the chosen year and draws nothing.
    started_ = false;
    project_.PreviousFileName = document::NoFileSelected;
    // The install data is read from the data folder here and written back at the end of Load, with
    // the program folder as the install path.
    const QString installFile = QDir(dataFolder_).filePath(QStringLiteral("InstallData.bin"));
    settings::LoadInstallData(settings::Install, installFile);
    settings::AddProgramFolderToPath();
    session_.Views().ClearPictureErrors();
    platform::SetWaitCursor(true);

    // Signals are blocked so that filling the list does not call YearChanged once for every entry.
    ComboWhichYear->blockSignals(true);
    ComboWhichYear->clear();
    for (int year = FirstYear; year <= LastYear; ++year)
        ComboWhichYear->addItem(QString::number(year), year);
    ComboWhichYear->setCurrentIndex(DefaultYearEntry);
    ComboWhichYear->blockSignals(false);

    settings::LoadFormControls(LastProjectPathField, nullptr, false, settingsFile_);
    // Restoring a list with nothing stored would choose its first entry: a first run keeps 2005.
    const std::optional<QString> year =
        settingsFile_.ReadSetting(objectName(), ComboWhichYear->objectName());
    if (year && !year->isEmpty())
        settings::LoadFormControls(ComboWhichYear, nullptr, true, settingsFile_);
    for (QLineEdit* field : {PrintAreaX1, PrintAreaY1, PrintAreaX2, PrintAreaY2})
        settings::LoadFormControls(field, nullptr, false, settingsFile_);
    // The restored texts are applied to the model directly, so it holds them even if the fields
    // sent no change.
    PrintAreaEdited();

    if (!projectFile.isEmpty()) {
        // A project named on the command line replaces the remembered one; one that cannot be
        // opened leaves a new document.
        project_.ProjectFileName = QFileInfo(projectFile).absoluteFilePath();
        project_.Load();
        // Only a failed load (the name reset to NoFileSelected) combined with a calendar of
        // another version starts a new document. Otherwise the loaded project is checked for
        // changed files.
        if (project_.ProjectFileName == document::NoFileSelected &&
            calendar_.Version != document::CurrentVersion)
            project_.New();
        else
            CheckForMods(true);
    } else {
        project_.ProjectFileName = LastProjectPathField->text();
        // A project that was never saved starts a new document, with no change check.
        if (project_.ProjectFileName == NeverSaved) {
            project_.New();
        } else {
            project_.Load();
            CheckForMods(true);
        }
    }

    platform::SetWaitCursor(false);
    // Slots connected to StartUpFinished still see IsStarted() as false.
    emit StartUpFinished();
    started_ = true;
    settings::Install.InstallPath = settings::ProgramFolder();
    settings::SaveInstallData(settings::Install, installFile);
}

// ---- Project host ----

std::int32_t Main::SelectedYear() const {
    // The year is the item's data. With no entry selected, the invalid QVariant gives 0.
    return ComboWhichYear->currentData().toInt();
}

QString Main::LastProjectPath() const {
    return LastProjectPathField->text();
}

void Main::RememberProject(const QString& fileName) {
    LastProjectPathField->setText(fileName);
    // The path is written to the settings file at once, so it survives even without a later
    // project save.
    settings::SaveFormControls(LastProjectPathField, nullptr, false, settingsFile_);
}

void Main::PrepareLoad() {
    // The boxes and preview get their current sizes before any picture is drawn into them.
    LayOutMonthBoxes();
    LayOutPreview();
    propertiesForm_->LoadMasks();
    propertiesForm_->LoadBackArts();
}

void Main::ShowNewDocument() {
    session_.ShowYear(SelectedYear());
    PictureView->Clear();
    for (MonthBox* box : PictureMonth)
        box->Clear();
    SelectMonthBox(calendar_.PreViewDateIndex);
}

void Main::ShowLoadedDocument() {
    // While loading_ is set, the YearChanged call made by setCurrentIndex returns at once, so
    // nothing is rebuilt and no setting is written. A year missing from the list leaves the
    // current entry in place, and that entry is the year shown.
    loading_ = true;
    const int entry = ComboWhichYear->findData(calendar_.Year);
    if (entry >= 0) ComboWhichYear->setCurrentIndex(entry);
    loading_ = false;
    session_.ShowYear(SelectedYear());
    ShowStoredPicture(*PictureView, calendar_.PagePreview);
    ShowStoredThumbnails();
    SelectMonthBox(calendar_.PreViewDateIndex);
}

void Main::RebuildAllMonths() {
    const platform::WaitCursor wait;
    for (int m = 0; m < document::MonthCount; ++m) {
        // Each month's view window is clamped before it is drawn.
        document::ClampViewWindow(calendar_, m);
        RebuildMonth(m);
    }
}

void Main::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void Main::SetBusy(bool busy) {
    platform::SetWaitCursor(busy);
}

// ---- Layout ----

bool Main::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the two areas restart the layout timer. Every event is still passed on to
    // the base class.
    if ((watched == monthArea_ || watched == previewArea_) && event->type() == QEvent::Resize)
        relayout_.start();
    return QMainWindow::eventFilter(watched, event);
}

void Main::LayOutMonthBoxes() {
    // The 150-twip gap in pixels. At 15 twips per pixel it is 10 px.
    const double gapX = BoxGapTwips / platform::TwipsPerPixelX();
    const double gapY = BoxGapTwips / platform::TwipsPerPixelY();
    const int labelHeight = PictureMonthLabel[0]->fontMetrics().height() + 2;
    const double width = monthArea_->width();
    const double height = monthArea_->height();
    // Three columns with four gaps across, and four rows with five gaps down, each row also
    // holding its label. Width 640 with a 10 px gap gives (640−40)/3 = 200. Height 520 with label
    // 18 gives (520−50)/4−18 = 99.5. Either size is at least 8 px.
    const double boxWidth = std::max(8.0, (width - 4 * gapX) / 3);
    const double boxHeight = std::max(8.0, (height - 5 * gapY) / 4 - labelHeight);
    for (int m = 0; m < 12; ++m) {
        const int row = m / 3, column = m % 3;
        const double x = gapX + column * (boxWidth + gapX);
        const double y = gapY + row * (boxHeight + labelHeight + gapY);
        MonthBox* box = PictureMonth[static_cast<std::size_t>(m)];
        // Positions are rounded, while sizes are truncated.
        box->setGeometry(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                         static_cast<int>(boxWidth), static_cast<int>(boxHeight));
        QLabel* label = PictureMonthLabel[static_cast<std::size_t>(m)];
        label->setGeometry(box->x(), box->y() + box->height(), box->width(), labelHeight);
        label->setText(document::NameOfMonth(m));
        settings::SetControlIndex(label, m);
    }
}

void Main::LayOutPreview() {
    // The preview keeps the proportions of an A4 page.
    const double ratio = 11904.0 / 16836.0;
    int w = previewArea_->width();
    // The width is fitted first. A 400 px width gives h = 566. If the area is only 500 px high, h
    // becomes 500 and w becomes 354. The preview is centred across and sits at the top.
    int h = static_cast<int>(std::lround(w / ratio));
    if (h > previewArea_->height()) {
        h = previewArea_->height();
        w = static_cast<int>(std::lround(h * ratio));
    }
    PictureView->setGeometry((previewArea_->width() - w) / 2, 0, w, h);
    // The model keeps the preview's pixel size for drawing.
    session_.Model().PreviewSize = QSize(w, h);
}

void Main::ShowStoredPicture(PictureBoxView& view, const document::PictureData& picture) {
    view.ShowStretched(ImageOf(picture));
}

void Main::ShowStoredThumbnails() {
    for (int m = 0; m < 12; ++m)
        ShowStoredPicture(*PictureMonth[static_cast<std::size_t>(m)], calendar_.MonthThumb[m]);
}

void Main::SelectMonthBox(int month) {
    for (MonthBox* box : PictureMonth)
        box->SetSelected(box->Month() == month);
}

// ---- Drawing the months ----

void Main::DiplayCalendar(bool PrintEm) {
    // Printing goes through PrintSelected, so it runs with the windows held.
    if (PrintEm) {
        PrintSelected();
        return;
    }
    session_.Preview();
}

void Main::RebuildMonth(int month) {
    const platform::WaitCursor wait;
    // The session must select the month before the preview draws it and before the thumbnail is
    // taken.
    session_.SelectMonth(month);
    SelectMonthBox(month);
    DiplayCalendar(false);
    PictureMonthPreviewRefresh(month);
    // The finished month shows while the next ones are drawn.
    PictureMonth[static_cast<std::size_t>(month)]->repaint();
    PictureView->repaint();
}

void Main::ShowMonth() {
    session_.SelectMonth(calendar_.PreViewDateIndex);
    DiplayCalendar(false);
}

void Main::PictureMonthPreviewRefresh(int month) {
    composition::MakeViews& views = session_.Views();
    views.LoadMonthPicture(month);
    MonthBox* box = PictureMonth.at(static_cast<std::size_t>(month));
    image::cDIBSection thumb;
    // The thumbnail matches the box size, at least 1×1, so a box not yet laid out still gets a
    // usable picture. It is resampled with the month's rotation.
    thumb.Create(std::max(1, box->width()), std::max(1, box->height()));
    thumb.DIBReSamplePic(views.CurrentSourceImage(), calendar_.Rotation[month]);
    // Stored in the calendar, so the relayout timer can show it again without resampling.
    document::PictureFromDib(calendar_.MonthThumb[month], thumb);
    thumb.PaintPictureRefreshEm(box->Box());
}

void Main::CheckForMods(bool CheckMods) {
    // Picture errors are cleared before the rebuild, so only errors from this pass remain.
    session_.Views().ClearPictureErrors();
    if (CheckMods) {
        propertiesForm_->CheckBackArtMods();
        propertiesForm_->CheckMaskMods();
    }
    for (int m = 0; m < document::MonthCount; ++m) {
        // Only months whose picture or background-art file changed are redrawn.
        if (MonthFilesChanged(calendar_, m)) RebuildMonth(m);
    }
}

void Main::SelectLoadFrontArt() {
    const int month = calendar_.PreViewDateIndex;
    const std::optional<QString> file =
        ui().OpenFile({QStringLiteral("Select Picture to Load for ") + document::NameOfMonth(month),
                       platform::WithAllPicturesFilter(
                           QStringLiteral("JPEG files (*.jpg)|*.jpg|BMP files (*.bmp)|*.bmp")),
                       QString()});
    // A cancelled dialog or an empty name changes nothing.
    if (!file || file->isEmpty()) return;
    LoadFrontArt(month, *file);
}

void Main::LoadFrontArt(int month, const QString& file) {
    calendar_.PreViewDateIndex = month;
    SetModified(true);
    calendar_.SourceFile[month] = file;
    // A new picture starts unrotated, with the view window covering the whole picture ({0,0,1,1}).
    calendar_.Rotation[month] = 0;
    calendar_.ViewWindow[month] = {0, 0, 1, 1};
    RebuildMonth(month);
}

// ---- Commands ----

void Main::MonthReleased(int month, Qt::MouseButton button, QPoint globalPos) {
    // A click shows the stored preview without redrawing it. The month menu's actions then act on
    // the PreViewDateIndex set here.
    ShowStoredPicture(*PictureView, calendar_.MonthPreview[month]);
    calendar_.PreViewDateIndex = month;
    SelectMonthBox(month);
    if (button == Qt::RightButton) monthMenu_->exec(globalPos);
}

void Main::ImageProperties() {
    // The project is marked modified as soon as the editor opens, whether or not anything is
    // changed in it.
    SetModified(true);
    session_.Views().ClearPictureErrors();
    session_.SelectMonth(calendar_.PreViewDateIndex);
    propertiesForm_->Initialise(true);
    propertiesForm_->ShowModal();
}

void Main::YearChanged() {
    if (loading_) return;
    const int year = SelectedYear();
    // Choosing the year the calendar already has does nothing, not even storing the setting.
    if (year == calendar_.Year) return;
    settings::SaveFormControls(ComboWhichYear, nullptr, true, settingsFile_);
    if (!started_) return;
    // Months are rebuilt only when the shown date belongs to another year, or no date is shown yet
    // (0). calendar_.Year is updated only after the rebuild.
    if (document::YearOf(DisplayDate()) != year || DisplayDate() == 0) {
        session_.ShowYear(year);
        RebuildAllMonths();
        calendar_.Year = year;
        SetModified(true);
    }
}

bool Main::ConfirmSaveChanges() {
    if (!Modified()) return true;
    const MsgAnswer answer =
        ui().MsgBox(QStringLiteral("Save Changes to:") + CrLf + ProjectFileName(),
                    MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Save Changes?"));
    // Any answer other than Yes lets the caller go on without saving.
    if (answer != MsgAnswer::Yes) return true;
    // Saving was wanted: a cancelled or failed save keeps the document on screen.
    return project_.Save(false);
}

void Main::FileNew() {
    if (!ConfirmSaveChanges()) return;
    project_.New();
}

void Main::FileLoad() {
    if (!ConfirmSaveChanges()) return;
    const std::optional<QString> file =
        ui().OpenFile({QStringLiteral("Select Calendar File to Load"),
                       QStringLiteral("VEL files (*.vel)|*.vel"), QString()});
    if (!file || file->isEmpty()) return;
    LoadProject(*file);
}

void Main::LoadProject(const QString& file) {
    const platform::WaitCursor wait;
    project_.LoadChosen(file);
    CheckForMods(true);
}

void Main::FileSave() {
    project_.Save(false);
}

void Main::FileSaveAs() {
    project_.Save(true);
}

void Main::OpenHelp() {
    const QString help = settings::FindHelpFile(settings::ProgramFolder());
    if (help.isEmpty()) {
        ui().MsgBox(QStringLiteral("The help page help.html is not beside the program (%1).")
                        .arg(QDir::toNativeSeparators(settings::ProgramFolder())),
                    MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Help"));
        return;
    }
    settings::OpenDocument(help);
}

void Main::OpenHomeSite() {
    // An address without a scheme falls back to the local help page.
    if (QUrl(HomeSiteAddress).scheme().isEmpty())
        OpenHelp();
    else
        settings::OpenDocument(HomeSiteAddress);
}

void Main::FullSizeTestView() {
    const platform::WaitCursor wait;
    // The page as the printer gets it, at a printer's detail, so it can be checked before
    // printing; the screen-sized page when memory is too short for that.
    const QImage printed = session_.PrintedPage(FullSizeViewDpi);
    // A null image means the printer-resolution page could not be made.
    if (!printed.isNull()) {
        mainViewForm_->ShowPage(printed);
        return;
    }
    session_.FullSizePage();
    mainViewForm_->ShowPage(session_.Page().PictureFullSize());
}

void Main::ViewTempForm() {
    session_.Views().FillTempForm();
    tempForm_->Refresh();
    tempForm_->show();
    tempForm_->raise();
}

void Main::SaveBig() {
    const QString path = QDir(dataFolder_).filePath(QStringLiteral("bigout.bmp"));
    const QImage& page = session_.Views().Form().ZozTempPreview.Image();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    // The page is encoded as RGB BMP in memory first. Either an encoding failure or a failed file
    // write ends in the same message box, and success returns silently.
    if (page.isNull() || !page.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP")) {
        error = QStringLiteral("The picture could not be encoded.");
    } else if (platform::SaveWholeFile(path, bytes, error)) {
        return;
    }
    ui().MsgBox(path + CrLf + error, MsgButtons::Ok, MsgIcon::Critical,
                QStringLiteral("Error Saving Picture"));
}

void Main::SetFolder() {
    bool changed = false;
    for (int m = 0; m < document::MonthCount; ++m) {
        const QString moved = ReplaceFirstTemp(calendar_.SourceFile[m], FolderText->text());
        // Only paths that ReplaceFirstTemp actually changed count. The project is marked modified
        // only if at least one month changed.
        if (moved == calendar_.SourceFile[m]) continue;
        calendar_.SourceFile[m] = moved;
        changed = true;
    }
    if (changed) SetModified(true);
}

void Main::PrintAreaEdited() {
    layout::LayoutModel& model = session_.Model();
    model.PrintAreaX1 = static_cast<float>(settings::LeadingNumber(PrintAreaX1->text()));
    model.PrintAreaY1 = static_cast<float>(settings::LeadingNumber(PrintAreaY1->text()));
    model.PrintAreaX2 = static_cast<float>(settings::LeadingNumber(PrintAreaX2->text()));
    model.PrintAreaY2 = static_cast<float>(settings::LeadingNumber(PrintAreaY2->text()));
}

bool Main::ShowPrinter(QPrinter* printer) {
    return ui().ShowPrinter(printer);
}

void Main::WhileBusy(const std::function<void()>& job) {
    // busy is constructed before the guard, so the guard clears busy_ first. busy's destructor
    // then drops the input gathered during the job. busy_ is also cleared if job throws. Windows
    // are held only from the first progress line, so dialogs the job shows before that line still
    // take input.
    BusyWindows busy;
    busy_ = &busy;
    const auto done = qScopeGuard([this] { busy_ = nullptr; });
    job();
}

void Main::PrintSelected() {
    WhileBusy([this] { printJobs_->PrintSelected(); });
}

void Main::PrintAll() {
    WhileBusy([this] {
        // The month choice runs inside the job, before printing starts.
        printJobs_->PrintAll([this] { return layout::SelectPrintMonths::Choose(this); });
    });
}

void Main::SetPrinterMargins() {
    // The window hands its margins to the four fields, which update the print area.
    layout::Advanced margins({PrintAreaX1, PrintAreaY1, PrintAreaX2, PrintAreaY2}, settingsFile_,
                             this);
    margins.exec();
}

// ---- Closing and dropping ----

void Main::closeEvent(QCloseEvent* event) {
    // A close is refused only when the project is modified and the answer is not Yes. After an
    // accepted close, the other windows are hidden and Closing is emitted.
    if (Modified() &&
        ui().MsgBox(QStringLiteral("Quit without Saving?"), MsgButtons::YesNo, MsgIcon::Question,
                    QStringLiteral("Quit Vellora?")) != MsgAnswer::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    tempForm_->hide();
    mainViewForm_->hide();
    emit Closing();
}

void Main::dragEnterEvent(QDragEnterEvent* event) {
    // Only project files may be dropped on the window. Pictures go to the month boxes.
    if (KindOfDroppedFile(DraggedFile(event->mimeData())) == DroppedFile::Project)
        event->acceptProposedAction();
    else
        event->ignore();
}

void Main::dropEvent(QDropEvent* event) {
    const QString path = DraggedFile(event->mimeData());
    if (KindOfDroppedFile(path) != DroppedFile::Project) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drop finishes before the questions and the loading start.
    QTimer::singleShot(0, this, [this, path] {
        if (ConfirmSaveChanges()) LoadProject(path);
    });
}

} // namespace vellora::mainwindow
