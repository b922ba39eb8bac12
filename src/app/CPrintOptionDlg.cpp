/*
 * Lays one image out on the printer's paper and keeps the dialog's fields, preview and stored
 * settings in step with that layout. Scale edits, check box clicks and page setup run the same
 * chain: UpdatePageInfo reads the printer, ComputeLayout derives zoom, start and preview
 * rectangles and paints them, then the text updaters show the results. That order is required,
 * since ComputeLayout works from the paper sizes UpdatePageInfo stores. Layout sizes are 1/100 mm,
 * start values are millimetres. SaveSettings runs only from accept(), so cancelling saves nothing.
 */
#include "app/CPrintOptionDlg.h"

#include "model/dialogs/DialogItems.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/widgets/ModalDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kSection = QStringLiteral("PrintOption Section");
constexpr int kDefaultResolution = 72;

// Clamped first because converting a double outside the range of int is undefined. The fraction is
// cut towards zero: -2.5 gives -2.
int Trunc(double x)
{
    return int(std::trunc(std::clamp(x, -1.0e9, 1.0e9)));
}

// Rounded, not truncated: an A4 sheet is 2480 pixels wide at 300 dpi,
// which truncates to 209 millimetres.
int DeviceToMm(double device, int dpi)
{
    return dpi > 0 ? Trunc(device * 25.4 / dpi + 0.5) : 0;
}

template <class T>
T* WithId(T* control, int id)
{
    SetDlgCtrlID(control, id);
    return control;
}

} // namespace

// A null printer yields the default PrintPaper, which is not valid. Lengths are read in device
// pixels and converted with the printer's own resolution, so a resolution of 0 makes them all 0
// and the paper invalid too.
PrintPaper ReadPrintPaper(const QPrinter* printer)
{
    PrintPaper paper;
    if (!printer)
        return paper;
    const QRectF sheet = printer->paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer->pageRect(QPrinter::DevicePixel);
    const int dpi = printer->resolution();
    paper.portrait = printer->pageLayout().orientation() == QPageLayout::Portrait;
    paper.width = DeviceToMm(sheet.width(), dpi);
    paper.height = DeviceToMm(sheet.height(), dpi);
    paper.offsetX = DeviceToMm(printable.left() - sheet.left(), dpi);
    paper.offsetY = DeviceToMm(printable.top() - sheet.top(), dpi);
    // The right and bottom margins are taken to equal the left and top ones: 210 mm with an offset
    // of 5 leaves 200. A valid paper therefore has a printable size above zero, which
    // ComputeLayout relies on.
    paper.valid = paper.width > 2 * paper.offsetX && paper.height > 2 * paper.offsetY;
    return paper;
}

CPrintOptionDlg::CPrintOptionDlg(const PrintSettings& settings, const QImage& image, int resolution, QPrinter* printer,
                                 QWidget* parent)
    : QDialog(parent), m_settings(settings), m_image(image.convertToFormat(QImage::Format_RGB32)), m_printer(printer),
      m_left(WithId(new QLineEdit, IDC_LEFT)), m_top(WithId(new QLineEdit, IDC_TOP)),
      m_scale(WithId(new QLineEdit, IDC_SCALE)), m_width(WithId(new QLineEdit, IDC_WIDTH)),
      m_height(WithId(new QLineEdit, IDC_HEIGHT)), m_center(WithId(new QCheckBox(QStringLiteral("ｾﾝﾀﾘﾝｸﾞ")), IDC_CENTER)),
      m_fit(WithId(new QCheckBox(QStringLiteral("用紙ｻｲｽﾞに合わせる")), IDC_FIT)),
      m_previewLabel(WithId(new QLabel, IDC_PREVIEW)), m_orientation(WithId(new QLabel, IDC_ORIENTATION)),
      m_pageWidth(WithId(new QLabel, IDC_PAGE_WIDTH)), m_pageHeight(WithId(new QLabel, IDC_PAGE_HEIGHT)),
      m_printButton(WithId(new QPushButton(QStringLiteral("印刷(&P)...")), IDC_PRINT))
{
    setWindowTitle(QStringLiteral("印刷 ｵﾌﾟｼｮﾝ"));
    // 1/100 mm at 100 %: pixels x 2540 / pixels per inch.
    const int dpi = resolution > 0 ? resolution : kDefaultResolution;
    // An image 720 pixels wide at 72 per inch becomes 720 * 2540 / 72 = 25400, which is 254 mm.
    // Multiplying as double keeps the product from overflowing int.
    m_imageSize = CSize(Trunc(double(m_image.width()) * 2540 / dpi), Trunc(double(m_image.height()) * 2540 / dpi));
    m_width->setReadOnly(true);
    m_height->setReadOnly(true);
    m_previewLabel->setFixedSize(kPreviewSize);

    auto* position = new QGroupBox(QStringLiteral("位置 (mm)"));
    auto* positionGrid = new QGridLayout(position);
    positionGrid->addWidget(new QLabel(QStringLiteral("左(&L) :")), 0, 0);
    positionGrid->addWidget(m_left, 0, 1);
    positionGrid->addWidget(new QLabel(QStringLiteral("上(&T) :")), 1, 0);
    positionGrid->addWidget(m_top, 1, 1);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(QStringLiteral("ｽｹｰﾙ(&S) :")));
    scaleRow->addWidget(m_scale);
    scaleRow->addWidget(new QLabel(QStringLiteral("%")));
    auto* size = new QGroupBox(QStringLiteral("ｻｲｽﾞ (mm)"));
    auto* sizeGrid = new QGridLayout(size);
    sizeGrid->addWidget(new QLabel(QStringLiteral("幅(&W) :")), 0, 0);
    sizeGrid->addWidget(m_width, 0, 1);
    sizeGrid->addWidget(new QLabel(QStringLiteral("高さ(&H) :")), 1, 0);
    sizeGrid->addWidget(m_height, 1, 1);
    auto* page = new QGroupBox(QStringLiteral("ﾍﾟｰｼﾞ情報"));
    auto* pageColumn = new QVBoxLayout(page);
    for (QLabel* label : {m_orientation, m_pageWidth, m_pageHeight})
        pageColumn->addWidget(label);
    auto* pageSetup = WithId(new QPushButton(QStringLiteral("ﾍﾟｰｼﾞ設定...")), IDC_PAGE_SETUP);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    buttons->addButton(m_printButton, QDialogButtonBox::ActionRole);
    buttons->addButton(pageSetup, QDialogButtonBox::ActionRole);

    auto* left = new QVBoxLayout;
    left->addWidget(position);
    left->addLayout(scaleRow);
    left->addWidget(m_center);
    left->addWidget(size);
    left->addWidget(m_fit);
    auto* right = new QVBoxLayout;
    right->addWidget(m_previewLabel);
    right->addWidget(page);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_printButton, &QPushButton::clicked, this, &CPrintOptionDlg::OnPrint);
    connect(pageSetup, &QPushButton::clicked, this, &CPrintOptionDlg::OnPageSetup);
    // textEdited fires for typing only, not for setText(), so the updaters can rewrite these
    // fields without calling the handlers again. Reformatting the typed text waits for
    // editingFinished.
    connect(m_left, &QLineEdit::textEdited, this, [this] { OnChangeStart(true); });
    connect(m_top, &QLineEdit::textEdited, this, [this] { OnChangeStart(false); });
    connect(m_scale, &QLineEdit::textEdited, this, &CPrintOptionDlg::OnChangeScale);
    connect(m_left, &QLineEdit::editingFinished, this, &CPrintOptionDlg::UpdateStartTexts);
    connect(m_top, &QLineEdit::editingFinished, this, &CPrintOptionDlg::UpdateStartTexts);
    connect(m_scale, &QLineEdit::editingFinished, this, [this] {
        UpdateStartTexts();
        UpdateSizeTexts();
    });
    // clicked is not emitted by setChecked(), so OnInitDialog can set both boxes without running
    // OnCheck on half-loaded values.
    connect(m_center, &QCheckBox::clicked, this, &CPrintOptionDlg::OnCheck);
    connect(m_fit, &QCheckBox::clicked, this, &CPrintOptionDlg::OnCheck);
}

int CPrintOptionDlg::DoModal()
{
    OnInitDialog();
    return ::DoModal(this);
}

void CPrintOptionDlg::OnInitDialog()
{
    m_fit->setChecked(m_settings.fitToPaper);
    // Fitting also centres the image along the axis with room to spare, so the centring box is
    // ticked along with it. It stays ticked if fit is then switched off.
    m_center->setChecked(m_settings.center || m_settings.fitToPaper);
    m_dStartX = m_dUserStartX = m_settings.startX;
    m_dStartY = m_dUserStartY = m_settings.startY;
    m_dZoom = m_settings.zoom;
    // 0 is what the profile holds until a zoom was typed, and means 100.
    m_dUserZoom = StrToDouble(GetProfileString(kSection, QStringLiteral("User Zoom Factor"), QStringLiteral("0")));
    if (m_dUserZoom == 0)
        m_dUserZoom = 100;
    UpdateEnabling();
    UpdatePageInfo();
    ComputeLayout();
    UpdateStartTexts();
    UpdateSizeTexts();
}

// Fit decides both place and scale, so it locks the other inputs. Centring decides only the place
// and leaves the scale open.
void CPrintOptionDlg::UpdateEnabling()
{
    const bool fit = m_fit->isChecked();
    const bool fixed = fit || m_center->isChecked();
    m_left->setEnabled(!fixed);
    m_top->setEnabled(!fixed);
    m_center->setEnabled(!fit);
    m_scale->setEnabled(!fit);
}

void CPrintOptionDlg::UpdatePageInfo()
{
    // Read again on each call because page setup can change the printer. With an invalid paper the
    // sizes at the end keep their old values; ComputeLayout tests m_paper.valid before using them.
    m_paper = ReadPrintPaper(m_printer);
    // Without a paper there is nothing to lay out or print.
    m_printButton->setEnabled(m_paper.valid);
    if (!m_paper.valid) {
        m_orientation->setText(QStringLiteral("方向 : ---"));
        m_pageWidth->setText(QStringLiteral("幅 : ---"));
        m_pageHeight->setText(QStringLiteral("高さ : ---"));
        return;
    }
    const int printableWidth = m_paper.width - 2 * m_paper.offsetX;
    const int printableHeight = m_paper.height - 2 * m_paper.offsetY;
    m_orientation->setText(m_paper.portrait ? QStringLiteral("方向 : 縦") : QStringLiteral("方向 : 横"));
    m_pageHeight->setText(QStringLiteral("高さ : %1(%2) mm").arg(FormatDouble(m_paper.height, 1), FormatDouble(printableHeight, 1)));
    m_pageWidth->setText(QStringLiteral("幅 : %1(%2) mm").arg(FormatDouble(m_paper.width, 1), FormatDouble(printableWidth, 1)));
    m_paperSize = CSize(m_paper.width * 100, m_paper.height * 100);
    m_printableSize = CSize(printableWidth * 100, printableHeight * 100);
}

void CPrintOptionDlg::ComputeLayout()
{
    // These sizes are divisors further down. With no paper or an empty image the working values
    // stay as they are and only the preview is repainted.
    if (!m_paper.valid || m_imageSize.cx <= 0 || m_imageSize.cy <= 0) {
        PaintPreview();
        return;
    }
    const int pw = kPreviewSize.width(), ph = kPreviewSize.height();
    // The paper fills the preview less 5 pixels a side along its long axis.
    const double aspect = double(m_paperSize.cx) / m_paperSize.cy;
    int paperW, paperH;
    CPoint origin;
    double t;
    if (m_paperSize.cx >= m_paperSize.cy) {
        paperW = pw - 10;
        paperH = Trunc(paperW / aspect);
        origin = CPoint(5, Trunc((ph - paperH + 1) * 0.5));
        t = double(paperH) / m_paperSize.cy;
    } else {
        // For upright A4 the height is 180 - 10 = 170, the width 170 * 21000 / 29700 cut to 120,
        // and the left edge (180 - 120 + 1) * 0.5 cut to 30.
        paperH = ph - 10;
        paperW = Trunc(paperH * aspect);
        origin = CPoint(Trunc((pw - paperW + 1) * 0.5), 5);
        t = double(paperW) / m_paperSize.cx;
    }
    // s follows the paper's width, t its shorter side. That side was cut to whole pixels, so
    // scaling the printable area by t keeps its rectangle within the paper's.
    const double s = double(paperW) / m_paperSize.cx;
    m_rcPaper = CRect(origin.x, origin.y, origin.x + paperW, origin.y + paperH);
    const int printW = Trunc(m_printableSize.cx * t), printH = Trunc(m_printableSize.cy * t);
    const CPoint printOrigin(origin.x + Trunc((paperW - printW) * 0.5), origin.y + Trunc((paperH - printH) * 0.5));
    m_rcPrintable = CRect(printOrigin.x, printOrigin.y, printOrigin.x + printW, printOrigin.y + printH);

    if (m_fit->isChecked()) {
        const double rw = double(m_printableSize.cx) / m_imageSize.cx;
        const double rh = double(m_printableSize.cy) / m_imageSize.cy;
        // The smaller ratio limits the image. With 20000 by 28700 printable and an image of 10000
        // by 10000 the ratios are 2 and 2.87, so the width limits: the image becomes 20000 by
        // 20000, the zoom 200 and the top start (28700 - 20000) * 0.005 = 43.5 mm.
        if (rw >= rh) {
            m_imageOnPaper = CSize(Trunc(rh * m_imageSize.cx), m_printableSize.cy);
            const int w = Trunc(double(printH) / m_imageOnPaper.cy * m_imageOnPaper.cx);
            const int x = printOrigin.x + Trunc((printW - w) * 0.5);
            m_rcImage = CRect(x, printOrigin.y, x + w, printOrigin.y + printH);
            // 0.005 halves the spare length and turns 1/100 mm into millimetres.
            m_dStartX = (m_printableSize.cx - m_imageOnPaper.cx) * 0.005;
            m_dStartY = 0;
        } else {
            m_imageOnPaper = CSize(m_printableSize.cx, Trunc(rw * m_imageSize.cy));
            const int h = Trunc(double(printW) / m_imageOnPaper.cx * m_imageOnPaper.cy);
            const int y = printOrigin.y + Trunc((printH - h) * 0.5);
            m_rcImage = CRect(printOrigin.x, y, printOrigin.x + printW, y + h);
            m_dStartX = 0;
            m_dStartY = (m_printableSize.cy - m_imageOnPaper.cy) * 0.005;
        }
        // Only the working zoom changes here. m_dUserZoom and the user's start are left alone, so
        // clearing fit brings them back through the other branch.
        m_dZoom = double(m_imageOnPaper.cx) * 100 / m_imageSize.cx;
    } else {
        m_dZoom = m_dUserZoom;
        m_imageOnPaper = CSize(Trunc(m_imageSize.cx * m_dZoom * 0.01), Trunc(m_imageSize.cy * m_dZoom * 0.01));
        const CSize preview(Trunc(m_imageOnPaper.cx * s), Trunc(m_imageOnPaper.cy * s));
        CPoint corner;
        if (m_center->isChecked()) {
            corner = CPoint(printOrigin.x + Trunc((printW - preview.cx) * 0.5), printOrigin.y + Trunc((printH - preview.cy) * 0.5));
            // An image larger than the printable area gets a negative start: 30000 on 20000 gives
            // -50 mm, with the same overhang on both sides.
            m_dStartX = (m_printableSize.cx - m_imageOnPaper.cx) * 0.005;
            m_dStartY = (m_printableSize.cy - m_imageOnPaper.cy) * 0.005;
        } else {
            m_dStartX = m_dUserStartX;
            m_dStartY = m_dUserStartY;
            corner = CPoint(printOrigin.x + Trunc(m_dStartX * 100 * s), printOrigin.y + Trunc(m_dStartY * 100 * s));
        }
        m_rcImage = CRect(corner.x, corner.y, corner.x + preview.cx, corner.y + preview.cy);
    }
    PaintPreview();
}

void CPrintOptionDlg::PaintPreview()
{
    m_preview = QImage(kPreviewSize, QImage::Format_RGB32);
    m_preview.fill(palette().color(QPalette::Button));
    if (m_paper.valid) {
        QPainter painter(&m_preview);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        // A one-pixel pen covers one pixel more than the size given to drawRect, hence the - 1.
        // drawImage has no outline and takes the full size.
        painter.drawRect(QRect(m_rcPaper.left, m_rcPaper.top, m_rcPaper.Width() - 1, m_rcPaper.Height() - 1));
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(m_rcPrintable.left, m_rcPrintable.top, m_rcPrintable.Width() - 1, m_rcPrintable.Height() - 1));
        painter.drawImage(QRect(m_rcImage.left, m_rcImage.top, m_rcImage.Width(), m_rcImage.Height()), m_image);
    }
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview));
}

void CPrintOptionDlg::UpdateStartTexts()
{
    m_left->setText(FormatDouble(m_dStartX));
    m_top->setText(FormatDouble(m_dStartY));
}

// Works from m_dZoom, not from the layout's result, so a size is shown even when ComputeLayout
// stopped early.
void CPrintOptionDlg::UpdateImageSizeTexts()
{
    m_imageOnPaper = CSize(Trunc(m_imageSize.cx * m_dZoom * 0.01), Trunc(m_imageSize.cy * m_dZoom * 0.01));
    m_width->setText(FormatDouble(m_imageOnPaper.cx / 100.0));
    m_height->setText(FormatDouble(m_imageOnPaper.cy / 100.0));
}

void CPrintOptionDlg::UpdateSizeTexts()
{
    UpdateImageSizeTexts();
    m_scale->setText(FormatDouble(m_dZoom));
}

// Sets the working value too, since ComputeLayout copies the user's one only past its early
// return. The start texts are not refreshed, which would rewrite the field being typed in.
void CPrintOptionDlg::OnChangeStart(bool x)
{
    const double value = StrToDouble((x ? m_left : m_top)->text());
    (x ? m_dStartX : m_dStartY) = value;
    (x ? m_dUserStartX : m_dUserStartY) = value;
    UpdatePageInfo();
    ComputeLayout();
}

// The start texts are refreshed because, with centring on, a new zoom also moves the image.
void CPrintOptionDlg::OnChangeScale()
{
    m_dZoom = m_dUserZoom = StrToDouble(m_scale->text());
    UpdatePageInfo();
    ComputeLayout();
    UpdateStartTexts();
    // The scale text is the one being typed; only the size follows it.
    UpdateImageSizeTexts();
}

void CPrintOptionDlg::OnCheck()
{
    UpdateEnabling();
    UpdatePageInfo();
    ComputeLayout();
    UpdateStartTexts();
    UpdateSizeTexts();
}

void CPrintOptionDlg::OnPageSetup()
{
    if (!m_printer)
        return;
    QPageSetupDialog dialog(m_printer, this);
    if (::DoModal(&dialog) == IDOK)
        OnCheck();
}

// Stores the working zoom and the typed one apart: with fit giving 200 and 50 typed, "Zoom Factor"
// gets 200 and "User Zoom Factor" 50, which OnInitDialog reads next time.
void CPrintOptionDlg::SaveSettings()
{
    m_settings.zoom = m_dZoom;
    m_settings.startX = m_dStartX;
    m_settings.startY = m_dStartY;
    m_settings.center = m_center->isChecked();
    m_settings.fitToPaper = m_fit->isChecked();
    WriteProfileInt(kSection, QStringLiteral("Center Position"), m_settings.center ? 1 : 0);
    WriteProfileInt(kSection, QStringLiteral("Fit To Paper"), m_settings.fitToPaper ? 1 : 0);
    WriteProfileString(kSection, QStringLiteral("Zoom Factor"), FormatDouble(m_settings.zoom));
    WriteProfileString(kSection, QStringLiteral("StartX"), FormatDouble(m_settings.startX));
    WriteProfileString(kSection, QStringLiteral("StartY"), FormatDouble(m_settings.startY));
    WriteProfileString(kSection, QStringLiteral("User Zoom Factor"), FormatDouble(m_dUserZoom));
}

// OK reaches this override because accept() is virtual, and Print calls it directly, so both save
// before the dialog closes.
void CPrintOptionDlg::accept()
{
    SaveSettings();
    QDialog::accept();
}

void CPrintOptionDlg::OnPrint()
{
    // Set before accept() ends the modal loop, so that PrintChosen() is right once DoModal
    // returns.
    m_bPrint = true;
    accept();
}
