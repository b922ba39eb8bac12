#pragma once

// The image document: canvas size, resolution, colour mode and palette, the
// ordered list of layers (bottom first), the selection, the floating
// selection, the stroke buffer, the display cache and the mask channel, and
// the guide lines the native file keeps. The document reaches the panels
// and its own window only through the small interfaces it is given.

#include <vector>

#include <QString>

#include "kit/KitBitmapHandle.h"
#include "kit/KitRegion.h"
#include "model/display/CDisplayCache.h"
#include "model/document/CDocument.h"
#include "model/layers/CLayer.h"
#include "model/layers/CLayerList.h"
#include "model/layers/CMaskLayer.h"
#include "model/selection/CRegion.h"
#include "model/layers/CRgnLayer.h"
#include "model/stroke/CToolLayer.h"
#include "platform/WinTypes.h"

class CArchive;
class IGuideRulers;
class ILayerListView;
class IPaintColors;
class IPhotoViewSink;
class IProgressSink;
class IUndoSaveWait;

// The layer kinds GetLayerKind reports.
enum : int {
    LAYER_KIND_PLAIN = 0,
    LAYER_KIND_TEXT = 1,
    LAYER_KIND_3DTEXT = 2,
    LAYER_KIND_TOOL = 3,
    LAYER_KIND_FLOATING = 4,
};

// What the document uses of the panels; any of them may be missing.
struct DocumentPanels {
    IPaintColors* colors = nullptr;
    IProgressSink* progress = nullptr;
    ILayerListView* layerList = nullptr;
};

class CPhotoDoc : public CDocument {
public:
    // A place in the layer list; the list's end stands for none.
    using POSITION = CLayerList::iterator;

    static constexpr int kMaxGuides = 200;

    CPhotoDoc();
    ~CPhotoDoc() override;

    void SetPanels(const DocumentPanels& panels) { m_panels = panels; }
    const DocumentPanels& GetPanels() const { return m_panels; }
    // The rulers of this document's own window, nullptr while it has none.
    void SetGuideRulers(IGuideRulers* rulers) { m_pGuideRulers = rulers; }

    // --- layer list and user layers (PhotoDocLayers.cpp) ---
    POSITION AddLayer(CLayer* layer, int index);
    BOOL NewLayer(int index, const QString* name);
    BOOL CopyLayer();
    void DeleteLayer(int index, BOOL destroy);
    void MoveLayer(int from, int to);
    BOOL SetCurrentLayer(CLayer* layer, IUndoSaveWait* view = nullptr);
    void SetLayerVisible(int index, BOOL visible);
    void SetBlendMode(int mode);
    int GetLayerCount() const;
    CLayer* GetUserLayerAt(int index) const;
    POSITION GetUserLayerPosition(int index);
    POSITION FindUserLayer(CLayer* layer);
    int GetUserLayerIndex(const CLayer* layer) const;
    int GetCurrentLayerIndex() const { return GetUserLayerIndex(m_pCurrentLayer); }
    // Framework-style walks that skip non-user elements: the first user layer
    // at or after (before) pos; pos is left on the element after (before) it,
    // or on the end. nullptr when none remains.
    CLayer* GetNextUserLayer(POSITION& pos);
    CLayer* GetPrevUserLayer(POSITION& pos);
    POSITION GetHeadPosition() { return m_Layers.begin(); }
    POSITION GetTailPosition();
    POSITION NoPosition() { return m_Layers.end(); }
    static int GetLayerKind(const CObject* layer);
    static bool IsUserLayer(const CLayer* layer);
    CLayer* HitTestLayer(const POINT* point) const;
    void DeleteAllLayers();

    QString MakeNewLayerName() const;
    QString MakeCopyName(QString base) const;

    // --- stroke buffer and floating selection (PhotoDocFloating.cpp) ---
    void InsertToolLayer(int sourceMode);
    void RemoveToolLayer();
    void CommitToolLayer(const RECT* clip);
    void UpdateStrokeDisplay(IPhotoViewSink* view, const RECT* rect);
    void FloatSelectionForMove(int flag);
    void FloatSelection(const KitBitmapHandle* image, const KitBitmapHandle* mask, int x, int y);
    POSITION FloatSelectionReplace(const KitBitmapHandle* image, const KitBitmapHandle* mask, int x, int y);
    void DropRegionLayer(BOOL apply);
    void ClearSelection();
    BOOL HasSelection() const { return m_Region.HasSelection(); }
    CRect GetSelectionRect() const;
    BOOL ClipSelectionToLayer();

    // --- properties (CPhotoDoc.cpp) ---
    void SetChannelMode(BOOL on);
    void SetChannelUsed(BOOL use);
    void SetChannelOpacity(int percent);
    // Ruler 1 (top): x positions; ruler 0 (left): y positions. From the
    // document's own window; without one, the lists last read from a file.
    std::vector<int> GetGuides(int ruler) const;
    // Keeps the first 200 positions; FALSE when the document has no window.
    BOOL SetGuides(int count, const int* positions, int ruler);
    // Hands the guides read from a file to the window's rulers (its first update).
    void ApplyStoredGuides();
    COLORREF MapColorToMode(COLORREF colour) const;
    void UpdateDisplay(IPhotoViewSink* view, const RECT* rect);
    BOOL HasMeasurement() const { return m_bMeasurement; }
    void RepaintLayerList() const;

    // --- the native file (PhotoDocNative.cpp) ---
    void Serialize(CArchive& ar) override;
    // Serialize with its outcome: false when the file was not fully written
    // or read (the message has been shown then). A failed read leaves no layers.
    bool SerializeNative(CArchive& ar);
    UINT SerializePreview(CArchive& ar);
    void SerializeMaskChannel(CArchive& ar);
    void SerializeLayers(CArchive& ar);
    void SerializeGuides(CArchive& ar);
    // Writes the whole file atomically: the old file stays unless all of it
    // was written. FALSE, with the message shown, when the archive failed; a
    // file that cannot be created or replaced raises CFileException for the
    // framework to report.
    BOOL SaveNativeFile(const QString& path);
    // Reads a native file into this new document. FALSE, with no layers and
    // the message shown, for a damaged or foreign file; a file that cannot be
    // opened raises CFileException.
    BOOL ReadNativeFile(const QString& path);

    // --- what the canvas tools read and change ---
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    CLayer* GetCurrentLayer() const { return m_pCurrentLayer; }
    const CMaskLayer& GetMaskChannel() const { return m_MaskChannel; }
    BOOL IsFloating() const { return m_bFloating; }
    CDisplayCache& GetDisplayCache() { return m_DisplayCache; }
    BOOL PtInSelection(int x, int y) const { return m_Region.PtInRegion(x, y); }
    // The selection's changes; the caller has the pending undo snapshot stored.
    BOOL SelectMask(const KitBitmapHandle* mask, POINT at, int mode) { return m_Region.SetFromMask(mask, at.x, at.y, mode); }
    BOOL SelectWholeCanvas() { return m_Region.SelectAll(); }
    BOOL OffsetSelection(int dx, int dy) { return m_Region.Offset(dx, dy); }
    BOOL RebuildSelectionOutline() { return m_Region.UpdateOutline(); }
    // A crop frame is pending: the view draws it and refuses other commands.
    BOOL IsCropMode() const { return m_bCropMode; }
    void SetCropMode(BOOL on) { m_bCropMode = on; }
    // The layer-resize mode and its working copy of the current layer.
    BOOL IsLayerResize() const { return m_bLayerResize; }
    CLayer& ResizeWorkLayer() { return m_ResizeLayer; }
    const CLayerList& GetLayers() const { return m_Layers; }

    // Fields, in the order the framework's document kept them.
    CRegion m_Region;
    BOOL m_bNeedsNative = FALSE;
    BOOL m_bDragCopy = FALSE;
    CLayer m_DragCopyLayer;
    BOOL m_bFloating = FALSE;
    CLayer m_ResizeLayer;
    BOOL m_bLayerResize = FALSE;
    BOOL m_bCropMode = FALSE;
    KitBitmapHandle m_PrintBitmap;
    QString m_strHeader;
    int m_nResolution = 0;
    QString m_strReserved;
    int m_nColorMode = 0;
    int m_nFileDepth = 0;
    RGBQUAD m_Palette[256] = {};
    CRgnLayer m_RgnLayer;
    CToolLayer m_ToolLayer;
    CDisplayCache m_DisplayCache;
    CLayer* m_pCurrentLayer = nullptr;
    CLayer* m_pTargetLayer = nullptr;
    CLayerList m_Layers;
    int m_nGuideCountB = 0;
    int m_nGuideCountA = 0;
    int m_GuidesB[kMaxGuides] = {};
    int m_GuidesA[kMaxGuides] = {};
    POINT m_MeasurePoints[3] = {};
    KitRegion m_MeasureRegion;
    BOOL m_bMeasurement = FALSE;
    int m_nMeasureWord = 0;
    double m_dMeasure[3] = {-1.0, -1.0, -1.0};
    CMaskLayer m_MaskChannel;
    int m_nWidth = 0;
    int m_nHeight = 0;

private:
    // The element holding layer, or the end.
    POSITION Find(const CLayer* layer);
    // Drops a floating selection (applied) and frees the selection mask:
    // what every change of the layer list does first.
    void EndSelectionForListChange();
    // The embedded layers, which the list holds at times but never owns.
    bool IsEmbedded(const CLayer* layer) const;
    // Puts the floating layer into the list above the current layer.
    POSITION InsertFloatingLayer();
    void WriteLayerList(CArchive& ar);
    void ReadLayerList(CArchive& ar);
    void WriteDocumentBlock(CArchive& ar);
    void ReadDocumentBlock(CArchive& ar);
    void ReadGuideList(CArchive& ar, int* positions, int* count);

    DocumentPanels m_panels;
    IGuideRulers* m_pGuideRulers = nullptr;
};
