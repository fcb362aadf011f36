// The page properties window: where the user edits one month's page (view window, rotation,
// over-zoom, mask with outline and shadow, background art) and sees the page at once. Every
// change is stored in the month's record immediately; there is no OK or Cancel. The window is
// made once and reused: closing it hides it. It also hosts the two art library pickers.
//
// Thin: the controls forward to PageEditor (the month) and ArtLibraries (the pickers' data).
#pragma once

#include "app/layout/PageSession.h"
#include "app/properties/ArtLibraries.h"
#include "app/properties/PageEditor.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

namespace vellora::properties {

class ArtPicker;
class PropertiesHost;
class SurfaceView;
class ViewShape;
class ColourSwatch;

class PropertiesForm : public QDialog {
    Q_OBJECT
public:
    // The session and host must outlive the window. artDataFolder holds the library files
    // (empty: the program's data folder).
    PropertiesForm(layout::PageSession& session, PropertiesHost& host, QWidget* parent = nullptr,
                   const QString& artDataFolder = {});
    ~PropertiesForm() override;

    // Fills the window for month PreViewDateIndex; CheckMods also verifies both libraries.
    void Initialise(bool CheckMods);
    // The libraries: loaded once per run (masks first when loading a project).
    void LoadBackArts();
    void LoadMasks();
    void CheckBackArtMods();
    void CheckMaskMods();
    // Shows the window modally; returns when it is hidden or closed.
    void ShowModal();

    static void SwapBiggerSingle(float& a, float& b);

    // Drawing elsewhere changed the record of the month being edited (PageSession's record
    // listener): the window follows.
    void FollowRecord(const layout::RecordChanges& changes);

    ArtLibraries& Libraries() { return *libraries_; }
    const PageEditor& Editor() const { return editor_; }
    int CurrentMonth() const { return editor_.CurrentMonth(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* BuildSourceColumn();
    QWidget* BuildPreviewColumn();
    QWidget* BuildSettingsColumn();
    QSlider* MakeSlider(const char* name, int minimum, int maximum, int value, PageSlider which);

    // The controls that show the record and the editor, refreshed without firing handlers.
    void SyncControls();
    void FillFromRecord();

    // Handlers.
    void OnRotation(int r);
    void OnSourcePressed(QPoint pos, Qt::MouseButton button);
    void OnSourceMoved(QPoint pos);
    void OnSourceReleased();
    void OnSourceArrow(QPoint step, Qt::KeyboardModifiers modifiers);
    void OnPreviewPressed(QPoint pos, Qt::MouseButton button);
    void OnSliderValue(PageSlider which, int value);
    void OnSliderReleased(PageSlider which);
    void FlushSliders();
    void OnColourChosen(int32_t colour);
    void OnShowColourPicker();
    void OnDropShadow(int k, bool checked);
    void OnBackArtTile(int slot, Qt::MouseButton button);
    void OnMaskTile(int slot, Qt::MouseButton button);
    void OnPictureFile();
    void OnTimer1();

    layout::PageSession& session_;
    PropertiesHost& host_;
    PageEditor editor_;

    SurfaceView* pictureView_ = nullptr;
    ViewShape* shape1_ = nullptr;
    SurfaceView* viewPic_ = nullptr;
    QLabel* resolutionLabel_ = nullptr;
    QLineEdit* fileNameTextBox_ = nullptr;
    std::array<QRadioButton*, 4> optionRot_{};
    QComboBox* rotCombo_ = nullptr;
    std::array<QSlider*, 5> sliders_{}; // by slider number, 0 unused
    ColourSwatch* colourPicture_ = nullptr;
    QCheckBox* doColourOutline_ = nullptr;
    std::array<QCheckBox*, 2> check1_{};
    QCheckBox* check2_ = nullptr;
    ArtPicker* backArtPicker_ = nullptr;
    ArtPicker* maskPicker_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* sliderTimer_ = nullptr;
    QTimer* viewKeyTimer_ = nullptr;
    bool pendingRefresh_ = false;
    bool pendingOverZoom_ = false;

    std::unique_ptr<ArtLibraries> libraries_;
};

} // namespace vellora::properties
