// "Select Months to Print": a tick box per month, all ticked on opening; the print goes ahead
// only when the dialog is closed with OK.
#pragma once

#include <QDialog>

#include <array>
#include <optional>

class QCheckBox;
class QPushButton;

namespace vellora::layout {

class SelectPrintMonths : public QDialog {
    Q_OBJECT
public:
    explicit SelectPrintMonths(QWidget* parent = nullptr);

    // Shows the dialog modally: the months ticked (0 = January), or nothing unless OK closed it.
    static std::optional<std::array<bool, 12>> Choose(QWidget* parent);

    // True unless the dialog was closed with OK.
    bool PrintCancelled() const { return printCancelled_; }
    // The ticks as they were when the dialog closed.
    const std::array<bool, 12>& MonthsToPrint() const { return months_; }

    std::array<QCheckBox*, 12> Check1{};
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool printCancelled_ = true;
    std::array<bool, 12> months_{};
};

} // namespace vellora::layout
