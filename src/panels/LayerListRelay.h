#pragma once

// What the documents hold as their layer list: it passes each repaint on to
// the layers page while the page exists. Documents can outlive the main
// window and its bars (they go with the application), and one that still
// has a floating selection reports a layer change while it goes.

#include "model/document/ILayerListView.h"

#include <QPointer>

class CLayerBarDlg;

class LayerListRelay : public ILayerListView {
public:
    void SetPage(CLayerBarDlg* page);
    void RepaintLayerList() override;

private:
    QPointer<CLayerBarDlg> m_page;
};
