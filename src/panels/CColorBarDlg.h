#pragma once

// The colour page "ｶﾗｰ": the foreground and background swatches (one of
// them selected for editing), red, green and blue sliders with their edits
// (or one K slider and edit while the document is greyscale), and a
// spectrum to pick from by clicking or dragging. Every change goes to the
// painting colours at once; the page follows them when others change them.

#include "panels/CBarPageDlg.h"
#include "panels/ToolColors.h"

#include <QImage>

#include <array>

class CColorSlider;
class CMainFrame;
class QLabel;
class QLineEdit;

class CColorBarDlg : public CBarPageDlg {
public:
    static constexpr UINT IDD = 221;
    static constexpr std::array<int, 4> kEditIds = {1156, 1194, 1195, 1196};
    static constexpr std::array<int, 4> kSliderIds = {1160, 1162, 1165, 1166};
    static constexpr std::array<int, 4> kLabelIds = {1404, 1405, 1406, 1408};
    static constexpr CRect kForegroundRect{6, 5, 26, 25};
    static constexpr CRect kBackgroundRect{16, 15, 36, 35};

    CColorBarDlg(CMainFrame* frame, ToolColors& colors, QWidget* parent = nullptr);
    ~CColorBarDlg() override;

    // The active document's colour mode, -1 without one: greyscale shows
    // the K controls instead of red, green and blue.
    void OnDocumentChanged(int colorMode);
    int GetSelected() const { return m_nSelected; }
    CRect GetSpectrumRect() const { return m_rcSpectrum; }
    CColorSlider* Slider(int channel) const { return m_sliders[size_t(channel)]; }
    QLineEdit* Edit(int channel) const { return m_edits[size_t(channel)]; }
    // The spectrum's colour at a page point inside its rectangle.
    COLORREF SpectrumColor(CPoint point) const;

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDraw(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;

private:
    ToolColors::Which SelectedWhich() const { return m_nSelected == 0 ? ToolColors::Foreground : ToolColors::Background; }
    bool IsGrey() const { return m_nColorMode == 2; }
    void ShowGreyControls(bool grey);
    void Refresh();
    void OnEditChange(int channel);
    void OnSlider(int channel, int value);
    void Compose(int red, int green, int blue, int k);
    bool OnSpectrum(CPoint point) const;
    void PickSpectrum(CPoint point);
    void DrawSwatches(CDC* dc) const;
    COLORREF Shown(COLORREF colour) const;

    CMainFrame* m_pFrame;
    ToolColors& m_colors;
    int m_nColorListener;
    std::array<CColorSlider*, 4> m_sliders{};
    std::array<QLineEdit*, 4> m_edits{};
    std::array<QLabel*, 4> m_labels{};
    QImage m_spectrum;
    CRect m_rcSpectrum;
    int m_nSelected = 0;
    bool m_bDragging = false;
    int m_nColorMode = -1;
    int m_typing = -1;
};
