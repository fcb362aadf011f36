// The main window: the year list, the twelve month boxes, the page preview, the print area and
// the commands of the program. It owns the document state around the process-wide calendar
// (ProjectFileName, Modified, DisplayDate, PreviousFileName) and starts every operation; the
// work itself happens in the page session (drawing) and the project session (files).
#pragma once

#include "app/document/CalendarRecord.h"
#include "app/document/ProjectSession.h"
#include "app/layout/PageSession.h"
#include "app/properties/PropertiesHost.h"
#include "app/settings/IniFile.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QWidget;

namespace vellora::layout {
class PrintJobs;
}
namespace vellora::properties {
class PropertiesForm;
}
namespace vellora::viewer {
class MainViewForm;
}

namespace vellora::mainwindow {

class BusyWindows;
class MonthBox;
class PictureBoxView;
class TempFormWindow;

class Main : public QMainWindow, public document::ProjectHost, public properties::PropertiesHost {
    Q_OBJECT
public:
    // dataFolder: where the settings file, the install data and "bigout.bmp" go (empty: the
    // program's data folder).
    explicit Main(document::CalendarRecord& calendar = document::Calendar,
                  const QString& dataFolder = {}, QWidget* parent = nullptr);
    ~Main() override;

    // Start-up: install data, search path, picture errors, year list, remembered controls,
    // then a new document, the remembered project or `projectFile` (when not empty), and the
    // change check. Emits StartUpFinished at its end.
    void Load(const QString& projectFile = {});

    // ---- Operations other windows call ----
    // Rebuilds the months whose picture or background-art file changed; with CheckMods the art
    // libraries are checked first.
    void CheckForMods(bool CheckMods);
    // The printer dialog for printer; true when the user confirmed.
    bool ShowPrinter(QPrinter* printer);
    // The page of the displayed month: the preview (PrintEm false) or the printed page.
    void DiplayCalendar(bool PrintEm) override;
    // Makes month's thumbnail from its source picture, stores it and shows it in its box.
    void PictureMonthPreviewRefresh(int month) override;
    // "Load Image" for the selected month: an open dialog, then the month is rebuilt.
    void SelectLoadFrontArt() override;
    bool Modified() const override { return project_.Modified; }
    void SetModified(bool modified) override { project_.Modified = modified; }

    // ---- State ----
    const QString& ProjectFileName() const { return project_.ProjectFileName; }
    const QString& PreviousFileName() const { return project_.PreviousFileName; }
    document::OleDate DisplayDate() const { return session_.Model().DisplayDate; }
    bool IsStarted() const { return started_; }
    layout::PageSession& Session() { return session_; }
    const QString& DataFolder() const { return dataFolder_; }
    properties::PropertiesForm& Properties() { return *propertiesForm_; }
    viewer::MainViewForm& FullSizeView() { return *mainViewForm_; }
    // The printer the printer dialog sets up; it keeps the user's choice between prints.
    QPrinter& Printer() { return *CDPrinter; }

    // ---- ProjectHost ----
    std::int32_t SelectedYear() const override;
    QString LastProjectPath() const override;
    void RememberProject(const QString& fileName) override;
    void PrepareLoad() override;
    void ShowNewDocument() override;
    void ShowLoadedDocument() override;
    void RebuildAllMonths() override;
    void SetCaption(const QString& caption) override;
    void SetBusy(bool busy) override;

signals:
    // The end of start-up (the splash closes).
    void StartUpFinished();
    // The window accepted its closing (the program ends).
    void Closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building (MainControls.cpp).
    void BuildControls();
    void BuildMenus();
    QWidget* BuildYearFrame();
    QWidget* BuildMonthFrame();
    QWidget* BuildPreviewFrame();
    QWidget* BuildCommandColumn();
    void ConnectCommands();

    // Layout of the month boxes and the preview for the current window size.
    void LayOutMonthBoxes();
    void LayOutPreview();
    void ShowStoredThumbnails();
    void ShowStoredPicture(PictureBoxView& view, const document::PictureData& picture);

    void RebuildMonth(int month);
    void ShowMonth();
    void SelectMonthBox(int month);
    void LoadFrontArt(int month, const QString& file);

    // Commands.
    void MonthReleased(int month, Qt::MouseButton button, QPoint globalPos);
    void ImageProperties();
    void YearChanged();
    void FileNew();
    void FileLoad();
    void LoadProject(const QString& file);
    void FileSave();
    void FileSaveAs();
    void OpenHelp();
    void OpenHomeSite();
    void FullSizeTestView();
    void ViewTempForm();
    void SaveBig();
    void SetFolder();
    void PrintAreaEdited();
    // True when the user may go on: nothing unsaved, "No" to saving, or "Yes" and it saved.
    bool ConfirmSaveChanges();

    // The printing commands ("Print Selected", "Print All", "Set Printer Margins").
    void PrintSelected();
    void PrintAll();
    // Runs a print with the windows painted but taking no input.
    void WhileBusy(const std::function<void()>& job);
    void SetPrinterMargins();

    document::CalendarRecord& calendar_;
    QString dataFolder_;
    settings::IniFile settingsFile_;
    layout::PageSession session_;
    document::ProjectSession project_;

    bool loading_ = false; // the year list ignores its own changes while a file loads
    bool started_ = false;

    // Controls, named as the settings store and the other windows know them.
    QComboBox* ComboWhichYear = nullptr;
    std::array<MonthBox*, 12> PictureMonth{};
    std::array<QLabel*, 12> PictureMonthLabel{};
    QWidget* monthArea_ = nullptr;
    QWidget* previewArea_ = nullptr;
    PictureBoxView* PictureView = nullptr;
    QPushButton* Command1 = nullptr;  // Print Selected
    QPushButton* Command10 = nullptr; // Print All
    QPushButton* Command7 = nullptr;  // Set Printer Margins
    QLineEdit* PrintAreaX1 = nullptr;
    QLineEdit* PrintAreaY1 = nullptr;
    QLineEdit* PrintAreaX2 = nullptr;
    QLineEdit* PrintAreaY2 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr;  // ReLoad
    QPushButton* Command3 = nullptr;  // Save
    QPushButton* Command9 = nullptr;  // Check for Modifications
    QPushButton* Command8 = nullptr;  // Quit
    QPushButton* Command11 = nullptr; // Help
    QLabel* Label1 = nullptr;         // home site
    QLineEdit* LastProjectPathField = nullptr;
    QPushButton* Command4 = nullptr; // Set Folder to:
    QLineEdit* FolderText = nullptr;
    QPushButton* Command5 = nullptr;  // view temp form
    QPushButton* Command6 = nullptr;  // save big
    QPushButton* Command12 = nullptr; // Full size test view

    QAction* actionLoad_ = nullptr;
    QAction* actionNew_ = nullptr;
    QAction* actionSave_ = nullptr;
    QAction* actionSaveAs_ = nullptr;
    QAction* actionExit_ = nullptr;
    QMenu* monthMenu_ = nullptr;
    QAction* actionLoadImage_ = nullptr;
    QAction* actionImageProperties_ = nullptr;

    std::unique_ptr<QPrinter> CDPrinter;
    std::unique_ptr<layout::PrintJobs> printJobs_;
    // While a print runs.
    BusyWindows* busy_ = nullptr;

    TempFormWindow* tempForm_ = nullptr;
    properties::PropertiesForm* propertiesForm_ = nullptr;
    viewer::MainViewForm* mainViewForm_ = nullptr;
    QTimer relayout_;
};

} // namespace vellora::mainwindow
