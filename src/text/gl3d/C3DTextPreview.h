#pragma once

// The live view of the 3-D text in its dialog, and the model the dialog
// edits: it draws the model through the model's own context (off screen,
// then shown) and changes it while the left button drags in it, by the
// drag mode (the dialog's parameter group + 100). After each drag step the
// owner is told, so the dialog's sliders and edits follow.

#include <functional>

#include <QWidget>

#include "text/gl3d/CText3D.h"

class C3DTextPreview : public QWidget {
public:
    enum : int { IDC = 1130, kFirstMode = 100, kLastMode = 110 };

    explicit C3DTextPreview(QWidget* parent = nullptr);

    CText3D& Model() { return m_model; }
    // The model's context, at the control's size.
    void AttachGL();

    int GetDragMode() const { return m_nDragMode; }
    void SetDragMode(int mode) { m_nDragMode = mode; }
    // Called after each drag step; none by default.
    void SetOwner(std::function<void()> owner) { m_owner = std::move(owner); }

    // One drag step of (dx, dy) client pixels in the mode, applied to model.
    static void ApplyDrag(CText3D& model, int mode, int dx, int dy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CText3D m_model;
    QPoint m_last;
    bool m_bDragging = false;
    int m_nDragMode = kFirstMode;
    std::function<void()> m_owner;
};
