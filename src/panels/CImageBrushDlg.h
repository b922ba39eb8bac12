#pragma once

// The dialog that makes an image brush: the user picks a picture, names the
// brush, sets its size and spacing with the sliders and sees the grey
// picture at the brush size. After IDOK the caller makes the brush from the
// path, name, size and spacing.

#include "panels/CCustomSlider.h"
#include "platform/UserMessage.h"
#include "tools/OwnedBitmap.h"

#include <QDialog>
#include <QString>

#include <memory>

class CBrushInfo;
class COwnerDrawWnd;
class QCheckBox;
class QLineEdit;

class CImageBrushDlg : public QDialog, public CMessageTarget {
    Q_OBJECT
public:
    enum : int {
        IDC_PREVIEW = 1237,
        IDC_IMAGE_PATH = 1242,
        IDC_BROWSE = 1243,
        IDC_NAME = 1255,
        IDC_SPACING_CHECK = 1244,
        IDC_SPACING = 1207,
        IDC_SPACING_SLIDER = 1070,
        IDC_SIZE = 1258,
        IDC_SIZE_SLIDER = 1257,
    };
    static constexpr int kMinSize = 20;
    static constexpr int kMaxSize = 300;

    explicit CImageBrushDlg(QWidget* parent = nullptr);
    ~CImageBrushDlg() override;

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // A new image brush of the dialog's name, size and spacing, its images
    // made from the picture; nullptr when they cannot be made.
    std::unique_ptr<CBrushInfo> MakeBrush(int thumbSide) const;
    // The "..." button: the picture dialog, then the picture loaded.
    void OnBrowse();
    const KitBitmapHandle* GetPreview() const { return m_bmPreview.get(); }

    // The picture dialog's filters, in order, as the dialog shows them.
    static QStringList PictureFilters();

    QString m_strImagePath;
    QString m_strName;
    float m_fSpacing = 0.5f;
    int m_nSize = 50;
    BOOL m_bSpacing = TRUE;

public Q_SLOTS:
    void accept() override;

private:
    void Layout();
    void OnInitDialog();
    bool LoadPicture(const QString& path);
    void RenderPreview();
    void DrawPreview(CDC* dc, const CRect& item);

    QLineEdit* m_editPath;
    QLineEdit* m_editName;
    QLineEdit* m_editSpacing;
    QLineEdit* m_editSize;
    QCheckBox* m_checkSpacing;
    COwnerDrawWnd* m_wndPreview;
    OwnedBitmap m_bmImage;
    OwnedBitmap m_bmPreview;
    CCustomSlider m_sldSpacing;
    CCustomSlider m_sldSize;
};
