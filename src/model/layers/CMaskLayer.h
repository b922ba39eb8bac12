#pragma once

// The document's mask channel: one canvas-sized 8-bit coverage bitmap at
// the origin (the image slot stays empty), drawn over the picture as a
// tinted checkerboard while it is in use.

#include "model/layers/CLayer.h"

class CMaskLayer : public CLayer {
    DECLARE_SERIAL(CMaskLayer)
public:
    CMaskLayer() = default;
    ~CMaskLayer() override = default;

    void Serialize(CArchive& ar) override;
    BOOL Scale(double fx, double fy, BOOL smooth) override;
    void DrawOverCheckerboard(KitBitmapHandle* dst, int cellSize, const RECT* rect) const override;
    BOOL CropRotated(CRgn* region, double angle, const CropFrame& frame, int unused = 0) override;
    BOOL CropToRect(const RECT* rect, int unused = 0) override;
    void CopyTo(CLayer* target, const RECT* rect) override;

    virtual BOOL ResizeMaskCanvas(int width, int height, int unused = 0);
    virtual BOOL RotateMask(int angle, int, int, BOOL smooth, int, int);
    virtual BOOL FlipMask(int kind);
    virtual void DrawMask(KitBitmapHandle* dst) const;
    virtual BOOL CreateFromImageMask(const KitBitmapHandle* imageMask);
    virtual BOOL CreateMask(int width, int height);

    // The coverage bitmap is there and of the channel's size.
    bool HasChannel() const;

    // A stroke into the channel is under way: the display shows its copy.
    BOOL HasPendingStroke() const { return m_bPendingStroke; }
    void SetPendingStroke(BOOL pending) { m_bPendingStroke = pending; }
    BOOL IsInUse() const { return m_bInUse; }
    void SetInUse(BOOL inUse) { m_bInUse = inUse; }
    // Painting goes into the channel rather than into the current layer.
    BOOL IsChannelMode() const { return m_bChannelMode; }
    void SetChannelMode(BOOL on) { m_bChannelMode = on; }

private:
    void InstallChannel(KitBitmapHandle* mask, int width, int height);

    BOOL m_bPendingStroke = FALSE;
    BOOL m_bInUse = FALSE;
    BOOL m_bChannelMode = FALSE;
};
