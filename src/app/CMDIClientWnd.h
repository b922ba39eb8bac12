#pragma once

// The main window's multi-document area: its empty background is tiled with
// the top-left 32 x 32 pixels of bitmap 316, and a double click on it asks
// for a new image.

#include <QMdiArea>

#include <functional>

constexpr unsigned IDB_MDI_BACKGROUND = 316;
constexpr int kMdiTileSize = 32;

class CMDIClientWnd : public QMdiArea {
public:
    explicit CMDIClientWnd(QWidget* parent = nullptr);

    void SetDoubleClickHandler(std::function<void()> handler) { m_onDoubleClick = std::move(handler); }

protected:
    bool viewportEvent(QEvent* event) override;

private:
    std::function<void()> m_onDoubleClick;
};
