#pragma once

// File > 設定: the ruler and guide page, the plug-in page and the undo
// page in one sheet. OK hands every page's answer over at once.

#include <QDialog>

class CPreferencePageGuide;
class CPreferencePagePlugIn;
class CPreferencePageUndo;
class QTabWidget;

class CPreferenceSheet : public QDialog {
public:
    CPreferenceSheet(const QString& caption, QWidget* parent = nullptr);

    // IDOK or IDCANCEL; the pages are set up first.
    int DoModal(class IGuideRulers* rulers, int resolution);

    CPreferencePageGuide& GuidePage() { return *m_guide; }
    CPreferencePagePlugIn& PlugInPage() { return *m_plugIn; }
    CPreferencePageUndo& UndoPage() { return *m_undo; }
    QTabWidget* Tabs() const { return m_tabs; }

protected:
    void accept() override;

private:
    QTabWidget* m_tabs;
    CPreferencePageGuide* m_guide;
    CPreferencePagePlugIn* m_plugIn;
    CPreferencePageUndo* m_undo;
};
