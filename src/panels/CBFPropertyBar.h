#pragma once

// The brush bar: a tabbed property bar whose one page is the brush page.

#include "panels/CBrushBarDlg.h"
#include "panels/CPropertyBar.h"

class CMainFrame;

class CBFPropertyBar : public CPropertyBar {
public:
    CBFPropertyBar(const PropertyBarPlace& place, CMainFrame* frame, const QString& brushFolder);

    CBrushBarDlg& GetBrushPage() { return m_page; }
    void SetHardEdged(BOOL hardEdged) override { m_page.SetHardEdged(hardEdged); }
    void SelectBrush(int index) override { m_page.GetBrushList().SelectBrush(index); }

protected:
    BOOL CreatePages() override;

private:
    CBrushBarDlg m_page;
};
