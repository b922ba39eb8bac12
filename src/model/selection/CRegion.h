#pragma once

// The selection of one document: an 8-bit mask (0 not selected, 255 fully
// selected) placed on the canvas at an offset, the canvas-sized gate mask
// that painting respects, and the outline region of that gate from which the
// marching ants are drawn and hit tests answered.

#include <QString>

#include "kit/KitBitmapHandle.h"
#include "kit/KitRegion.h"
#include "kit/KitRegionTransform.h"
#include "platform/CObject.h"
#include "platform/WinTypes.h"

class CDC;
class RegionHost;

// How a new shape or mask meets the current selection.
enum : int { REGION_NEW = 0, REGION_ADD = 1, REGION_SUBTRACT = 2, REGION_INTERSECT = 3 };

class CRegion : public CObject {
public:
    CRegion();
    ~CRegion() override;
    CRegion(const CRegion&) = delete;
    CRegion& operator=(const CRegion&) = delete;

    // Binding and lifetime.
    BOOL Attach(RegionHost* host);
    void FreeAll();
    BOOL FreeMask();

    // Shapes; each returns whether a selection exists afterwards.
    BOOL CreateRect(int left, int top, int right, int bottom, double feather, int mode);
    BOOL CreateEllipse(int left, int top, int right, int bottom, BOOL antiAlias, double feather, int mode);
    BOOL CreatePolygon(const POINT* points, int count, BOOL antiAlias, double feather, int mode);
    // A copy of an 8-bit mask with its top-left at canvas (x, y).
    BOOL SetFromMask(const KitBitmapHandle* mask, int x, int y, int mode);

    BOOL SelectAll();
    // TRUE when a floating selection was merged on the way.
    BOOL Deselect();
    BOOL Invert();
    // Keeps only what the mask covering the canvas rectangle rect also covers.
    BOOL IntersectWithMask(const KitBitmapHandle* mask, RECT rect);
    BOOL PtInRegion(int x, int y) const;

    // Changes of the whole selection.
    BOOL Feather(double radius);
    // A new mask trunc(2r) wider and higher, the old one trunc(r) in, blurred.
    // FALSE when it cannot be allocated.
    bool FeatherMask(const KitBitmapHandle& mask, double radius, KitBitmapHandle* out);
    BOOL Expand(int pixels);
    BOOL Contract(int pixels);
    BOOL Border(int pixels);
    // Moves the selection and its outline; the gate mask follows at the next UpdateOutline.
    BOOL Offset(int dx, int dy);
    BOOL SetPosition(int x, int y);
    // Repaints the gate mask and rebuilds the outline; TRUE when the outline is not empty.
    BOOL UpdateOutline();
    BOOL DrawOutline(CDC* dc, const KitRegionTransform* transform, UINT phase) const;
    void SetDocumentSize(int width, int height);

    // Read access.
    BOOL HasSelection() const { return m_bHasSelection; }
    CRect GetBounds() const { return m_rcBounds; }
    CPoint GetOffset() const { return m_ptOffset; }
    // The selection mask; its pixels are there only while a selection exists.
    const KitBitmapHandle* GetMask() const { return &m_mask; }
    const KitBitmapHandle* GetGateMask() const { return &m_gateMask; }
    CSize GetDocumentSize() const { return {m_nDocWidth, m_nDocHeight}; }
    // The selection file's header, replaced by the header a file brings.
    const QString& GetHeader() const { return m_strHeader; }
    void SetHeader(const QString& header) { m_strHeader = header; }
    static const QString& FileHeader();

    // How a combine left the current mask.
    enum class Combined { Unchanged, Replaced, Empty };
    // Masks are 8-bit; current lies at currentAt, other at otherAt. Replaced
    // puts the new mask into result and its canvas position into origin.
    static Combined AddMasks(const KitBitmapHandle& current, const KitBitmapHandle& other, POINT currentAt,
                             POINT otherAt, KitBitmapHandle* result, POINT* origin);
    static Combined SubtractMasks(const KitBitmapHandle& current, const KitBitmapHandle& other, POINT currentAt,
                                  POINT otherAt, KitBitmapHandle* result, POINT* origin);
    static Combined IntersectMasks(const KitBitmapHandle& current, const KitBitmapHandle& other, POINT currentAt,
                                   POINT otherAt, KitBitmapHandle* result, POINT* origin);
    // The part holding every pixel above 0 into result, origin moved to it;
    // false when every pixel is 0.
    static bool TrimMask(const KitBitmapHandle& mask, POINT* origin, KitBitmapHandle* result);

    // Half-extents of a disc of radius n for the offsets -n .. n (2n + 1 values).
    static void DiscProfile(int* out, int n);
    // The first pointer moves to the end.
    static void RotateRows(void** rows, int count);
    // 255 where the middle row is selected and a neighbour is not.
    static void EdgeRow(BYTE* out, const BYTE* const rows[3], int width);

private:
    // The colour-mode rule: two-valued selections in indexed documents.
    void ThresholdMask();
    bool IsIndexedMode() const;
    void TakeDocumentSize();
    // Installs a mask at a canvas position as the selection.
    void InstallMask(KitBitmapHandle* mask, POINT origin);
    void DropMask();
    // Combines other at otherAt into the selection by mode 1 to 3; false
    // when nothing remains.
    bool CombineInto(const KitBitmapHandle& other, POINT otherAt, int mode);
    // The first steps of the shape operations.
    void StartShape(int mode);
    // The shape's mask for the rectangle, all 0; false for no area or no memory.
    bool AllocateShape(int left, int top, int right, int bottom, KitBitmapHandle* shape, POINT* origin);
    // Feather, combine and finish of the shape operations.
    BOOL ApplyShape(KitBitmapHandle* shape, POINT origin, double feather, int mode);
    // The closing steps: colour-mode rule when asked, outline, drop when empty.
    BOOL Finish(bool threshold);
    BOOL BuildPolygonMask(const POINT* points, int count, BOOL antiAlias, KitBitmapHandle* mask, POINT* origin);
    void MoveOutline(int dx, int dy);
    // Replaces the mask by a morphed one moved by (-grow, -grow).
    void ReplaceMorphed(KitBitmapHandle* morphed, int grow, bool threshold);

    CPoint m_ptOffset;
    CRect m_rcBounds;
    KitBitmapHandle m_mask;      // pixels only while a selection exists
    BOOL m_bHasSelection = FALSE;
    int m_nDocWidth = 0;
    int m_nDocHeight = 0;
    KitBitmapHandle m_gateMask;  // canvas size
    KitRegion m_outline;         // the gate mask's outline region
    RegionHost* m_pView = nullptr;
    QString m_strHeader;
};
