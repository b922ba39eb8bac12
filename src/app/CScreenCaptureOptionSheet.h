#pragma once

// File > スクリーンキャプチャ > ｵﾌﾟｼｮﾝ: the hot key page and the region page.

#include <QDialog>

class CScreenCaptureOptionGeneralPage;
class CScreenCaptureOptionRegionPage;

class CScreenCaptureOptionSheet : public QDialog {
public:
    CScreenCaptureOptionSheet(const QString& caption, QWidget* parent = nullptr);

    // IDOK or IDCANCEL; the pages are set up first, and read back on OK.
    int DoModal();

    CScreenCaptureOptionGeneralPage& General() { return *m_general; }
    CScreenCaptureOptionRegionPage& Region() { return *m_region; }

protected:
    void accept() override;

private:
    CScreenCaptureOptionGeneralPage* m_general;
    CScreenCaptureOptionRegionPage* m_region;
};
