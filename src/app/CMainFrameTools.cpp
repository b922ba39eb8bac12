// The main frame's tools: the table of tool objects, which one is current,
// the questions before a tool change and the tools' remembered settings.

#include "app/CMainFrame.h"

#include "app/ICloneSourceTool.h"
#include "model/formats/ColorModes.h"
#include "platform/MessageBox.h"

void CMainFrame::InstallTool(int index, std::unique_ptr<IFrameTool> tool)
{
    if (index < 0 || index >= kToolCount)
        return;
    if (tool)
        tool->SetMainFrame(this);
    m_tools[size_t(index)] = std::move(tool);
}

IFrameTool* CMainFrame::GetCurrentTool() const
{
    return m_nCurrentTool >= 0 && m_nCurrentTool < kToolCount ? m_tools[size_t(m_nCurrentTool)].get() : nullptr;
}

void CMainFrame::SetCurrentTool(int index)
{
    m_nSelectedTool = index;
    const int subTool = m_panels ? m_panels->CurrentSubToolButton() : 0;
    if (index == m_nCurrentTool && subTool == m_nSubTool)
        return;
    const int previous = m_nCurrentTool;
    if (IFrameTool* tool = GetCurrentTool())
        tool->AbortStroke();
    m_nCurrentTool = index;
    m_nSubTool = subTool;
    IActiveDocumentWindow* window = GetActiveDocumentWindow();
    // The ruler tool draws over the canvas: entering or leaving it repaints.
    if (window && (previous == kToolRuler || index == kToolRuler))
        window->Repaint(FALSE);
    if (m_panels) {
        m_panels->ShowToolOptions(index);
        // Grey has no palette: its brushes keep their soft tips, as the brush bar gives them.
        m_panels->SetHardEdged(index == kToolPencil || (window && IsIndexedColorMode(window->ColorMode())));
    }
    if (window)
        window->Repaint(FALSE);
}

int CMainFrame::ConfirmToolSwitch()
{
    IActiveDocumentWindow* window = GetActiveDocumentWindow();
    if (!window)
        return 2;
    const bool crop = m_nCurrentTool == kToolCrop && window->IsCropPending();
    const bool resize = m_nCurrentTool == kToolLayerResize && window->IsLayerResizePending();
    if (crop || resize) {
        const int answer = AskAboutPendingEdit(window, MB_YESNOCANCEL);
        if (answer == IDCANCEL)
            return 0;
        const bool yes = answer == IDYES;
        if (crop)
            yes ? window->ApplyCrop() : window->CancelCrop();
        else
            yes ? window->ApplyLayerResize() : window->CancelLayerResize();
        window->Repaint(FALSE);
        return 1;
    }
    if (m_nCurrentTool == kToolStamp) {
        if (auto* stamp = dynamic_cast<ICloneSourceTool*>(GetCurrentTool()))
            stamp->ResetSource();
        return 1;
    }
    // The ordinary case: the tool palette may open a flyout on a held button.
    return 2;
}

void CMainFrame::SwitchToLayerResizeTool()
{
    m_nPrevTool = m_nCurrentTool;
    m_nCurrentTool = kToolLayerResize;
}

void CMainFrame::RestorePreviousTool()
{
    SetCurrentTool(m_nPrevTool);
}

BOOL CMainFrame::LoadToolSettings()
{
    m_toolSettings.Load();
    if (m_panels) {
        m_panels->SelectBrush(m_toolSettings.Get(QStringLiteral("Tool Section\\Brush Tool\\"), QStringLiteral("Brush Index")));
        m_panels->ShowToolOptions(m_nCurrentTool);
        m_panels->SetHardEdged(m_nCurrentTool == kToolPencil);
    }
    return TRUE;
}

BOOL CMainFrame::SaveToolSettings()
{
    for (const std::unique_ptr<IFrameTool>& tool : m_tools)
        if (tool)
            tool->StoreSettings(m_toolSettings);
    m_toolSettings.Save();
    return TRUE;
}
