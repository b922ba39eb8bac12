#pragma once

// One step of the undo history: the document as it is AFTER the step. The
// touched layer's attributes, the pixel rows of the rectangle the step may
// have changed, the selection and the floating selection, and per-code
// extra data. The record owns its rows, snapshots and blocks; layers are
// never owned.

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include <QString>

#include "kit/KitBitmapHandle.h"
#include "model/layers/C3DTextLayer.h"
#include "platform/CObject.h"
#include "platform/WinTypes.h"

class CLayer;
class CUndoRecord;

using UndoRows = std::vector<std::vector<BYTE>>;
using UndoLayers = std::vector<CLayer*>;
using UndoSubRecords = std::vector<std::unique_ptr<CUndoRecord>>;

// The floating selection layer's rectangle and whole rows.
struct UndoFloatingSnapshot {
    int left = 0, top = 0, right = 0, bottom = 0;
    UndoRows colourRows;
    UndoRows coverageRows;
};

// Codes 2 and 67: the layers the step touched and one whole sub-record each.
struct UndoLayerListBlock {
    UndoLayers layers;
    UndoSubRecords subRecords;
};
using UndoOpenedBlock = UndoLayerListBlock;
using UndoCanvasBlock = UndoLayerListBlock;

// Document-wide replacements: each old layer and its transformed copy, pair
// by pair, the resolution around the step and the new layers' sub-records.
struct UndoLayerSetBlock {
    UndoLayers oldLayers;
    UndoLayers newLayers;
    UndoSubRecords subRecords;
    int resolutionBefore = 0;
    int resolutionAfter = 0;
};

struct ColorModeUndoData {
    bool hasLayerLists = false;
    UndoLayers oldLayers;
    UndoLayers newLayers;
    int oldColorMode = 0;
    int newColorMode = 0;
    RGBQUAD oldPalette[256] = {};
    RGBQUAD newPalette[256] = {};
};
void InitColorModeUndoData(ColorModeUndoData* data);

// Per code: a list block, a layer set, colour-mode data, a text or old name
// (47-49, 59, 60), 3-D settings, a layer (19, 20, 61, 62), the order word
// (54) or the replaced layers (56-58, 75-81).
using UndoExtra = std::variant<std::monostate, UndoLayerListBlock, UndoLayerSetBlock, ColorModeUndoData, QString,
                               Text3DSettings, CLayer*, std::uint32_t, UndoLayers>;

class CUndoRecord : public CObject {
public:
    CUndoRecord() = default;
    ~CUndoRecord() override = default;
    CUndoRecord(const CUndoRecord&) = delete;
    CUndoRecord& operator=(const CUndoRecord&) = delete;

    CRect LayerRect() const { return CRect(m_nLayerX, m_nLayerY, m_nLayerX + m_nLayerWidth, m_nLayerY + m_nLayerHeight); }
    bool HasRows() const { return !m_ColourRows.empty() || !m_CoverageRows.empty(); }
    // Whole is set only where rows were taken: such a record alone rebuilds its layer.
    bool IsBase() const { return m_bWhole; }
    // The sub-records of a multi-layer record, nullptr for any other.
    UndoSubRecords* SubRecords();
    const UndoSubRecords* SubRecords() const;
    // The whole sub-record for layer, or nullptr.
    const CUndoRecord* SubRecordFor(const CLayer* layer) const;
    // Bytes the record holds in rows and snapshots, sub-records included.
    std::size_t HeldBytes() const;

    // Takes the layer's rows inside the snapshot rectangle (clipped to the
    // layer); whole when they cover it. FALSE when the layer has no pixels.
    BOOL TakeRows(const CLayer& layer, bool colour);
    // The whole layer: the rectangle becomes the layer's.
    BOOL TakeWholeLayer(const CLayer& layer, bool colour);
    void TakeSelection(const KitBitmapHandle& mask, CPoint offset);
    // Pastes the rows into bitmaps whose top-left lies at canvas origin.
    void PasteRows(KitBitmapHandle* image, KitBitmapHandle* mask, CPoint origin) const;
    // Opacity, blend mode, flag, name and fill kind of the layer.
    void CopyAttributesFrom(const CUndoRecord& other);
    // The layer's place and size with its opacity, blend mode, flag, name
    // and fill kind, from the layer and back.
    void TakeLayerAttributes(const CLayer& layer);
    void ApplyLayerAttributes(CLayer& layer) const;
    // Makes this record whole over its own layer rectangle: older's rows
    // first, this record's own over them, its geometry kept.
    BOOL AbsorbOlder(const CUndoRecord& older);

    const CLayer* m_pLayer = nullptr;
    int m_nLayerX = 0, m_nLayerY = 0;
    int m_nLayerWidth = 0, m_nLayerHeight = 0;
    int m_nDocWidth = 0, m_nDocHeight = 0;
    int m_nFillKind = 2;
    int m_nAction = 0;
    BOOL m_bHadSelection = FALSE;
    QString m_strName;
    BOOL m_bWhole = FALSE;
    QString m_strLayerName;
    BOOL m_bNeedsNative = FALSE;
    int m_nBlendMode = 100;
    int m_nLayerFlag = 1;
    int m_nOpacity = 100;
    int m_nColorMode = 0;
    BOOL m_bFloating = FALSE;
    CRect m_rcSnapshot;
    UndoRows m_ColourRows;
    UndoRows m_CoverageRows;
    UndoRows m_SelectionRows;
    int m_nSelectionWidth = 0, m_nSelectionHeight = 0;
    int m_nSelectionX = 0, m_nSelectionY = 0;
    std::unique_ptr<UndoFloatingSnapshot> m_pFloating;
    UndoExtra m_Extra;
};

namespace undorows {

// The bytes of rect (canvas coordinates) from a bitmap whose top-left lies
// at origin; rect must lie inside the bitmap.
UndoRows Copy(const KitBitmapHandle& bitmap, CPoint origin, const CRect& rect);
// Pastes rows taken over rect into a bitmap at origin, clipped to it.
void Paste(KitBitmapHandle* bitmap, CPoint origin, const CRect& rect, const UndoRows& rows);

} // namespace undorows
