// "Printer Margin Settings": the print area edited as four margins in percent of the paper,
// checked before use, shown and printed on a test page, and handed back to the main window's
// four print-area fields and the settings store when the window closes.
#pragma once

#include "app/layout/MarginCheck.h"

#include <QDialog>
#include <QPrinter>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace vellora::settings {
class IniFile;
}

namespace vellora::layout {

class TestPageView;

// The main window's four print-area fields: left, top, right, bottom.
using PrintAreaFields = std::array<QLineEdit*, 4>;

class Advanced : public QDialog {
    Q_OBJECT
public:
    // The fields must outlive the window; the settings go to `settingsFile` (which must outlive
    // it too), by default the program's.
    Advanced(const PrintAreaFields& printArea, QWidget* parent = nullptr);
    Advanced(const PrintAreaFields& printArea, const settings::IniFile& settingsFile,
             QWidget* parent = nullptr);
    ~Advanced() override;

    // The test page drawn into the preview (PrintEm false) or printed (true) on Printer(); the
    // main window's fields take the margins first and are stored afterwards. False when the
    // page could not be printed.
    bool PrintTestPage(bool PrintEm);
    // Corrects margins that cannot make a print area and reports it; true when they pass.
    bool CheckMargins();
    // The margins as the fields hold them.
    Margins CurrentMargins() const;

    QPrinter& Printer() { return printer_; }
    const QImage& PreviewPicture() const;

    std::array<QLineEdit*, 4> Text1{}; // left, top, right, bottom
    QPushButton* Command1 = nullptr;   // Print Test Page
    QPushButton* Command2 = nullptr;   // Refresh View
    QPushButton* Command3 = nullptr;   // OK
    TestPageView* Picture1 = nullptr;
    QCheckBox* Check1 = nullptr; // Maximum of Source Image
    QSlider* Slider1 = nullptr;
    QLineEdit* Text2 = nullptr; // mega pixels

public slots:
    // "Print Test Page", "Refresh View".
    void PrintTestPageClicked();
    void RefreshViewClicked();

protected:
    // Every way of closing (OK, the close box, Escape) goes through the margin check.
    void done(int result) override;

private:
    void MarginEdited(int index);
    void StorePrintArea();

    PrintAreaFields printArea_;
    const settings::IniFile& settingsFile_;
    std::array<QString, 4> lastAccepted_;
    QPrinter printer_;
};

} // namespace vellora::layout
