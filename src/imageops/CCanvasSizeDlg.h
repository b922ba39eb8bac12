#pragma once

// The new canvas size, in pixels, and the anchor cell where the current
// image stays on it. Sizes run from 1 to 30000: an empty canvas is refused
// here rather than by the document.

#include <QDialog>

#include "platform/WinTypes.h"

class CAnchorButton;
class QLineEdit;
struct KitBitmapHandle;

class CCanvasSizeDlg : public QDialog {
public:
    enum : int {
        IDD = 321,
        IDC_NEW_WIDTH = 1260,
        IDC_NEW_HEIGHT = 1262,
        IDC_CURRENT_WIDTH = 1270,
        IDC_CURRENT_HEIGHT = 1271,
    };
    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 30000;

    // image: the composite shown in the anchor preview; may be null.
    CCanvasSizeDlg(const KitBitmapHandle* image, int width, int height, QWidget* parent = nullptr);

    int m_nNewWidth = 0;
    int m_nNewHeight = 0;
    int GetAnchor() const;

protected:
    void accept() override;

private:
    // Takes the typed sizes; false when one is out of range, with complain after the message.
    bool ReadSizes(bool complain);

    CAnchorButton* m_anchor;
    QLineEdit* m_width;
    QLineEdit* m_height;
};
