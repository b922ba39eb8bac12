// File > 設定: the preferences sheet filled from the main frame and its
// answers applied at once to the frame, the profile and the open windows.

#include "app/CMainFrame.h"

#include "app/CMDIClientWnd.h"
#include "app/CPreferencePageGuide.h"
#include "app/CPreferencePagePlugIn.h"
#include "app/CPreferencePageUndo.h"
#include "app/CPreferenceSheet.h"
#include "model/document/CPhotoDoc.h"
#include "model/undo/CUndoManager.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/ResStrings.h"

#include <QMdiSubWindow>

namespace {

constexpr UINT ID_FILE_PREFERENCES = 32778;
constexpr UINT IDS_PREFERENCES = 59425;

// Ruler units (0 cm, 1 inch, 3 pixels) and the guide page's units (0
// pixel, 1 inch, 2 cm). The page has no entry for points (2); it starts in
// pixels for them, as for anything else it does not know.
int PageUnitOfRuler(int rulerUnit)
{
    switch (rulerUnit) {
    case 1:
        return CPreferencePageGuide::UNIT_INCH;
    case 0:
        return CPreferencePageGuide::UNIT_CM;
    default:
        return CPreferencePageGuide::UNIT_PIXEL;
    }
}

int RulerUnitOfPage(int pageUnit, int previous)
{
    switch (pageUnit) {
    case CPreferencePageGuide::UNIT_PIXEL:
        return 3;
    case CPreferencePageGuide::UNIT_INCH:
        return 1;
    case CPreferencePageGuide::UNIT_CM:
        return 0;
    default:
        return previous;
    }
}

} // namespace

void CMainFrame::MapPreferencesCommand()
{
    MapCommand(ID_FILE_PREFERENCES, [this] { OnPreferences(); });
    MapUpdate(ID_FILE_PREFERENCES,
              [this](CCmdUI* ui) { ui->Enable(GetActiveDocumentWindow() && !IsActiveWindowInPendingEdit()); });
}

std::vector<IActiveDocumentWindow*> CMainFrame::GetDocumentWindows() const
{
    std::vector<IActiveDocumentWindow*> windows;
    for (QMdiSubWindow* sub : m_mdiClient->subWindowList()) {
        if (auto* window = dynamic_cast<IActiveDocumentWindow*>(sub))
            windows.push_back(window);
    }
    return windows;
}

void CMainFrame::OnPreferences()
{
    IActiveDocumentWindow* active = GetActiveDocumentWindow();
    if (!active)
        return;
    CPreferenceSheet sheet(LoadResString(IDS_PREFERENCES), this);
    const int oldLimit = m_nUndoLimit;
    sheet.UndoPage().m_nValue = oldLimit;
    sheet.UndoPage().SetInitialValue();
    sheet.PlugInPage().m_strStartFolder = sheet.PlugInPage().m_strFolder = m_strPluginFolder;
    sheet.GuidePage().m_nUnit = PageUnitOfRuler(m_nRulerUnit);
    const CPhotoDoc* doc = active->GetDocument();
    if (sheet.DoModal(active->GetGuideRulers(), doc ? doc->GetResolution() : 0) != IDOK)
        return;

    const int newLimit = sheet.UndoPage().m_nValue;
    if (newLimit != oldLimit) {
        m_nUndoLimit = newLimit;
        WriteProfileInt(QStringLiteral("Undo Section"), QStringLiteral("UndoLimit"), newLimit);
        // Histories switched off stay off until their window is opened again.
        for (IActiveDocumentWindow* window : oldLimit == 0 ? std::vector<IActiveDocumentWindow*>() : GetDocumentWindows()) {
            CUndoManager* undo = window->GetUndoManager();
            if (undo && undo->GetLimit() != 0)
                undo->SetLimit(UINT(newLimit));
        }
    }
    if (sheet.PlugInPage().m_strFolder != m_strPluginFolder) {
        m_strPluginFolder = sheet.PlugInPage().m_strFolder;
        WriteProfileString(QStringLiteral("File Path"), QStringLiteral("PluginPath"), m_strPluginFolder);
        AfxMessageBox(QStringLiteral("\t        ﾌﾟﾗｸﾞｲﾝの指定場所が変更されました。 \n"
                                     "当たらし設定を有効にするにはﾌﾟﾛｸﾞﾗﾑを再起動して下さい。"));
    }
    if (sheet.GuidePage().m_bChanged) {
        m_nRulerUnit = RulerUnitOfPage(sheet.GuidePage().m_nUnit, m_nRulerUnit);
        WriteProfileInt(QStringLiteral("Ruler Section"), QStringLiteral("Ruler Unit"), m_nRulerUnit);
        for (IActiveDocumentWindow* window : GetDocumentWindows())
            window->UpdateRulers();
        active->Repaint(TRUE);
    }
}
