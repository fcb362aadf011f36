/*
 * Builds the month-choice dialog and keeps its result readable after it closes. Every showing
 * ticks all twelve boxes and marks the print as cancelled. Only OK's handler clears that mark
 * before accepting, so Cancel, Escape or the close button all leave it set. done copies the ticks
 * into months_ however the dialog ends, which lets Choose read them after exec returns and hand
 * them back only for OK.
 */
#include "app/layout/SelectPrintMonths.h"

#include "app/document/TimeModule.h"
#include "app/settings/FormControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vellora::layout {

SelectPrintMonths::SelectPrintMonths(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SelectPrintMonths"));
    setWindowTitle(QStringLiteral("Select Months to Print"));

    auto* grid = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        auto* box = new QCheckBox(document::NameOfMonth(i), this);
        box->setObjectName(QStringLiteral("Check1"));
        // All twelve boxes share the object name Check1; the index passed here is what tells them
        // apart.
        settings::SetControlIndex(box, i);
        Check1[static_cast<std::size_t>(i)] = box;
        // Three columns of four, down the quarters of the year.
        grid->addWidget(box, i % 4, i / 4);
    }

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    connect(Command1, &QPushButton::clicked, this, [this] {
        printCancelled_ = false;
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void SelectPrintMonths::showEvent(QShowEvent* event) {
    // Reset on each show, so reopening the same dialog after an OK counts as cancelled again until
    // OK is pressed.
    printCancelled_ = true;
    for (QCheckBox* box : Check1)
        box->setChecked(true);
    QDialog::showEvent(event);
}

void SelectPrintMonths::done(int result) {
    for (std::size_t i = 0; i < Check1.size(); ++i)
        months_[i] = Check1[i]->isChecked();
    QDialog::done(result);
}

std::optional<std::array<bool, 12>> SelectPrintMonths::Choose(QWidget* parent) {
    SelectPrintMonths dialog(parent);
    dialog.exec();
    if (dialog.PrintCancelled()) return std::nullopt;
    return dialog.MonthsToPrint();
}

} // namespace vellora::layout
