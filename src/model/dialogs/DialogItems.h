#pragma once

// Dialog controls addressed by their numeric ids, as the dialog code and the
// tests that script a dialog name them.

#include <QString>
#include <QWidget>

#include <initializer_list>

class QButtonGroup;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QGroupBox;

// Gives the control its id (kept in the object name).
void SetDlgCtrlID(QWidget* control, int id);
QString DlgCtrlName(int id);

// The child control with that id and type, nullptr when there is none.
template <class T>
T* GetDlgItem(const QWidget* dialog, int id)
{
    return dialog ? dialog->findChild<T*>(DlgCtrlName(id)) : nullptr;
}

struct DlgItemText {
    int id;
    const char* text;  // UTF-8
};

// A group box of radio buttons, one per entry, numbered 0, 1, ... in the
// button group in the order given.
QGroupBox* CreateRadioGroup(const QString& title, std::initializer_list<DlgItemText> radios, QButtonGroup* group);
// A combo box with its id and items.
QComboBox* CreateComboBox(int id, std::initializer_list<const char*> items);
// "OK" (IDOK, the default button) and "ｷｬﾝｾﾙ" (IDCANCEL), ending dialog
// through its accept() and reject().
QDialogButtonBox* CreateOkCancel(QDialog* dialog);
