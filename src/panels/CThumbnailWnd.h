#pragma once

// The channel page's thumbnail (control 1029): the document's mask channel
// scaled to fit 6 pixels inside the control, centred on button face.
// SetView rebuilds it; it shows button face while disabled or without a view.

#include "panels/CPanelWnd.h"

#include <QImage>

class CPhotoDoc;

class CThumbnailWnd : public CPanelWnd {
public:
    static constexpr UINT kId = 1029;

    void Create(QWidget* parent);
    void SetDocument(const CPhotoDoc* doc);
    const CRect& GetThumbnailRect() const { return m_rcThumbnail; }
    double GetScale() const { return m_dScale; }
    // Where a w x h document's thumbnail lies in a client of cw x ch, each
    // side at least one pixel.
    static CRect ThumbnailRect(int w, int h, int cw, int ch, double* scale);

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    QImage m_thumbnail;
    double m_dScale = 0;
    CRect m_rcThumbnail;
};
