#pragma once

// File > 印刷設定: where on the page and how large the image is printed (a
// start in millimetres from the printable area's corner, a scale in
// percent, centring, fitting to the paper), with a preview of the page and
// the printer's paper. The user's own zoom and start survive switching fit
// or centring on and off: the computed ones go into the working values only.

#include "app/PrintSettings.h"
#include "platform/WinTypes.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

// The paper of a printer in whole millimetres; not valid without a printer
// or with a paper of no size.
struct PrintPaper {
    bool valid = false;
    bool portrait = true;
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
};
PrintPaper ReadPrintPaper(const QPrinter* printer);

class CPrintOptionDlg : public QDialog {
public:
    enum : int {
        IDD = 325,
        IDC_LEFT = 1325,
        IDC_TOP = 1326,
        IDC_SCALE = 1327,
        IDC_CENTER = 1329,
        IDC_PREVIEW = 1330,
        IDC_WIDTH = 1331,
        IDC_HEIGHT = 1332,
        IDC_FIT = 1334,
        IDC_PRINT = 1335,
        IDC_PAGE_SETUP = 1336,
        IDC_ORIENTATION = 1337,
        IDC_PAGE_WIDTH = 1338,
        IDC_PAGE_HEIGHT = 1339,
    };
    static constexpr QSize kPreviewSize{180, 180};

    // image is the document's print image (the dialog keeps a copy);
    // resolution 0 or less counts as 72 pixels per inch.
    CPrintOptionDlg(const PrintSettings& settings, const QImage& image, int resolution, QPrinter* printer,
                    QWidget* parent = nullptr);

    // IDOK (OK or Print) or IDCANCEL; after Print the caller prints.
    int DoModal();
    bool PrintChosen() const { return m_bPrint; }

    PrintSettings m_settings;

    double Zoom() const { return m_dZoom; }
    double StartX() const { return m_dStartX; }
    double StartY() const { return m_dStartY; }
    const QImage& PreviewImage() const { return m_preview; }
    void OnPageSetup();

protected:
    void accept() override;

private:
    void OnInitDialog();
    void UpdatePageInfo();
    void ComputeLayout();
    void UpdateStartTexts();
    void UpdateSizeTexts();
    void UpdateImageSizeTexts();
    void UpdateEnabling();
    void OnChangeStart(bool x);
    void OnChangeScale();
    void OnCheck();
    void OnPrint();
    void SaveSettings();
    void PaintPreview();

    QImage m_image;
    QPrinter* m_printer;
    bool m_bPrint = false;
    PrintPaper m_paper;
    // Lengths in 1/100 mm.
    CSize m_imageSize;
    CSize m_printableSize;
    CSize m_imageOnPaper;
    CSize m_paperSize;
    double m_dZoom = 100;
    double m_dStartX = 0;
    double m_dStartY = 0;
    double m_dUserZoom = 100;
    double m_dUserStartX = 0;
    double m_dUserStartY = 0;
    // The preview in its own pixels.
    CRect m_rcPaper;
    CRect m_rcPrintable;
    CRect m_rcImage;
    QImage m_preview;

    QLineEdit* m_left;
    QLineEdit* m_top;
    QLineEdit* m_scale;
    QLineEdit* m_width;
    QLineEdit* m_height;
    QCheckBox* m_center;
    QCheckBox* m_fit;
    QLabel* m_previewLabel;
    QLabel* m_orientation;
    QLabel* m_pageWidth;
    QLabel* m_pageHeight;
    QPushButton* m_printButton;
};
