/*
 * Saves and restores widget values in an IniFile, with the window's object name as section and the
 * control's name plus optional "(index)" suffix, prefixed by a container's key, as key. ValueOf
 * turns sliders, check boxes, radio buttons, line edits, combo and list boxes into text, and
 * Restore reads it back, leaving the control unchanged for a value it cannot take. Combo and list
 * boxes go through ListAccess and are stored either by position or, with itemData, by the number
 * in the chosen entry's item data.
 */
#include "app/settings/FormControls.h"

#include "app/settings/NumberText.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVariant>

#include <functional>

namespace vellora::settings {
namespace {

constexpr const char* IndexProperty = "controlIndex";

// The container's window, when one is given, names the section.
QString Section(const QWidget* control, const QWidget* container) {
    return (container ? container : control)->window()->objectName();
}

// For example container "grid" without an index and control "cell" with index 3 give
// "grid.cell(3)".
QString Key(const QWidget* control, const QWidget* container) {
    if (!container) return ControlKey(control);
    return ControlKey(container) + QLatin1Char('.') + ControlKey(control);
}

// The number stored for each state of a check box.
int CheckValue(Qt::CheckState state) {
    switch (state) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    }
    // Reached only for a state outside the three enum values.
    return 0;
}

// Any other stored number gives nullopt, which Restore treats as leaving the check box unchanged.
std::optional<Qt::CheckState> CheckStateOf(int value) {
    switch (value) {
    case 0:
        return Qt::Unchecked;
    case 1:
        return Qt::Checked;
    case 2:
        return Qt::PartiallyChecked;
    default:
        return std::nullopt;
    }
}

// Every entry of a list carries a whole number as its item data; one given none carries 0.
qint64 ItemNumber(const QVariant& data) {
    // Data that is missing or does not convert gives 0, so such entries match a stored 0.
    bool ok = false;
    const qint64 number = data.toLongLong(&ok);
    return ok ? number : 0;
}

// The item data of every entry of a combo or list box, read through one interface.
struct ListAccess {
    // count and current are read once when List builds the struct; choose does not update them.
    int count = 0;
    int current = -1;
    // The lambdas hold the raw widget pointer, so a ListAccess must not outlive its control.
    std::function<QVariant(int)> data;
    std::function<void(int)> choose;
};

std::optional<ListAccess> List(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        return ListAccess{combo->count(), combo->currentIndex(),
                          [combo](int i) { return combo->itemData(i); },
                          [combo](int i) { combo->setCurrentIndex(i); }};
    }
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        // Both kinds read the Qt::UserRole data, the role that QComboBox::itemData uses by
        // default.
        return ListAccess{list->count(), list->currentRow(),
                          [list](int i) { return list->item(i)->data(Qt::UserRole); },
                          [list](int i) { list->setCurrentRow(i); }};
    }
    return std::nullopt;
}

std::optional<QString> ValueOf(QWidget* control, bool itemData) {
    if (auto* slider = qobject_cast<QAbstractSlider*>(control))
        return QString::number(slider->value());
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return QString::number(CheckValue(check->checkState()));
    if (auto* option = qobject_cast<QRadioButton*>(control))
        return QString::number(option->isChecked() ? 1 : 0);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
    if (const std::optional<ListAccess> list = List(control)) {
        // Position mode stores the current index, -1 when nothing is selected.
        if (!itemData) return QString::number(list->current);
        // Item-data mode with no selection stores "-1".
        if (list->current < 0 || list->current >= list->count) return QStringLiteral("-1");
        return QString::number(ItemNumber(list->data(list->current)));
    }
    return std::nullopt;
}

void Restore(QWidget* control, const QString& value, bool itemData) {
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
        return;
    }
    const std::optional<ListAccess> list = List(control);
    if (list && itemData) {
        // The first entry whose number equals the value's leading number is chosen; entries are
        // compared as doubles.
        const double wanted = LeadingNumber(value);
        for (int i = 0; i < list->count; ++i) {
            if (static_cast<double>(ItemNumber(list->data(i))) == wanted) {
                list->choose(i);
                return;
            }
        }
        // With no match the first entry is chosen, unlike other controls, which keep their state.
        if (list->count > 0) list->choose(0);
        return;
    }
    // A value the control cannot take leaves it as it was.
    const std::optional<int> number = LeadingInteger(value);
    if (!number) return;
    if (list) {
        // -1 is accepted and clears the selection; anything from count upward is ignored.
        if (*number >= -1 && *number < list->count) list->choose(*number);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
        // Out-of-range values are ignored, not clamped.
        if (*number >= slider->minimum() && *number <= slider->maximum()) slider->setValue(*number);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        if (const std::optional<Qt::CheckState> state = CheckStateOf(*number))
            check->setCheckState(*state);
    } else if (auto* option = qobject_cast<QRadioButton*>(control)) {
        option->setChecked(*number != 0);
    }
}

} // namespace

void SetControlIndex(QObject* control, int index) {
    // Kept as a dynamic Qt property, so any QObject can carry it.
    control->setProperty(IndexProperty, index);
}

std::optional<int> ControlIndex(const QObject* control) {
    const QVariant index = control->property(IndexProperty);
    if (!index.isValid()) return std::nullopt;
    return index.toInt();
}

QString IndexSuffix(const QObject* control) {
    const std::optional<int> index = ControlIndex(control);
    // For example index 3 gives "(3)"; no property gives an empty suffix.
    return index ? QStringLiteral("(%1)").arg(*index) : QString();
}

QString ControlKey(const QObject* control) {
    return control->objectName() + IndexSuffix(control);
}

// Controls of other types return false without writing.
bool SaveFormControls(QWidget* control, QWidget* container, bool itemData, const IniFile& file) {
    const std::optional<QString> value = ValueOf(control, itemData);
    if (!value) return false;
    return file.WriteSetting(Section(control, container), Key(control, container), *value);
}

void LoadFormControls(QWidget* control, QWidget* container, bool itemData, const IniFile& file) {
    const std::optional<QString> value =
        file.ReadSetting(Section(control, container), Key(control, container));
    if (!value) return; // an unreadable store leaves the control as it is
    // An empty stored value selects the first entry of a non-empty list and leaves every other
    // control, including a line edit, unchanged.
    if (!value->isEmpty()) {
        Restore(control, *value, itemData);
    } else if (const std::optional<ListAccess> list = List(control); list && list->count > 0) {
        list->choose(0);
    }
}

} // namespace vellora::settings
