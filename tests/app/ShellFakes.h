/*
 * Fakes that let the main frame and application run without real documents, windows or bars. They
 * answer queries from public fields a test sets beforehand and record the calls they receive, as
 * text or as counters, for the test to check afterwards. FakeDocuments supplies the factory that
 * builds documents and also empties their shared list, so it belongs at the start of a test.
 */
#pragma once

// Stand-ins for what plugs into the shell later: a document, a document
// window with its pending crop or resize, and the bars.

#include "app/CMerPhotoApp.h"
#include "app/ICloneSourceTool.h"
#include "app/IActiveDocumentWindow.h"
#include "app/IFramePanels.h"
#include "app/IFrameTool.h"
#include "app/IShellDocument.h"
#include "kit/KitBitmapDC.h"

#include <QHash>
#include <QMdiSubWindow>
#include <QSet>
#include <QStringList>

#include <vector>

namespace shelltest {

// Records what the application's request block held when it was built.
struct FakeDocument : IShellDocument {
    // Shared by all documents and held as plain pointers in the order of opening or creation. The
    // list owns nothing, so an entry may be used only while its document lives.
    static inline std::vector<FakeDocument*> built;
    // Starts opposite to what a bitmap request gives, so a false seen later was really copied from
    // the application.
    bool fromValues = true;
    int width = 0;
    int height = 0;
    int resolution = 0;
    QString title;
    const KitBitmapHandle* bitmap = nullptr;
    QImage image;  // a copy of the bitmap's pixels
    QString path;
    bool failOpen = false;

    BOOL OnNewDocument() override
    {
        // The values are copied now because the application's block describes just the request at
        // hand and a later one may change it.
        const CMerPhotoApp* app = CMerPhotoApp::Instance();
        fromValues = app->m_bNewFromValues;
        width = app->m_nNewWidth;
        height = app->m_nNewHeight;
        resolution = app->m_nNewResolution;
        title = app->m_strNewTitle;
        bitmap = app->m_pNewBitmap;
        // Without a bitmap the image stays null. copy() gives it pixels of its own, so a test can
        // look at them after the bitmap has been freed.
        if (bitmap)
            image = KitBitmapDC::WrapRows(*bitmap).copy();
        built.push_back(this);
        return TRUE;
    }
    BOOL OnOpenDocument(const QString& file) override
    {
        path = file;
        // Recorded before the result is known, so a failed open shows up in the list too. A path
        // ending in "broken.kpt" is the way to make one fail.
        built.push_back(this);
        return !file.endsWith(QStringLiteral("broken.kpt"));
    }
    QString GetPathName() const override { return path; }
};

inline CDocTemplate::DocumentFactory FakeDocuments()
{
    // Cleared when the factory is requested, not when it runs, so documents built through one
    // factory add up.
    FakeDocument::built.clear();
    return [] { return std::make_unique<FakeDocument>(); };
}

class FakeDocumentWindow : public QMdiSubWindow, public IActiveDocumentWindow {
public:
    bool cropPending = false;
    bool resizePending = false;
    int colorMode = 0;
    bool selection = false;
    QStringList calls;

    CommandRouter::Chain CommandTargets() override { return {}; }
    bool IsCropPending() const override { return cropPending; }
    bool IsLayerResizePending() const override { return resizePending; }
    // Applying and cancelling both end the pending state; the recorded name is what tells them
    // apart. The resize pair below works the same way.
    void ApplyCrop() override { Note("ApplyCrop"); cropPending = false; }
    void CancelCrop() override { Note("CancelCrop"); cropPending = false; }
    void ApplyLayerResize() override { Note("ApplyLayerResize"); resizePending = false; }
    void CancelLayerResize() override { Note("CancelLayerResize"); resizePending = false; }
    // The two forms are recorded under different names, so Count("Repaint") leaves out repaints
    // that erase.
    void Repaint(BOOL erase) override { Note(erase ? "Repaint(erase)" : "Repaint"); }
    int ColorMode() const override { return colorMode; }
    bool HasSelection() const override { return selection; }
    void SetSelectionAnimation(bool on) override { Note(on ? "Animate" : "StopAnimation"); }
    void NotifyIdle(BOOL idle) override { Note(idle ? "Idle" : "Busy"); }
    CPhotoDoc* GetDocument() const override { return document; }
    CUndoManager* GetUndoManager() const override { return undo; }
    IGuideRulers* GetGuideRulers() override { return rulers; }
    void UpdateRulers() override { Note("UpdateRulers"); }
    void RefreshComposite() override { Note("RefreshComposite"); }

    // These three are null until a test sets them, and the window does not delete them.
    CPhotoDoc* document = nullptr;
    CUndoManager* undo = nullptr;
    IGuideRulers* rulers = nullptr;

    void Note(const char* call) { calls << QString::fromLatin1(call); }
    // Counts entries equal to the whole text, not those that merely contain it.
    int Count(const char* call) const { return int(calls.count(QString::fromLatin1(call))); }
};

class FakePanels : public IFramePanels {
public:
    int subTool = 1015;
    bool tabbedBars = true;
    MagneticBars bars;
    // Holds the moves of the latest call alone; each ApplyMagneticBars replaces them.
    std::vector<MagneticBars::FrameMove> lastMoves;
    QStringList calls;
    std::vector<std::pair<WPARAM, LPARAM>> keys;

    int CurrentSubToolButton() const override { return subTool; }
    void SendToolKey(WPARAM vk, LPARAM data) override { keys.push_back({vk, data}); }
    void ShowToolOptions(int tool) override { calls << QStringLiteral("ShowToolOptions(%1)").arg(tool); }
    void SetHardEdged(BOOL on) override { calls << QStringLiteral("SetHardEdged(%1)").arg(on); }
    void SelectBrush(int index) override { calls << QStringLiteral("SelectBrush(%1)").arg(index); }
    bool HaveTabbedBars() const override { return tabbedBars; }
    // The pointer is a number in disguise and is not dereferenced: a frame given as the address 5
    // yields bar code 5.
    int BarCodeOfFrame(const void* frame) const override
    {
        return int(reinterpret_cast<std::uintptr_t>(frame));  // tests pass the code itself
    }
    MagneticBars ReadMagneticBars() const override { return bars; }
    void ApplyMagneticBars(const MagneticBars& changed, const std::vector<MagneticBars::FrameMove>& moves) override
    {
        // Kept as the new state, so the next ReadMagneticBars sees it and several steps can build
        // on each other.
        bars = changed;
        lastMoves = moves;
    }
    void HideBar(int code) override { calls << QStringLiteral("HideBar(%1)").arg(code); }
    void FloatBar(UINT id, CPoint at) override { calls << QStringLiteral("FloatBar(%1,%2,%3)").arg(id).arg(at.x).arg(at.y); }
    // Gives a width from 100 to 199 that follows from the id, so a test can compute it: id 1015
    // gives 115.
    int FloatingFrameWidth(UINT id) const override { return int(id % 100) + 100; }
    void SetBarLinks(int code, int parent, int child) override
    {
        calls << QStringLiteral("SetBarLinks(%1,%2,%3)").arg(code).arg(parent).arg(child);
    }
    void RestoreTabState(UINT id) override { calls << QStringLiteral("RestoreTabState(%1)").arg(id); }
    void SaveBarState(UINT id) override { calls << QStringLiteral("SaveBarState(%1)").arg(id); }
    bool IsBarVisible(UINT id) const override { return visibleBars.contains(id); }
    void ShowBar(UINT id, bool show) override
    {
        // insert returns an iterator and remove a bool; the casts to void give both branches one
        // type, as the conditional operator requires.
        show ? void(visibleBars.insert(id)) : void(visibleBars.remove(id));
        calls << QStringLiteral("ShowBar(%1,%2)").arg(id).arg(show);
    }
    // A hidden bar answers 3 whatever page was selected. A visible one gives its last selected
    // page, or 0 if there was none; a page selected while hidden is kept and appears once the bar
    // is shown.
    int GetActivePageIndex(UINT id) const override { return IsBarVisible(id) ? activePages.value(id, 0) : 3; }
    void SelectPage(UINT id, int page) override
    {
        activePages[id] = page;
        calls << QStringLiteral("SelectPage(%1,%2)").arg(id).arg(page);
    }

    QSet<UINT> visibleBars;
    QHash<UINT, int> activePages;

    int Count(const QString& call) const { return int(calls.count(call)); }
};

// One object behind two interfaces, so the same fake can serve as a tool and as a clone source. It
// counts the calls and keeps the frame pointer without owning it.
struct FakeStamp : IFrameTool, ICloneSourceTool {
    CMainFrame* frame = nullptr;
    int resets = 0;
    int altCleared = 0;
    void SetMainFrame(CMainFrame* owner) override { frame = owner; }
    void ClearAltFlag() override { ++altCleared; }
    void ResetSource() override { ++resets; }
};

} // namespace shelltest
