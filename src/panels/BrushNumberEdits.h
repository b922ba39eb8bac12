#pragma once

// The number edits of the brush dialogs: what each accepts, the message
// that names its range, and how a spacing is shown. An edit's text is read
// as the C library's atoi reads it.

#include <QString>

#include <optional>

class QLineEdit;
class QWidget;

enum class BrushNumber { Size, Hardness, Spacing, Angle, Roundness };

// The value an accepted text gives (0 for an empty one); nothing when the
// text is refused. Where 0 is allowed only "0" and "00" give it.
std::optional<int> AcceptedBrushNumber(BrushNumber number, const QString& text);
// The message naming the edit's range, in a box with the application title.
void ShowBrushNumberMessage(BrushNumber number);

// A spacing (a fraction of the size) as the edits show it after a change,
// and as the dialogs show it when they open.
QString SpacingText(float spacing);
QString OpeningSpacingText(float spacing);
// The spacing an edit value or a slider position stands for.
float SpacingOf(int percent);

// An empty edit that loses the focus shows its message and takes the focus
// back, unless the focus goes to the dialog's cancel button.
void GuardEmptyEdit(QLineEdit* edit, BrushNumber number, QWidget* cancel);
// At OK: the first empty edit of the list shows its message and takes the
// focus; true when one was empty.
bool RefuseEmptyEdit(QLineEdit* edit, BrushNumber number);
