// Remembering the state of chosen controls between runs. A control is saved under the name of
// its window (the section) and its own name (the key), so no control needs registering.
// Elements of a control array carry their index in the key: "Check1(1)". With a container the
// key is the container's key, ".", and the control's key.
#pragma once

#include "app/settings/IniFile.h"

#include <QString>

#include <optional>

class QObject;
class QWidget;

namespace vellora::settings {

// Marks a widget as element `index` of the control array named by its object name.
void SetControlIndex(QObject* control, int index);
std::optional<int> ControlIndex(const QObject* control);

// "(index)" for an element of a control array, else empty.
QString IndexSuffix(const QObject* control);
// The object name followed by IndexSuffix.
QString ControlKey(const QObject* control);

// Saves a slider's value, a check box's state (0 unchecked, 1 checked, 2 grayed), an option
// button's 1 or 0, a line edit's text, or a combo or list box's index (with `itemData`, the
// item data of the chosen entry as a whole number, 0 for an entry given none, -1 when none is
// chosen). False for other kinds or when the file could not be written.
bool SaveFormControls(QWidget* control, QWidget* container = nullptr, bool itemData = false,
                      const IniFile& file = SettingsFile());

// Restores what SaveFormControls stored. A value the control cannot take, or a settings file
// that cannot be read, leaves it unchanged; a combo or list box without a stored value gets its
// first entry.
void LoadFormControls(QWidget* control, QWidget* container = nullptr, bool itemData = false,
                      const IniFile& file = SettingsFile());

} // namespace vellora::settings
