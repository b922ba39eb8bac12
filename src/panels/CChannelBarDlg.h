#pragma once

// The channel page "ﾏｽｸ" of the layers/channels bar: the thumbnail of the
// attached view's mask channel, the "使用" check and the channel's overlay
// opacity. While the page is shown the document edits its channel; its
// menu loads the channel as the selection (one undo step).

#include "panels/CBarPageDlg.h"
#include "panels/CPopupSliderButton.h"
#include "panels/CThumbnailWnd.h"
#include "view/CPhotoView.h"

#include <QPointer>

class CPhotoDoc;
class QCheckBox;

class CChannelBarDlg : public CBarPageDlg {
public:
    static constexpr UINT kTemplateId = 227;
    static constexpr UINT IDC_USE = 1082, IDC_OPACITY = 1091;
    static constexpr UINT ID_LOAD_CHANNEL = 32966;

    CChannelBarDlg();

    void OnInitDialog();
    // The view whose channel the page shows, nullptr for none.
    void OnDocumentChanged(CPhotoView* view);
    void OnLoadChannel();

    CPhotoView* GetView() const { return m_view.data(); }
    QCheckBox* GetUseBox() const { return m_use; }
    CPopupSliderButton& GetOpacityButton() { return m_opacity; }
    CThumbnailWnd& GetThumbnail() { return m_thumbnail; }

    LRESULT ApplyBarSize(WPARAM wParam, LPARAM lParam) override;
    LRESULT SaveBarSize(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;

private:
    CPhotoDoc* Doc() const;
    void OnUse(bool on);
    void OnOpacity(int value);
    void ShowChannelChange();

    QPointer<CPhotoView> m_view;
    CPopupSliderButton m_opacity;
    CThumbnailWnd m_thumbnail;
    QCheckBox* m_use = nullptr;
    bool m_bInitialised = false;
};
