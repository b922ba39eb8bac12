#pragma once

// The palette edit of an indexed document: the palette as a swatch grid;
// a new colour for an entry recolours at once every pixel of the working
// image that has the entry's colour as the document's palette holds it
// (the palette changes only at OK, so pixels recoloured by an earlier
// change of the same entry are not matched again). "再表示(&R)" takes back
// every change since the dialog opened. The image is shown in the view
// through the preview callback.

#include <functional>

#include <QDialog>

#include "kit/KitBitmapHandle.h"
#include "platform/WinTypes.h"

class QLabel;
class QPushButton;

namespace imageops {

class CPaletteTableButton;

class CPaletteEditDlg : public QDialog {
public:
    enum : int {
        IDD = 377,
        IDC_TABLE = 1498,
        IDC_INDEX_TEXT = 1499,
        IDC_COLOR_TEXT = 1500,
        IDC_REDISPLAY = 1501,
    };
    using PreviewSink = std::function<void(const KitBitmapHandle& image, const KitBitmapHandle& mask)>;

    // image and mask are copied; palette is the document's, written at OK.
    CPaletteEditDlg(RGBQUAD* palette, int mode, const KitBitmapHandle& image, const KitBitmapHandle& mask,
                    PreviewSink view, QWidget* parent = nullptr);
    ~CPaletteEditDlg() override;

    CPaletteTableButton* GetTable() const { return m_table; }
    const KitBitmapHandle& GetResult() const { return m_bmResult; }

    // The owner's side of the table's notices.
    void OnEntrySelected(int entry, COLORREF colour);
    void OnEntryChanged(int entry, COLORREF colour);
    void OnRedisplay();
    // OK, as QDialog's.
    void accept() override;

private:
    void SendToView() const;

    RGBQUAD* m_pPalette;
    int m_nMode;
    PreviewSink m_view;
    KitBitmapHandle m_bmSource;
    KitBitmapHandle m_bmResult;
    KitBitmapHandle m_bmMask;
    CPaletteTableButton* m_table;
    QLabel* m_indexText;
    QLabel* m_colorText;
    QPushButton* m_redisplay;
};

} // namespace imageops
