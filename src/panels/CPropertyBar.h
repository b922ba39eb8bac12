#pragma once

// A tabbed property bar of the main window with its state in the profile:
// its section (for example "ToolBarState\LMPropertyBar\") holds "XPos" and
// "YPos" (the bar's screen left and top, less 1), "Min" (1 collapsed),
// "FocusedTab", "Mag_Parent" and "Mag_Child", and each page's subsection
// its "Width" and "Height" (the frame size it remembers).
//
// A bar of its own derives from this, builds its pages in CreatePages
// (each with CBarPageDlg::Create under GetClientWindow(), its remembered
// size from RememberedPageSize, then AddPage), and is listed in the main
// window's bars (CPropertyBars).

#include "panels/CCustomGripperControlBar.h"

#include <vector>

class CBarPageDlg;

struct PropertyBarPlace {
    const char* name;       // the bar's window name
    UINT id;                // its command id
    UINT clientId;          // its client window's id
    const char* section;    // its profile section
    int linkCode;           // its magnetic link code, 0 for none
    CSize defaultPageSize;  // a page's remembered frame size when the profile has none
    bool tabbed;            // has tabs, boxes and links; else only its place is saved
};

class CPropertyBar : public CCustomGripperControlBar {
public:
    explicit CPropertyBar(const PropertyBarPlace& place);

    // Creates the bar hidden under the main window with its client window,
    // sheet and pages, sized from the focused page's remembered size.
    BOOL CreateBar(QWidget* mainWindow);
    const PropertyBarPlace& GetPlace() const { return m_place; }
    QString GetSection() const { return QString::fromLatin1(m_place.section); }
    const std::vector<CBarPageDlg*>& GetPages() const { return m_pages; }

    // Selects the saved tab (without activating it when the bar was
    // collapsed, then collapses it).
    virtual void RestoreState();
    virtual void SaveState();

    // What the main window asks of the bar that holds the tool dialog (the
    // main tool bar), the option page (the navigator bar) or the brush page
    // (the brush bar); nothing until a bar of its own answers.
    virtual int CurrentSubToolButton() const { return 0; }
    virtual void SendToolKey(WPARAM virtualKey, LPARAM keyData) { (void)virtualKey, (void)keyData; }
    virtual void ShowToolOptions(int tool) { (void)tool; }
    virtual void SetHardEdged(BOOL hardEdged) { (void)hardEdged; }
    virtual void SelectBrush(int index) { (void)index; }

protected:
    virtual BOOL CreatePages() { return TRUE; }
    CSize RememberedPageSize(const QString& subsection) const;
    void AddPage(CBarPageDlg* page, const QString& subsection);

private:
    PropertyBarPlace m_place;
    std::vector<CBarPageDlg*> m_pages;
    std::vector<QString> m_subsections;
};
