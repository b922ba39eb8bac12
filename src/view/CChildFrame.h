#pragma once

// The document window: the canvas view with the rulers' places along the
// top and left edges and the two scroll bars along the bottom and right. It
// lays the scroll bars out when its size or the view's zoom changes, keeps
// the document's live guide lines for the rulers, and before it closes asks
// whether a pending crop frame or layer resize is to be applied. File > Close
// closes it.

#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "app/IActiveDocumentWindow.h"
#include "model/document/IGuideRulers.h"
#include "platform/CCmdTarget.h"
#include "platform/WinTypes.h"

class CHorzScrollDlgBar;
class CPhotoView;
class CVertScrollDlgBar;
class IViewToolHost;

class CChildFrame : public QMdiSubWindow, public IActiveDocumentWindow, public IGuideRulers, public CCmdTarget {
    Q_OBJECT
public:
    static constexpr UINT kTopRulerId = 32908;
    static constexpr UINT kLeftRulerId = 32909;
    static constexpr int kRulerThickness = 18;
    static constexpr int kCornerReserve = 35;

    explicit CChildFrame(QWidget* parent = nullptr);
    ~CChildFrame() override;

    // Puts the view into the frame (the frame owns it from then on).
    void SetView(CPhotoView* view);
    CPhotoView* GetView() const { return m_pView; }
    // What the view asks of the main window; kept as long as the view.
    void SetToolHost(std::unique_ptr<IViewToolHost> host);
    CHorzScrollDlgBar* GetHorzBar() const { return m_horzBar; }
    CVertScrollDlgBar* GetVertBar() const { return m_vertBar; }
    QWidget* GetTopRuler() const { return m_topRuler; }
    QWidget* GetLeftRuler() const { return m_leftRuler; }

    // Lays the scroll bars out for a client of cx x cy: only the bar with a
    // range leaves the other's thickness free; both or neither leave 35.
    void RecalcBars(int cx, int cy);
    // The area the bars are laid out in (the view's client area).
    CSize GetBarsClientSize() const;
    // Sizes the window (not moving it) so that the view's client area is
    // cx x cy while no scroll bar shows.
    void ResizeForClient(int cx, int cy);
    // Window > Cascade sizes the windows to this: the size they have.
    QSize sizeHint() const override;
    // The rulers' origins are the scroll position (zoomed pixels).
    void SetRulerOrigin(int ruler, int origin);
    int GetRulerOrigin(int ruler) const { return ruler == 1 ? m_nTopOrigin : m_nLeftOrigin; }
    // Closing ends through this: the document template forgets the document.
    void SetClosedHandler(std::function<void()> handler) { m_onClosed = std::move(handler); }
    // Asked after the pending edits before the window closes (whether to
    // save the changes); false keeps the window open.
    void SetCloseQuestion(std::function<bool()> question) { m_closeQuestion = std::move(question); }
    // The document's commands, offered after the view's.
    void SetDocumentTarget(CCmdTarget* target) { m_pDocTarget = target; }

    // IGuideRulers
    std::vector<int> GetRulerGuides(int ruler) const override;
    void SetRulerGuides(int ruler, const std::vector<int>& positions) override;

    // IActiveDocumentWindow
    CommandRouter::Chain CommandTargets() override;
    bool IsCropPending() const override;
    bool IsLayerResizePending() const override;
    void ApplyCrop() override;
    void CancelCrop() override;
    void ApplyLayerResize() override;
    void CancelLayerResize() override;
    void Repaint(BOOL erase) override;
    int ColorMode() const override;
    bool HasSelection() const override;
    void SetSelectionAnimation(bool on) override;
    void NotifyIdle(BOOL idle) override;
    CPhotoDoc* GetDocument() const override;
    CUndoManager* GetUndoManager() const override;
    IGuideRulers* GetGuideRulers() override { return this; }
    void UpdateRulers() override;
    void RefreshComposite() override;

    // The close questions; false when the user cancelled.
    bool AnswerPendingEdits();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    // The crop or layer-resize tool carries its pending edit out or drops it.
    void EndPendingEdit(int toolIndex, bool apply);
    // The view goes before the document can: closing destroys it first.
    void DestroyView();

    QWidget* m_client;
    QWidget* m_topRuler;
    QWidget* m_leftRuler;
    CHorzScrollDlgBar* m_horzBar;
    CVertScrollDlgBar* m_vertBar;
    std::unique_ptr<IViewToolHost> m_host;
    CPhotoView* m_pView = nullptr;
    std::vector<int> m_topGuides;
    std::vector<int> m_leftGuides;
    int m_nTopOrigin = 0;
    int m_nLeftOrigin = 0;
    std::function<void()> m_onClosed;
    std::function<bool()> m_closeQuestion;
    CCmdTarget* m_pDocTarget = nullptr;
    QMetaObject::Connection m_activation;
};
