/*
 * Lets the user choose a picture and tune a brush made from it, with a grey preview that follows
 * the size slider. OnBrowse fills m_bmImage through LoadPicture; RenderPreview derives m_bmPreview
 * from it, and DrawPreview paints that whenever the preview window asks. Slider moves come in
 * through OnUserMessage and go straight to the size and spacing members, while a typed path or
 * name reaches its member only in accept. MakeBrush reads just the members, so it belongs after
 * the dialog has been accepted.
 */
#include "panels/CImageBrushDlg.h"

#include "app/OpenFileFilter.h"
#include "kit/GrayscaleKitBitmap.h"
#include "kit/KitBitmapOps.h"
#include "kit/KitColorResolution.h"
#include "kit/KitFile.h"
#include "kit/KitPaint.h"
#include "kit/KitResize.h"
#include "model/dialogs/DialogItems.h"
#include "panels/BrushNumberEdits.h"
#include "panels/COwnerDrawWnd.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/ResStrings.h"
#include "platform/UserMessages.h"
#include "platform/widgets/ModalDialog.h"
#include "tools/BrushThumbnails.h"
#include "tools/CBrushInfo.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr UINT IDS_PICTURE_UNREADABLE = 59436;
const QString kSection = QStringLiteral("Tool Section\\Brush Tool\\");
const QString kPathKey = QStringLiteral("Brush Image Path");
const QString kFilterKey = QStringLiteral("Brush Image Filter");

const OpenFilterEntry kAllFormats{"All Formats   (*.*)  ",
                                  "*.KPT;*.BMP;*.AI;*.EPS;*.JPG;*.GIF;*.PCD;*.PCX;*.PNG;*.PSD;*.TGA;*.TIF;*.WMF;"};

// The picture scaled to the brush size and made grey, still 24-bit.
bool MakePreview(const KitBitmapHandle* image, int size, OwnedBitmap& preview)
{
    // The resize and the grey step both work in place, so they get a copy and the loaded picture
    // stays whole for the next size.
    if (KitCopyBitmap(preview.get(), image) != 1)
        return false;
    const CSize scaled = CBrushInfo::ImageBrushSize(image->Width, image->Height, size);
    if (KitResizeBitmap(preview.get(), scaled.cx, scaled.cy, KIT_RESIZE_SMOOTH) != 1)
        return false;
    GrayscaleKitBitmap(preview.get());
    return true;
}

} // namespace

// Rewrites each table entry as "name (patterns)" with blanks between the patterns, the form
// QFileDialog parses.
QStringList CImageBrushDlg::PictureFilters()
{
    QStringList filters;
    const auto add = [&filters](const OpenFilterEntry& f) {
        // The dialog takes its patterns from the parentheses of the text.
        const QString description = QString::fromLatin1(f.description);
        // "All Formats   (*.*)  " is cut at the bracket and trimmed to "All Formats"; the "*.*"
        // goes, and the patterns of the entry take its place. A text without a bracket is kept
        // whole, as left(-1) returns the full string.
        const QString name = description.left(description.indexOf(u'(')).trimmed();
        // A trailing semicolon, as in kAllFormats, would otherwise leave an empty pattern at the
        // end.
        QStringList patterns = QString::fromLatin1(f.patterns).split(u';', Qt::SkipEmptyParts);
        filters << QStringLiteral("%1 (%2)").arg(name, patterns.join(u' '));
    };
    for (const OpenFilterEntry& f : kPictureFilterEntries)
        add(f);
    // Added last, so the entries of the table keep their positions; OnBrowse stores such a
    // position in the profile.
    add(kAllFormats);
    return filters;
}

CImageBrushDlg::CImageBrushDlg(QWidget* parent)
    : QDialog(parent), m_editPath(new QLineEdit(this)), m_editName(new QLineEdit(this)),
      m_editSpacing(new QLineEdit(this)), m_editSize(new QLineEdit(this)),
      m_checkSpacing(new QCheckBox(QStringLiteral("間隔(&P)"), this)),
      m_wndPreview(new COwnerDrawWnd(this, [this](CDC* dc, const CRect& item) { DrawPreview(dc, item); }))
{
    setWindowTitle(QStringLiteral("ｲﾒｰｼﾞﾌﾞﾗｼ"));
    Layout();
    OnInitDialog();
}

CImageBrushDlg::~CImageBrushDlg() = default;

void CImageBrushDlg::Layout()
{
    setFixedSize(496, 276);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(96, 219, 72, 21);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setGeometry(178, 219, 72, 21);
    connect(ok, &QPushButton::clicked, this, &CImageBrushDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CImageBrushDlg::reject);
    SetDlgCtrlID(m_wndPreview, IDC_PREVIEW);
    m_wndPreview->setGeometry(269, 29, 212, 212);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(257, 10, 2, 228);
    (new QLabel(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), this))->move(268, 10);
    auto* imageLabel = new QLabel(QStringLiteral("ｲﾒｰｼﾞ(&S)"), this);
    imageLabel->move(13, 10);
    imageLabel->setBuddy(m_editPath);
    SetDlgCtrlID(m_editPath, IDC_IMAGE_PATH);
    m_editPath->setGeometry(13, 33, 236, 21);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    SetDlgCtrlID(browse, IDC_BROWSE);
    browse->setGeometry(215, 11, 32, 18);
    connect(browse, &QPushButton::clicked, this, &CImageBrushDlg::OnBrowse);
    auto* nameLabel = new QLabel(QStringLiteral("名前(&N)"), this);
    nameLabel->move(13, 56);
    nameLabel->setBuddy(m_editName);
    SetDlgCtrlID(m_editName, IDC_NAME);
    m_editName->setGeometry(13, 74, 236, 21);
    SetDlgCtrlID(m_checkSpacing, IDC_SPACING_CHECK);
    m_checkSpacing->setGeometry(13, 109, 144, 17);
    // clicked comes from the user and not from setChecked, so filling in the box in OnInitDialog
    // does not write back. The member follows at once, which is why accept does not read the box.
    connect(m_checkSpacing, &QCheckBox::clicked, this, [this](bool on) { m_bSpacing = on ? TRUE : FALSE; });
    // Size and spacing come from the sliders; their edits only show them.
    SetDlgCtrlID(m_editSpacing, IDC_SPACING);
    m_editSpacing->setGeometry(192, 104, 35, 21);
    m_editSpacing->setReadOnly(true);
    (new QLabel(QStringLiteral("%"), this))->move(231, 109);
    (new QLabel(QStringLiteral("ｻｲｽﾞ(&Z)"), this))->move(13, 166);
    SetDlgCtrlID(m_editSize, IDC_SIZE);
    m_editSize->setGeometry(192, 159, 35, 21);
    m_editSize->setReadOnly(true);
}

// Shows the members' starting values in the controls and creates the two sliders, which are
// members of the dialog rather than heap children.
void CImageBrushDlg::OnInitDialog()
{
    m_editSpacing->setText(SpacingText(m_fSpacing));
    m_editSize->setText(FormatInt(m_nSize));
    m_checkSpacing->setChecked(m_bSpacing);
    m_sldSpacing.Create(CRect(14, 130, 250, 145), this, IDC_SPACING_SLIDER);
    SetDlgCtrlID(&m_sldSpacing, IDC_SPACING_SLIDER);
    m_sldSpacing.SetRange(1, 500);
    // The slider counts in hundredths: the default spacing 0.5 stands at 50, and the range 1 to
    // 500 covers 0.01 to 5.00.
    m_sldSpacing.SetPos(int(m_fSpacing * 100));
    m_sldSize.Create(CRect(13, 183, 249, 198), this, IDC_SIZE_SLIDER);
    SetDlgCtrlID(&m_sldSize, IDC_SIZE_SLIDER);
    m_sldSize.SetRange(kMinSize, kMaxSize);
    m_sldSize.SetPos(m_nSize);
}

void CImageBrushDlg::OnBrowse()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    const QStringList filters = PictureFilters();
    dialog.setNameFilters(filters);
    // The profile keeps the framework's 1-based index; 0 means the first.
    const int stored = GetProfileInt(kSection, kFilterKey, 0);
    // Both 0 and 1 give list index 0, and 3 gives index 2. A stored number past the end of the
    // list falls back to the first filter.
    dialog.selectNameFilter(filters.value(std::max(stored, 1) - 1, filters.first()));
    const QString folder = GetProfileString(kSection, kPathKey);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    KitFreeBitmap(m_bmImage.get());
    if (DoModal(&dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return;
    m_strImagePath = dialog.selectedFiles().first();
    // The path is shown before the load is tried, so it stays in the edit even when the picture
    // cannot be read.
    m_editPath->setText(m_strImagePath);
    if (LoadPicture(m_strImagePath)) {
        m_strName = QFileInfo(m_strImagePath).fileName();
        m_editName->setText(m_strName);
        RenderPreview();
        // The next run starts in the folder the picture came from.
        WriteProfileString(kSection, kPathKey, QFileInfo(m_strImagePath).absolutePath());
    } else if (m_bmImage->Bits()) {
        // A picture that cannot be widened to 24 bits leaves the profile alone.
        KitFreeBitmap(m_bmImage.get());
        return;
    }
    // indexOf gives -1 for a filter that is not in the list, which is stored as 0 and read back as
    // the first one.
    WriteProfileInt(kSection, kFilterKey, int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1);
}

// Fails in two ways that OnBrowse tells apart by Bits(): an unreadable or empty picture is freed
// here and reported, while one that cannot be widened to 24 bits stays in m_bmImage for the caller
// to free, without a message.
bool CImageBrushDlg::LoadPicture(const QString& path)
{
    if (KitLoadFile(path, m_bmImage.get(), 0) != KIT_SUCCESS || m_bmImage->Width <= 0 || m_bmImage->Height <= 0) {
        KitFreeBitmap(m_bmImage.get());
        MessageBoxWithCaption(LoadResString(IDS_PICTURE_UNREADABLE), LoadResString(IDS_APP_TITLE), MB_OK);
        return false;
    }
    // Source and target are the same bitmap, so a conversion replaces the loaded picture. One that
    // has 24 bits already is left as it is.
    return m_bmImage->BitsPerPixel == 24
        || KitChangeColorResolution(m_bmImage.get(), m_bmImage.get(), 24, KIT_CRF_BYTEORDER_BGR, nullptr, 0) == 1;
}

// Starts from the loaded picture each time, so moving the slider down and up again loses no
// detail. A preview that failed halfway is freed, and DrawPreview then shows plain white.
void CImageBrushDlg::RenderPreview()
{
    KitFreeBitmap(m_bmPreview.get());
    if (m_bmImage->Bits() && !MakePreview(m_bmImage.get(), m_nSize, m_bmPreview))
        KitFreeBitmap(m_bmPreview.get());
    // No erase is needed, since DrawPreview fills the whole item first.
    m_wndPreview->Invalidate(FALSE);
}

// Paints the preview at its real size while it leaves at least 10 pixels in each direction, and
// otherwise shrinks it to fit and writes the brush size beneath.
void CImageBrushDlg::DrawPreview(CDC* dc, const CRect& item)
{
    dc->FillSolidRect(&item, RGB(255, 255, 255));
    const KitBitmapHandle* preview = m_bmPreview.get();
    if (!preview->Bits())
        return;
    const CRect all(0, 0, preview->Width, preview->Height);
    const int pw = preview->Width, ph = preview->Height;
    if (pw <= item.Width() - 10 && ph <= item.Height() - 10) {
        // Centres the picture, rounding half pixels down: an item 212 wide with a picture 50 wide
        // gives 163 * 0.5 = 81.5, so it starts 81 from the left.
        const int x = item.left + int((item.Width() - pw + 1) * 0.5);
        const int y = item.top + int((item.Height() - ph + 1) * 0.5);
        const CRect at(x, y, x + pw, y + ph);
        KitPaintBitmap(dc, preview, &all, nullptr, &at, nullptr, SRCCOPY);
        return;
    }
    // Keeps 5 pixels free at the sides and the bottom rows for the size text, which is needed here
    // because the scaled picture no longer shows how large the brush is.
    const CRect area(item.left + 5, item.top + 1, item.right - 5, item.bottom - 9);
    const CRect place = brushthumbs::FitPicture(pw, ph, area, 1);
    KitPaintBitmap(dc, preview, &all, nullptr, &place, &item, SRCCOPY);
    brushthumbs::DrawSizeText(dc, CRect(item.left, item.bottom - 10, item.right, item.bottom), m_nSize);
}

// Takes the new position from wParam and knows the slider by its address in lParam. Only the size
// changes the picture, so a new spacing updates its text and renders nothing.
LRESULT CImageBrushDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != UM_SLIDER_CHANGED)
        return 0;
    const CCustomSlider* slider = WindowFromParam<CCustomSlider>(lParam);
    if (slider == &m_sldSpacing) {
        m_fSpacing = SpacingOf(int(wParam));
        m_editSpacing->setText(SpacingText(m_fSpacing));
    } else if (slider == &m_sldSize) {
        m_nSize = int(wParam);
        m_editSize->setText(FormatInt(m_nSize));
        RenderPreview();
    }
    return 0;
}

// Gives CreateImageBrush the path and not the picture held for the preview. The unfinished brush
// is released by its unique_ptr when that call fails.
std::unique_ptr<CBrushInfo> CImageBrushDlg::MakeBrush(int thumbSide) const
{
    auto brush = std::make_unique<CBrushInfo>();
    brush->m_strName = m_strName;
    brush->m_nSize = m_nSize;
    brush->m_fSpacing = m_fSpacing;
    brush->m_bSpacing = m_bSpacing;
    brush->m_nType = 1;
    if (!brush->CreateImageBrush(m_strImagePath, thumbSide, thumbSide))
        return nullptr;
    return brush;
}

// Text typed by hand replaces what OnBrowse put in the members. The edits are read before the base
// class closes the dialog, so the caller finds the members up to date; cancelling skips this copy.
void CImageBrushDlg::accept()
{
    m_strImagePath = m_editPath->text();
    m_strName = m_editName->text();
    QDialog::accept();
}
