/*
 * Runs a form in which one value can be changed from several controls while the public members
 * hold the current state. Typing goes through OnEditChanged to Apply, which also moves the slider
 * or the shape; slider and shape changes arrive in OnUserMessage, which rewrites the texts.
 * Changes of size, hardness, angle or roundness end in RenderPreview, which draws a temporary
 * brush into m_bmPreview for DrawPreview to show. Layout must run before OnInitDialog, which fills
 * the edits that Layout makes.
 */
#include "panels/CStandardBrushDlg.h"

#include "kit/KitBitmapOps.h"
#include "kit/KitPaint.h"
#include "model/dialogs/DialogItems.h"
#include "panels/COwnerDrawWnd.h"
#include "platform/Numbers.h"
#include "platform/UserMessages.h"
#include "tools/CBrushInfo.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const CRect kPreviewPlace(270, 30, 270 + 250, 30 + 250);
constexpr int kSizeColumn = 198;

} // namespace

// Without a brush the dialog opens on the member defaults and the name "New Brush".
CStandardBrushDlg::CStandardBrushDlg(QWidget* parent) : CStandardBrushDlg(nullptr, parent) {}

CStandardBrushDlg::CStandardBrushDlg(CBrushInfo* brush, QWidget* parent)
    : QDialog(parent), m_pBrush(brush), m_wndShape(new CBrushShapeButton(this)),
      m_wndPreview(new COwnerDrawWnd(this, [this](CDC* dc, const CRect& item) { DrawPreview(dc, item); })),
      m_editName(new QLineEdit(this)), m_checkSpacing(new QCheckBox(QStringLiteral("間隔(&P)"), this)),
      m_btnCancel(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this))
{
    setWindowTitle(QStringLiteral("ﾌﾞﾗｼ ｵﾌﾟｼｮﾝ"));
    Layout();
    OnInitDialog(brush);
}

CStandardBrushDlg::~CStandardBrushDlg() = default;

QLineEdit* CStandardBrushDlg::AddEdit(int id, const char* label, int x, int y, int labelX, int width)
{
    auto* edit = new QLineEdit(this);
    SetDlgCtrlID(edit, id);
    edit->setGeometry(x, y, width, 18);
    auto* text = new QLabel(QString::fromUtf8(label), this);
    // The buddy makes the label's & letter move the focus to this edit. The spacing label is a
    // bare "%", so its letter sits on the check box instead.
    text->setBuddy(edit);
    text->setGeometry(labelX, y + 2, x - labelX - 4, 16);
    return edit;
}

void CStandardBrushDlg::Layout()
{
    setFixedSize(540, 345);
    SetDlgCtrlID(m_wndPreview, IDC_PREVIEW);
    m_wndPreview->setGeometry(kPreviewPlace.left, kPreviewPlace.top, kPreviewPlace.Width(), kPreviewPlace.Height());
    SetDlgCtrlID(m_wndShape, IDC_SHAPE);
    m_wndShape->setGeometry(18, 205, 100, 100);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(332, 287, 88, 21);
    ok->setDefault(true);
    m_btnCancel->setGeometry(432, 287, 88, 21);
    connect(ok, &QPushButton::clicked, this, &CStandardBrushDlg::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &CStandardBrushDlg::reject);
    SetDlgCtrlID(m_editName, IDC_NAME);
    m_editName->setGeometry(102, 16, 130, 18);
    auto* nameLabel = new QLabel(QStringLiteral("名前(&N)"), this);
    nameLabel->setBuddy(m_editName);
    nameLabel->setGeometry(15, 19, 80, 16);
    SetDlgCtrlID(m_checkSpacing, IDC_SPACING_CHECK);
    m_checkSpacing->setGeometry(15, 155, 150, 14);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(255, 10, 2, 300);
    (new QLabel(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), this))->move(273, 15);
    // The spacing edit is fetched as m_fields[int(BrushNumber::Spacing)], so the position of that
    // entry must equal its enum value. Moving rows here would send the spacing text to another
    // edit.
    m_fields = {
        {BrushNumber::Size, AddEdit(IDC_SIZE, "ｻｲｽﾞ(&S)", kSizeColumn, 50, 15)},
        {BrushNumber::Hardness, AddEdit(IDC_HARDNESS, "硬さ(&H)", kSizeColumn, 100, 15)},
        {BrushNumber::Spacing, AddEdit(IDC_SPACING, "%", kSizeColumn, 152, 166)},
        {BrushNumber::Angle, AddEdit(IDC_ANGLE, "角度(&A)", 202, 251, 132)},
        {BrushNumber::Roundness, AddEdit(IDC_ROUNDNESS, "丸み(&R)", 202, 280, 132)},
    };
    for (const Field& field : m_fields) {
        // textEdited fires for the user's typing and not for setText, so the texts written by
        // ShowTexts and Restore do not come back through OnEditChanged. The field is captured by
        // copy because the loop variable is gone when the signal arrives.
        connect(field.edit, &QLineEdit::textEdited, this,
                [this, field] { OnEditChanged(field.number, field.edit); });
        GuardEmptyEdit(field.edit, field.number, m_btnCancel);
    }
    connect(m_checkSpacing, &QCheckBox::clicked, this, [this](bool on) { m_bSpacing = on ? TRUE : FALSE; });
}

void CStandardBrushDlg::OnInitDialog(CBrushInfo* brush)
{
    if (brush) {
        m_strName = brush->m_strName;
        m_nSize = brush->m_nSize;
        m_nType = brush->m_nType;
        m_nHardness = brush->m_nHardness;
        m_nRoundness = brush->m_nRoundness;
        m_nAngle = brush->m_nAngle;
        m_fSpacing = brush->m_fSpacing;
        m_bSpacing = brush->m_bSpacing;
    } else {
        m_strName = QStringLiteral("New Brush");
    }
    SetShapeFromFields();
    ShowTexts();
    // ShowTexts leaves the spacing out, so its edit is filled separately here.
    m_fields[int(BrushNumber::Spacing)].edit->setText(OpeningSpacingText(m_fSpacing));
    m_rcPreview = CRect(0, 0, kPreviewPlace.Width(), kPreviewPlace.Height());
    // RenderPreview and DrawPreview both use this bitmap, so it is allocated before the first
    // render at the end of this method. For the 250 by 250 area it is 251 by 251.
    KitAllocateBitmap(m_bmPreview.get(), m_rcPreview.Width() + 1, m_rcPreview.Height() + 1, 0);
    struct SliderPlace {
        CCustomSlider* slider;
        int id;
        CRect place;
        int low, high, position;
    };
    const SliderPlace sliders[] = {
        {&m_sldSize, IDC_SIZE_SLIDER, CRect(15, 71, 240, 86), 1, 300, m_nSize},
        {&m_sldHardness, IDC_HARDNESS_SLIDER, CRect(15, 123, 240, 138), 0, 100, m_nHardness},
        {&m_sldSpacing, IDC_SPACING_SLIDER, CRect(15, 175, 240, 190), 1, 500, int(m_fSpacing * 100)},
    };
    for (const SliderPlace& s : sliders) {
        s.slider->Create(s.place, this, UINT(s.id));
        SetDlgCtrlID(s.slider, s.id);
        s.slider->SetRange(s.low, s.high);
        s.slider->SetPos(s.position);
    }
    m_checkSpacing->setChecked(m_bSpacing);
    m_wndShape->SetNotify(this);
    m_editName->setText(m_strName);
    RenderPreview();
}

void CStandardBrushDlg::SetShapeFromFields()
{
    // Roundness is the minor half-axis as a percentage of the major one, which stays fixed at
    // kMajor: 100 gives equal axes, 50 a minor axis half as long.
    m_wndShape->SetShape(m_nAngle, CBrushShapeButton::kMajor, m_nRoundness * CBrushShapeButton::kMajor / 100);
    m_wndShape->Invalidate(FALSE);
}

int CStandardBrushDlg::ValueOf(BrushNumber number) const
{
    switch (number) {
    case BrushNumber::Size: return m_nSize;
    case BrushNumber::Hardness: return m_nHardness;
    case BrushNumber::Angle: return m_nAngle;
    case BrushNumber::Roundness: return m_nRoundness;
    case BrushNumber::Spacing: break;
    }
    return 0;
}

void CStandardBrushDlg::ShowTexts()
{
    for (const Field& field : m_fields) {
        // ValueOf has no whole number for the spacing and would return 0 for it.
        if (field.number != BrushNumber::Spacing)
            field.edit->setText(FormatInt(ValueOf(field.number)));
    }
}

void CStandardBrushDlg::OnEditChanged(BrushNumber number, QLineEdit* edit)
{
    // An empty result means the text was not accepted. The user is told first, and then the edit
    // goes back to the stored value, which the rejected text never reached.
    const std::optional<int> value = AcceptedBrushNumber(number, edit->text());
    if (value) {
        Apply(number, *value);
        return;
    }
    ShowBrushNumberMessage(number);
    Restore(number, edit);
}

void CStandardBrushDlg::Apply(BrushNumber number, int value)
{
    switch (number) {
    case BrushNumber::Size:
        m_nSize = value;
        m_sldSize.SetPos(value);
        break;
    case BrushNumber::Hardness:
        m_nHardness = value;
        m_sldHardness.SetPos(value);
        break;
    case BrushNumber::Spacing:
        m_fSpacing = SpacingOf(value);
        m_sldSpacing.SetPos(value);
        // Returns without rendering, since RenderPreview does not pass the spacing to its brush.
        return;
    case BrushNumber::Angle:
        m_nAngle = value;
        SetShapeFromFields();
        break;
    case BrushNumber::Roundness:
        m_nRoundness = value;
        SetShapeFromFields();
        break;
    }
    RenderPreview();
}

void CStandardBrushDlg::Restore(BrushNumber number, QLineEdit* edit)
{
    // A stored size or spacing of 0 is raised to the low end of its slider before it is shown: 1
    // for the size, 0.01 for the spacing.
    if (number == BrushNumber::Size && m_nSize == 0)
        m_nSize = 1;
    if (number == BrushNumber::Spacing) {
        if (m_fSpacing == 0)
            m_fSpacing = 0.01f;
        edit->setText(SpacingText(m_fSpacing));
        return;
    }
    edit->setText(FormatInt(ValueOf(number)));
}

LRESULT CStandardBrushDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == UM_BRUSH_SHAPE_CHANGED) {
        OnShapeChanged();
        return 0;
    }
    if (msg != UM_SLIDER_CHANGED)
        return 0;
    const int position = int(wParam);
    const CCustomSlider* slider = WindowFromParam<CCustomSlider>(lParam);
    if (slider == &m_sldSpacing) {
        m_fSpacing = SpacingOf(position);
        m_fields[int(BrushNumber::Spacing)].edit->setText(SpacingText(m_fSpacing));
        return 0;
    }
    // The reference falls to the hardness for any slider other than the size, so the test below
    // must name both sliders before writing through it. An unchanged position skips the redraw.
    int& value = slider == &m_sldSize ? m_nSize : m_nHardness;
    if ((slider == &m_sldSize || slider == &m_sldHardness) && value != position) {
        value = position;
        ShowTexts();
        RenderPreview();
    }
    return 0;
}

void CStandardBrushDlg::OnShapeChanged()
{
    // The factor is 180 / pi, and the cast drops the fraction: 0.5 radians is 28.65 degrees and is
    // stored as 28.
    m_nAngle = int(m_wndShape->GetAngle() * 57.29577951308232);
    // In floating point: the half-axes are integers, whose quotient is only 0 or 1.
    const int major = m_wndShape->GetMajor();
    // A minor half-axis of 30 on a major one of 40 gives 75. A major of 0 counts as fully round,
    // which avoids the division.
    m_nRoundness = major > 0 ? int(m_wndShape->GetMinor() * 100.0 / major) : 100;
    ShowTexts();
    RenderPreview();
}

void CStandardBrushDlg::RenderPreview()
{
    BitmapDcPtr dc = OpenBitmapDC(m_bmPreview.get());
    if (!dc)
        return;
    // Clears the last rendering first, since a smaller thumbnail would not cover all of it.
    dc->Rectangle(&m_rcPreview);
    // A local brush takes the values, so the preset given to the constructor is not touched. Its
    // thumbnail lives only as long as this object and is therefore copied into m_bmPreview before
    // the method returns.
    CBrushInfo preview;
    preview.m_nSize = m_nSize;
    preview.m_nHardness = m_nHardness;
    preview.m_nType = m_nType;
    preview.m_nRoundness = m_nRoundness;
    preview.m_nAngle = m_nAngle;
    if (!preview.CreateStandardImages(m_rcPreview.Width(), m_rcPreview.Height()))
        return;
    const KitBitmapHandle& thumb = preview.m_bmThumbA;
    const CRect all(0, 0, thumb.Width, thumb.Height);
    const CRect at(m_rcPreview.left, m_rcPreview.top, m_rcPreview.left + thumb.Width, m_rcPreview.top + thumb.Height);
    KitPaintBitmap(dc.get(), &thumb, &all, nullptr, &at, nullptr, SRCCOPY);
    m_wndPreview->Invalidate(FALSE);
}

void CStandardBrushDlg::DrawPreview(CDC* dc, const CRect& item)
{
    const CRect all(0, 0, m_bmPreview->Width, m_bmPreview->Height);
    // Source and target have the same size, so nothing is scaled, and the bitmap's extra row and
    // column reach past the item.
    const CRect at(item.left, item.top, item.left + m_bmPreview->Width, item.top + m_bmPreview->Height);
    KitPaintBitmap(dc, m_bmPreview.get(), &all, nullptr, &at, &item, SRCCOPY);
}

// Copies the members, not the edits. The name is read from its edit only in accept, so before that
// a newly typed name is not included.
void CStandardBrushDlg::CopyTo(CBrushInfo* brush) const
{
    brush->m_strName = m_strName;
    brush->m_nSize = m_nSize;
    brush->m_nType = m_nType;
    brush->m_nHardness = m_nHardness;
    brush->m_nRoundness = m_nRoundness;
    brush->m_nAngle = m_nAngle;
    brush->m_fSpacing = m_fSpacing;
    brush->m_bSpacing = m_bSpacing;
}

void CStandardBrushDlg::accept()
{
    m_bSpacing = m_checkSpacing->isChecked() ? TRUE : FALSE;
    for (const Field& field : m_fields) {
        // The first refused edit keeps the dialog open, with m_strName still unchanged. The
        // numbers need no reading here, because each accepted keystroke has already stored them.
        if (RefuseEmptyEdit(field.edit, field.number))
            return;
    }
    m_strName = m_editName->text();
    QDialog::accept();
}
