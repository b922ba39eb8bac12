#pragma once

// The canvas as a drop target that takes nothing: every drag over a canvas
// is answered "no drop" and a drop changes nothing. Taking the drag keeps it
// from reaching the main window, which opens files dropped anywhere else.
// It also names the clipboard formats of the layers dragged between views.

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/WinTypes.h"

class QWidget;

class CViewDropTarget : public QObject {
public:
    CViewDropTarget() = default;

    // FALSE for an empty name; the same name always gets the same id.
    BOOL AddFormat(const QString& name);
    BOOL Register(QWidget* window);
    QWidget* GetOwner() const { return m_pOwner; }
    const std::vector<UINT>& GetFormatIds() const { return m_ids; }

    // The process-wide id of a format name, from 0xC000 up; 1 for "CF_TEXT", 0 for "".
    static UINT RegisterFormat(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_pOwner = nullptr;
    QStringList m_names;
    std::vector<UINT> m_ids;
};
