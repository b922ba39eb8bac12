#pragma once

// The image document: canvas size, resolution, colour mode and palette, the
// ordered list of layers (bottom first), the selection, the floating
// selection, the stroke buffer, the display cache and the mask channel, and
// the guide lines the native file keeps. The document reaches the panels
// and its own window only through the small interfaces it is given.

#include <memory>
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
    using POSITION = CLayerList::const_iterator;

    static constexpr int kMaxGuides = 200;
    using PaletteTable = RGBQUAD[256];

    CPhotoDoc();
    ~CPhotoDoc() override;

    void SetPanels(const DocumentPanels& panels) { m_panels = panels; }
    const DocumentPanels& GetPanels() const { return m_panels; }
    // The rulers of this document's own window, nullptr while it has none.
    void SetGuideRulers(IGuideRulers* rulers) { m_pGuideRulers = rulers; }
    // The undo history whose pending snapshot every change waits for (see
    // DocumentEdit); the view that owns it installs it, nullptr for none.
    void SetUndoSaveWait(IUndoSaveWait* wait) { m_edit.undoWait = wait; }
    IUndoSaveWait* GetUndoSaveWait() const { return m_edit.undoWait; }

    // --- layer list and user layers (PhotoDocLayers.cpp) ---
    POSITION AddLayer(CLayer* layer, int index);
    BOOL NewLayer(int index, const QString* name);
    BOOL CopyLayer();
    // A copy of source under name that keeps its kind (text, 3-D text or
    // plain); nullptr when it could not be made.
    static std::unique_ptr<CLayer> DuplicateLayer(const CLayer* source, const QString& name);
    void DeleteLayer(int index, BOOL destroy);
    void MoveLayer(int from, int to);
    BOOL SetCurrentLayer(const CLayer* layer);
    // Makes layer current and the target of strokes as it is, the way undo
    // and redo leave a step; nullptr leaves no current layer.
    void SelectLayer(const CLayer* layer);
    void SetLayerVisible(int index, BOOL visible);
    void SetBlendMode(int mode);
    int GetLayerCount() const;
    const CLayer* GetUserLayerAt(int index) const;
    POSITION GetUserLayerPosition(int index) const;
    POSITION FindUserLayer(const CLayer* layer) const;
    // The place of any layer the list holds (work layers too), or the end.
    POSITION FindLayer(const CLayer* layer) const;
    int GetUserLayerIndex(const CLayer* layer) const;
    int GetCurrentLayerIndex() const { return GetUserLayerIndex(m_pCurrentLayer); }
    // Framework-style walks that skip non-user elements: the first user layer
    // at or after (before) pos; pos is left on the element after (before) it,
    // or on the end. nullptr when none remains.
    const CLayer* GetNextUserLayer(POSITION& pos) const;
    const CLayer* GetPrevUserLayer(POSITION& pos) const;
    POSITION GetHeadPosition() const { return m_Layers.begin(); }
    POSITION GetTailPosition() const;
    POSITION NoPosition() const { return m_Layers.end(); }
    static int GetLayerKind(const CObject* layer);
    static bool IsUserLayer(const CLayer* layer);
    const CLayer* HitTestLayer(const POINT* point) const;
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
    // Paints an image into the current layer (or the floating selection or
    // the mask channel) through the stroke buffer, within the selection:
    // colours 24-bit, coverage 8-bit with 255 full or nullptr for full, both
    // of one size with their top-left corner at origin. strength and mode as
    // a stroke's. Answers the canvas pixels painted, empty for none.
    CRect PaintImage(const KitBitmapHandle& colours, const KitBitmapHandle* coverage, POINT origin, int strength,
                     int mode);

    // Moves the selection outline and a floating selection with it.
    void OffsetSelection(int dx, int dy);
    // Keeps of the floating pixels only what the selection covers now.
    void CutFloatingToSelection();
    // Commits the stroke buffer into the floating selection, grown to it.
    void CommitToolLayerToFloating(const RECT* clip);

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
    // The rows a native save writes, the length of its progress bar.
    int SavedRows() const;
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

    // --- the document's state, to read; every change goes through a
    // DocumentEdit (model/document/DocumentEdit.h) ---
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetResolution() const { return m_nResolution; }
    int GetColorMode() const { return m_nColorMode; }
    int GetFileDepth() const { return m_nFileDepth; }
    const PaletteTable& GetPalette() const { return m_Palette; }
    const QString& GetHeader() const { return m_strHeader; }
    const QString& GetReserved() const { return m_strReserved; }
    BOOL NeedsNative() const { return m_bNeedsNative; }
    BOOL IsFloating() const { return m_bFloating; }
    BOOL IsDragCopy() const { return m_bDragCopy; }
    BOOL IsLayerResize() const { return m_bLayerResize; }
    BOOL IsCropMode() const { return m_bCropMode; }
    const CLayerList& GetLayers() const { return m_Layers; }
    const CLayer* GetCurrentLayer() const { return m_pCurrentLayer; }
    const CLayer* GetTargetLayer() const { return m_pTargetLayer; }
    const CRegion& GetRegion() const { return m_Region; }
    const CMaskLayer& GetMaskChannel() const { return m_MaskChannel; }
    const CRgnLayer& GetFloatingLayer() const { return m_RgnLayer; }
    const CToolLayer& GetToolLayer() const { return m_ToolLayer; }
    const CLayer& GetDragCopyLayer() const { return m_DragCopyLayer; }
    const CLayer& GetResizeLayer() const { return m_ResizeLayer; }
    const KitBitmapHandle& GetPrintBitmap() const { return m_PrintBitmap; }
    const POINT* GetMeasurePoints() const { return m_MeasurePoints; }
    int GetMeasureWord() const { return m_nMeasureWord; }
    // The measure tool's line or protractor (image pixels): A, B and C, the
    // kind (0 line, 1 vertex at A with the arm A-C, 2 vertex at B with B-C),
    // and length 1, length 2 and the angle in degrees (-1.0 for none).
    struct Measurement {
        POINT a{0, 0};
        POINT b{0, 0};
        POINT c{0, 0};
        int kind = 0;
        BOOL valid = FALSE;
        double values[3] = {-1.0, -1.0, -1.0};
    };
    Measurement GetMeasurement() const;
    // The display cache keeps its own order with its render (see its header).
    CDisplayCache& GetDisplayCache() { return m_DisplayCache; }
    const CDisplayCache& GetDisplayCache() const { return m_DisplayCache; }
    // Whether the display cache's composite holds the canvas. Inside an open
    // edit, as it did when the outermost edit began: a save reads the
    // document under an edit of its own that changes no pixel.
    bool IsDisplayCurrent() const
    {
        return m_edit.depth > 0 ? m_edit.cacheWasCurrent : m_DisplayCache.IsCurrent();
    }

private:
    friend class DocumentEdit;
    // What the change gate keeps between its nested edits.
    struct EditState {
        IUndoSaveWait* undoWait = nullptr;
        int depth = 0;
        bool restart = false;                  // a render ran when the outermost edit opened
        IPhotoViewSink* renderView = nullptr;  // a render asked for after it
        bool cacheWasCurrent = false;          // the display cache before it
    };

    // The element holding layer, or the end.
    CLayerList::iterator Find(const CLayer* layer);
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
    EditState m_edit;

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
    PaletteTable m_Palette = {};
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
};
