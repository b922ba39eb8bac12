#pragma once

// The canvas view: shows one document in its child frame at a zoom from 1/8
// to 16, centred while the zoomed image is smaller than the window, over the
// grey margin and inside a black frame line, with the selection's marching
// ants, the guides and the current tool's overlay; and hands every mouse and
// key message to the current tool.
//
// Three coordinate spaces meet here: client pixels (the window), scrolled
// client pixels (client plus the scroll position, what the tools get) and
// image pixels. The scroll position lives in the child frame's two scroll
// bars and is read back for every conversion.

#include <functional>
#include <memory>

#include <QString>

#include "kit/KitRegionTransform.h"
#include "model/display/IPhotoViewSink.h"
#include "model/undo/IUndoViewHost.h"
#include "model/selection/RegionHost.h"
#include "platform/CCmdTarget.h"
#include "platform/WinTypes.h"
#include "platform/widgets/CWnd.h"

class CChildFrame;
class CLayer;
class CViewDropTarget;
class CommandRouter;
class QContextMenuEvent;
class QMenu;
class CPhotoDoc;
class CScrollDlgBar;
class CUndoManager;
class IViewTool;
class IViewToolHost;
class QPainter;
struct ViewCommandState;
enum class ViewCommandRule;

// Tool indices the view treats specially.
enum : int {
    VIEW_TOOL_SELECT = 0,
    VIEW_TOOL_ZOOM = 1,
    VIEW_TOOL_MOVE = 12,
    VIEW_TOOL_3DTEXT = 14,
    VIEW_TOOL_HAND = 17,
    VIEW_TOOL_MEASURE = 19,
    VIEW_TOOL_CROP = 20,
    VIEW_TOOL_LAYER_RESIZE = 21,
    VIEW_TOOL_STAMP = 22,
};

constexpr UINT kAntsTimerId = 32903;
constexpr UINT kAntsPeriodMs = 250;
constexpr UINT kNoEntryCursor = 307;
constexpr UINT kStampCursor = 385;
constexpr int kEraserToolId = 117;

// Command ids of the view's zoom commands.
constexpr UINT ID_VIEW_ZOOM_IN = 32785;
constexpr UINT ID_VIEW_ZOOM_OUT = 32786;
constexpr UINT ID_VIEW_ACTUAL_PIXELS = 32787;
constexpr UINT ID_VIEW_FIT_WINDOW = 32788;
constexpr UINT ID_LAYER_RESIZE = 32949;
constexpr UINT ID_FILE_PRINT_OPTIONS = 32935;

namespace photoview {

inline constexpr double kZoomLadder[8] = {0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0};
// The zoom held inside the ladder's range; 0, negative or not a number
// become 1/8, so no conversion ever divides by 0.
double ClampZoom(double zoom);
// The scroll bars' line step: the zoom rounded up, at least 1.
int ScrollStep(double zoom);
// The cursor resource the view hands the tool of that index: 0 lets the
// tool choose, -1 means no call at all.
int ToolCursorId(int toolIndex, BOOL handButtonDown, int mode);
// Where a printed page puts the image (0.01 inch, y upward): resolution 0
// or less counts as 72 pixels per inch, a zoom of 0 percent or less as 100.
struct PrintLayout {
    double startXmm = 0;
    double startYmm = 0;
    double zoomPercent = 100;
    BOOL fitToPaper = FALSE;
};
// The part of a width x height image that a paint of clip (client pixels)
// needs, and where it lands, at a zoom, centring offset and scroll position;
// false when none of the image is inside clip.
struct PaintRects {
    CRect src;  // image pixels
    CRect dst;  // client pixels
};
bool CompositePaintRects(int width, int height, double zoom, CPoint centre, CPoint scroll, const RECT& clip,
                         PaintRects* out);
// The save-for-web companion: the absolute path of an executable file from
// the profile ("Settings", "SaveForWebProgram"), else the program folder's
// "MerovelSaveForWeb"; empty when there is none.
QString SaveForWebProgram();
// The temporary document's file name for a document title: the modified
// marker removed, no folder parts, the native extension added without a dot.
QString SaveForWebFileName(const QString& title);

CRect PrintDestination(int width, int height, int resolution, const PrintLayout& layout, int pageWidth,
                       int pageHeight);

} // namespace photoview

class CPhotoView : public CWnd, public CCmdTarget, public IPhotoViewSink, public RegionHost, public IUndoViewHost {
    Q_OBJECT
public:
    CPhotoView(CPhotoDoc* doc, IViewToolHost* host, QWidget* parent = nullptr);
    ~CPhotoView() override;

    CPhotoDoc* GetDocument() const { return m_pDoc; }
    IViewToolHost* GetToolHost() const { return m_pHost; }
    CUndoManager* GetUndoManager() const { return m_undo.get(); }
    // The frame's scroll bars and rulers; without a frame the scroll
    // position reads (0, 0).
    void SetFrame(CChildFrame* frame) { m_pFrame = frame; }
    CChildFrame* GetFrame() const { return m_pFrame; }

    // --- life cycle (PhotoViewLife.cpp) ---
    void OnInitialUpdate();
    // The frame's activation: (TRUE, v, v) when it becomes active, (FALSE,
    // v, v) when it loses activation, which abandons a pending crop or layer
    // resize; nothing before the first update.
    void OnActivateView(BOOL activate, CPhotoView* activated, CPhotoView* deactivated);
    BOOL IsInitialised() const { return m_bInitialised; }
    void RefreshComposite();
    BOOL HasSelection() const;
    // Delete, Ctrl+Delete or Alt+Delete (fill with the foreground colour) of
    // the selection, by the worker the image operations install.
    void DeleteSelection(BOOL ctrl, BOOL alt);

    // --- selection and clipboard (PhotoViewSelection.cpp, PhotoViewClipboard.cpp) ---
    void OnSelectAll();
    void OnSelectNone();
    void OnSelectInverse();
    // The save says so when the file was not written.
    void OnSelectSave();
    void OnSelectLoad();
    // TRUE when the clipboard got the selected pixels.
    BOOL CopyToClipboard();
    void CopyMergedToClipboard();
    // Deletes only what reached the clipboard.
    void Cut();
    void PasteFromClipboard();
    void OnEditClear();

    // --- context menu (PhotoViewContextMenu.cpp) ---
    // Its commands go through the router like the main menu's.
    void SetCommandRouter(CommandRouter* router) { m_pRouter = router; }
    // The pop-up of menu 362 for the current tool and state; -1: none.
    int ContextMenuIndex() const;
    // Owned by the view until it closes; nullptr without a router or pop-up.
    QMenu* BuildContextMenu(int popup);
    void UpdateContextMenu(int popup, QMenu* menu);

    // --- layers (PhotoViewLayers.cpp); the layers panel calls these too ---
    // A new empty layer above the current one (index -1) or at index.
    BOOL AddLayer(int index, const QString* name);
    void DuplicateLayer();
    // ask: the user confirms first.
    void DeleteLayer(bool ask);
    // User indexes; to is one above the place when moving up. record: one
    // undo step (a drag records only at its end).
    void MoveLayer(int from, int to, bool record);
    // The current layer, made visible, to the target of an arrange command.
    void ArrangeLayer(int target);
    void CombineLayers(const std::function<BOOL(CPhotoDoc&, CUndoManager*)>& combine);
    // Asks first when a hidden layer would be lost.
    void MergeAllLayers();
    // Prints the document's composite over white into painter's device.
    void PrintTo(QPainter& painter, const photoview::PrintLayout& layout);
    // File > Print asks for the printer first; the direct print uses the
    // application's printer as it is. Both use the main window's settings.
    void OnFilePrint();
    void OnFilePrintDirect();
    // Layer > ﾚｲﾔのｻｲｽﾞ変更: the layer-resize tool takes over the current layer.
    void OnLayerResize();
    // File > 印刷設定: the print options, and printing when asked there.
    void OnFilePrintOptions();
    // Writes the document into a private temporary folder and hands the file
    // to the companion program; the path of the file, empty when nothing started.
    QString OnFileSaveForWeb();

    // IPhotoViewSink
    double GetZoom() const override { return m_dZoom; }
    void InvalidateView() override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // A correction dialog's preview (PhotoViewPreview.cpp): the current
    // layer, the dialog's working copy, takes the image's pixels and a copy
    // of the coverage, and the canvas is rendered again.
    void OnPreviewBitmaps(const KitBitmapHandle* image, const KitBitmapHandle* mask);
    int GetRenderDoneCount() const { return m_nRenderDone; }
    const CViewDropTarget& GetDropTarget() const { return *m_dropTarget; }

    // RegionHost
    CSize DocumentSize() const override;
    int ColorMode() const override;
    BOOL DropFloatingSelection() override;
    void SetStrokeGate(const KitBitmapHandle* gate) override;

    // IUndoViewHost
    CPhotoDoc* GetUndoDocument() override { return m_pDoc; }
    IPhotoViewSink* GetViewSink() override { return this; }
    void SetAntsTimer(bool on) override;
    void RefreshAfterUndo(unsigned what) override;
    // The layer panel shows the current layer's values again.
    void ShowOpacity(int percent) override;
    void ShowBlendMode(int mode) override;

    // --- painting (PhotoViewPaint.cpp) ---
    void DrawFrameLines(CDC* dc);
    // The grey around the image and its frame line, within the DC's clip.
    void FillMargin(CDC* dc);
    BOOL DrawSelectionOutline();
    void BuildRegionTransform(KitRegionTransform* transform, BOOL identity) const;
    void DrawGuideLine(BOOL vertical, int x, int y, CDC* dc, const RECT* clip);
    void DrawGuides(CDC* dc, const RECT* clip);
    void DrawToolOverlay(CDC* dc);
    void DrawMeasurePoints(CDC* dc);
    BOOL Is3DTextBoxActive() const;
    int GetOutlinePhase() const { return m_nOutlinePhase; }

    // --- coordinates, zoom and scrolling (PhotoViewCoords.cpp) ---
    void ClientToImage(POINT* point, BOOL truncate) const;
    void ClientToImageRect(RECT* rect, BOOL truncate) const;
    void ScaleToImage(POINT* point, BOOL truncate) const;
    void ScaleToImageLength(int* value, int add) const;
    void ImageToClient(POINT* point) const;
    void ImageToClientRect(RECT* rect) const;
    void ScaleToClient(POINT* point) const;
    void ScaleToClientLength(int* value) const;
    CPoint GetScrollPosition() const;
    void AddScrollOffset(POINT* point) const;
    void SubtractScrollOffset(POINT* point) const;
    void OffsetRectByScroll(RECT* rect) const;
    void OffsetRectByMinusScroll(RECT* rect) const;
    CRect GetVisibleImageRect();
    CPoint GetCentringOffset() const { return m_ptCentre; }

    void CalcCentringOffset();
    double CalcFitZoom() const;
    void ZoomIn(const POINT* centre);
    void ZoomOut(const POINT* centre);
    void ZoomToRect(RECT* rect);
    void SetZoomAt(double zoom, int x, int y);
    void ScrollToCenter();
    // The hand tool's scroll: only while one of the frame's bars shows.
    BOOL ScrollTo(CPoint position);
    void OnViewActualPixels();
    void OnViewFitWindow();
    void OnViewZoomIn();
    void OnViewZoomOut();
    void UpdateScrollBars();
    void UpdateRulers(int which);
    void OnHorzScrollPos(int pos);
    void OnVertScrollPos(int pos);
    void OnFrameResized();

    // --- command enabling (PhotoViewEnabling.cpp) ---
    ViewCommandState GetCommandState() const;

    // --- input (PhotoViewInput.cpp) ---
    BOOL CanToolActOnLayer() const;
    void UpdateToolCursor(int mode);
    void ClientToDocPoint(POINT* out, CPoint point) const;
    BOOL IsPointerInside() const { return m_bPointerInside; }

    // Handlers, public so that the frame and tests can drive them directly.
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseLeave();
    BOOL OnMouseWheel(UINT flags, short zDelta, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT repeatCount, UINT flags) override;
    void OnKeyUp(UINT nChar, UINT repeatCount, UINT flags) override;
    void OnSysKeyDown(UINT nChar, UINT repeatCount, UINT flags) override;
    void OnSysKeyUp(UINT nChar, UINT repeatCount, UINT flags) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    void OnTimer(std::uintptr_t id) override;

protected:
    void OnDraw(CDC* dc) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Layout after a zoom change: the scroll positions (only when p lies on
    // the zoomed image when bounded), the frame's bars, the display at the
    // new zoom, a repaint, the rulers.
    enum RelayoutFlags : unsigned { RELAYOUT_BOUNDED = 1, RELAYOUT_CENTRE = 2 };
    void Relayout(CPoint p, unsigned flags);
    void SetScrollPositions(CPoint p, bool bounded);
    void RecalcFrameBars();
    // The zoom changes only with no render running for this view.
    void SetZoom(double zoom);
    // True (after a repaint) when zoom would leave the zoom as it is.
    bool ZoomStaysAt(double zoom);
    // The top-left scroll position that puts image point c in the middle.
    CPoint ScrollForCentre(const POINT* c);
    CSize ZoomedImageSize() const;
    CSize ClientSizeForBars(CSize zoomed) const;
    CPoint ClientCentreImagePoint();
    void ShowScrollBars(bool show);
    void ShowBarsForExtent();
    static constexpr int kImageSlack = 4;
    void SizeFrameToImage();
    void PaintComposite(CDC* dc, const RECT& clip);
    void MapCommandRules();
    void MapSelectionCommands();
    void MapLayerCommands();
    void EndLayerEdit(bool modified);
    void SelectionChanged();
    bool CopyLayerRect(const CLayer& layer, const CRect& r);
    void ApplyCommandRule(ViewCommandRule rule, CCmdUI* ui);

    IViewTool* CurrentTool() const;
    int CurrentToolIndex() const;
    void ShowNoEntryCursor() { SetCursorById(kNoEntryCursor); }
    // Back to the tool bar's tool unless Ctrl is held; keepMove also keeps a
    // current move tool.
    void ResyncTool(bool keepMove);
    void NudgeSelection(int dx, int dy);
    void EndStrokeOnFocusLoss(IViewTool* tool);
    CPoint Scrolled(CPoint point) const;

    CPhotoDoc* m_pDoc;
    IViewToolHost* m_pHost;
    CChildFrame* m_pFrame = nullptr;
    CPoint m_ptCentre{0, 0};
    double m_dZoom = 1.0;
    BOOL m_bInitialised = FALSE;
    int m_nOutlinePhase = 0;
    std::unique_ptr<CUndoManager> m_undo;
    BOOL m_bCapturedInside = FALSE;
    BOOL m_bPointerInside = FALSE;
    int m_nRenderDone = 0;
    CommandRouter* m_pRouter = nullptr;
    std::unique_ptr<CViewDropTarget> m_dropTarget;
};
