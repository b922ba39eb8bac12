#pragma once

// The one door to a document's state. While an edit is open the display
// cache's render is stopped and joined (it reads the layers) and the undo
// history's pending snapshot has been stored (its worker copies the layers'
// rows and the selection); when the outermost edit closes, a render that
// was running, or one asked for, starts again. Edits nest: an inner one
// only shares the outer one's work. Open edits only on the interface
// thread, and never while holding the undo history's lock.
//
// The document's state can be changed only through an open edit: its
// fields are private and the document hands out only const views of them.

#include <vector>

#include <QString>

#include "model/document/CPhotoDoc.h"

class IPhotoViewSink;

class DocumentEdit {
public:
    explicit DocumentEdit(CPhotoDoc& doc);
    ~DocumentEdit();
    DocumentEdit(const DocumentEdit&) = delete;
    DocumentEdit& operator=(const DocumentEdit&) = delete;

    // The change is shown by a render on view once the outermost edit closes.
    void RenderAfter(IPhotoViewSink* view);

    CPhotoDoc& Doc() const { return m_doc; }

    // --- what the edit may change ---
    CLayerList& Layers() const { return m_doc.m_Layers; }
    CRegion& Region() const { return m_doc.m_Region; }
    CMaskLayer& MaskChannel() const { return m_doc.m_MaskChannel; }
    CRgnLayer& FloatingLayer() const { return m_doc.m_RgnLayer; }
    CToolLayer& ToolLayer() const { return m_doc.m_ToolLayer; }
    CLayer& DragCopyLayer() const { return m_doc.m_DragCopyLayer; }
    CLayer& ResizeLayer() const { return m_doc.m_ResizeLayer; }
    KitBitmapHandle& PrintBitmap() const { return m_doc.m_PrintBitmap; }
    CPhotoDoc::PaletteTable& Palette() const { return m_doc.m_Palette; }
    // The layers the document hands out const, to change: the current and
    // target layers, and any layer of this document (in its list, one of its
    // own layers, or one its history keeps out of the list).
    CLayer* CurrentLayer() const { return m_doc.m_pCurrentLayer; }
    CLayer* TargetLayer() const { return m_doc.m_pTargetLayer; }
    template <class LayerKind>
    LayerKind* Layer(const LayerKind* layer) const
    {
        return const_cast<LayerKind*>(layer);
    }
    void SetCurrentLayer(const CLayer* layer) const { m_doc.m_pCurrentLayer = Layer(layer); }
    void SetTargetLayer(const CLayer* layer) const { m_doc.m_pTargetLayer = Layer(layer); }
    void SetCanvasSize(int width, int height) const
    {
        m_doc.m_nWidth = width;
        m_doc.m_nHeight = height;
    }
    void SetResolution(int resolution) const { m_doc.m_nResolution = resolution; }
    void SetColorMode(int mode) const { m_doc.m_nColorMode = mode; }
    void SetFileDepth(int bits) const { m_doc.m_nFileDepth = bits; }
    void SetReserved(const QString& text) const { m_doc.m_strReserved = text; }
    void SetNeedsNative(BOOL needs) const { m_doc.m_bNeedsNative = needs; }
    void SetFloating(BOOL floating) const { m_doc.m_bFloating = floating; }
    void SetDragCopy(BOOL on) const { m_doc.m_bDragCopy = on; }
    void SetLayerResize(BOOL on) const { m_doc.m_bLayerResize = on; }
    void SetCropMode(BOOL on) const { m_doc.m_bCropMode = on; }
    // The guides kept for a document without a window (ruler as GetGuides).
    void SetStoredGuides(int ruler, const std::vector<int>& positions) const;
    void SetMeasurement(const CPhotoDoc::Measurement& m) const;

private:
    CPhotoDoc& m_doc;
};
