#pragma once

// The real message box: a QMessageBox with the request's text, caption,
// buttons, default button and icon, answering the same ids as the Win32 box.
// The program installs it at start; tests that want a real box install it
// too and close the box with QTest.

#include "platform/MessageBox.h"

// Shows the box modally over the active window and returns the answer.
int ShowQtMessageBox(const MessageBoxRequest& request);
// Makes ShowQtMessageBox the handler of every message box.
void InstallQtMessageBox();
