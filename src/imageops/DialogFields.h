#pragma once

// What the image operations' dialogs share: whole-number fields checked
// against a range, and the OK and Cancel buttons.

#include <optional>

class QBoxLayout;
class QDialog;
class QLineEdit;

namespace imageops {

// The field's whole number within min..max. Otherwise nothing, and with
// complain the range message, the focus on the field and its text selected.
std::optional<int> ReadRangedInt(QLineEdit* edit, int min, int max, bool complain);
void AddOkCancel(QDialog* dialog, QBoxLayout* layout);

} // namespace imageops
