#pragma once

// Message boxes with the Win32 styles and answers. This layer has no
// widgets: a box goes to the installed handler (the Qt one in the program,
// MessageBoxHook in tests). With no handler a box answers its default button
// at once and prints its text to stderr, so nothing can ever wait for a user
// who is not there.

#include "platform/WinTypes.h"

#include <QString>

#include <functional>
#include <vector>

// Buttons.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
// Icons.
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
// Default button.
constexpr UINT MB_DEFBUTTON1 = 0x0;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFBUTTON4 = 0x300;
constexpr UINT MB_DEFMASK = 0xF00;
// Modality (all boxes are modal to the application here).
constexpr UINT MB_APPLMODAL = 0x0;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest {
    QString text;
    QString caption;
    UINT type = MB_OK;
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Caption: the application title (string 57344).
int AfxMessageBox(const QString& text, UINT type = MB_OK, UINT helpId = 0);
// The text of the string-table entry stringId.
int AfxMessageBox(UINT stringId, UINT type = MB_OK);
int MessageBoxWithCaption(const QString& text, const QString& caption, UINT type);

// The answers a box of this type offers, left to right (an unknown button
// code offers OK alone, as MB_OK).
std::vector<int> MessageBoxButtons(UINT type);
// The answer of the default button (the first one when the type names a
// button the box does not have).
int MessageBoxDefaultAnswer(UINT type);

// Installs the handler every box goes to; returns the one it replaces. An
// empty handler removes it.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
