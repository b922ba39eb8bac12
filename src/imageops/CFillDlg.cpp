/*
 * Asks what to fill with, in which blend mode and how opaquely. The dialog owns the loaded
 * pattern, and GetPattern is the one test for its presence, used by the small preview, the OK
 * button and accept. OnSourceChanged is the shared update step: it rereads the source list and
 * adjusts the buttons and the preview after a new choice, after a pattern load and once more on
 * OK. The profile is written only in accept, so Cancel leaves the remembered values alone.
 */
#include "imageops/CFillDlg.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/CPreviewFileDialog.h"
#include "app/OpenFileFilter.h"
#include "kit/KitBitmapOps.h"
#include "kit/KitFile.h"
#include "model/blend/BlendModes.h"
#include "model/dialogs/DialogItems.h"
#include "model/drawing/PreviewHelpers.h"
#include "panels/CBlendModeButton.h"
#include "panels/COwnerDrawWnd.h"
#include "panels/PanelMenu.h"
#include "platform/CDC.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

namespace imageops {

namespace {

const QString kSection = QStringLiteral("Dialog Section");
const QString kModeKey = QStringLiteral("FillDlg Blending Mode");
const QString kSourceKey = QStringLiteral("FillDlg Blending Color");
const QString kOpacityKey = QStringLiteral("FillDlg Opacity");
const QString kPathKey = QStringLiteral("FillDlg TileDlg Open Path");

// The pattern picture's file types, "All Formats" first.
QStringList PatternFilters()
{
    const OpenFilterEntry all{"All Formats   (*.*)  ",
                              "*.BMP;*.AI;*.EPS;*.JPG;*.GIF;*.PCD;*.PCX;*.PNG;*.PSD;*.TGA;*.TIF;*.WMF"};
    // The single entry is wrapped in a span of one so that it goes through the same conversion as
    // the shared picture filters.
    return FileDialogFilters(std::span(&all, 1)) + FileDialogFilters(kPictureFilterEntries);
}

} // namespace

CFillDlg::CFillDlg(QWidget* parent)
    : QDialog(parent),
      m_source(CreateComboBox(IDC_SOURCE, {"Foreground Color", "Background Color", "Black", "White", "Pattern"})),
      m_patternButton(new QPushButton(QString::fromUtf8("ﾊﾟﾀｰﾝ..."))), m_mode(new CBlendModeButton),
      m_opacity(new QSpinBox)
{
    InitBitmapHandle(&m_bmPattern);
    setWindowTitle(QString::fromUtf8("塗り潰し"));
    SetDlgCtrlID(m_patternButton, IDC_PATTERN);
    SetDlgCtrlID(m_opacity, IDC_OPACITY);
    m_patternButton->setAutoDefault(false);
    m_mode->Create(this, CRect(0, 0, 120, 18), IDC_MODE);
    m_mode->setFixedSize(120, 18);
    m_opacity->setRange(0, 100);
    // Runs at each paint and reads the list and the pattern afresh, so update() is enough to show
    // a change. For the sources other than the pattern the square stays plain grey.
    m_preview = new COwnerDrawWnd(this, [this](CDC* dc, const CRect& item) {
        dc->FillSolidRect(&item, RGB(128, 128, 128));
        DRAWITEMSTRUCT draw;
        draw.hDC = dc;
        draw.rcItem = item;
        if (m_source->currentIndex() == kPattern)
            DrawKitBitmapItem(&draw, GetPattern(), RGB(128, 128, 128));
    });
    SetDlgCtrlID(m_preview, IDC_PREVIEW);
    m_preview->setFixedSize(96, 96);

    auto* source = new QHBoxLayout;
    source->addWidget(m_source, 1);
    source->addWidget(m_patternButton);
    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8("色"), source);
    form->addRow(QString::fromUtf8("ﾓｰﾄﾞ"), m_mode);
    form->addRow(QString::fromUtf8("不透明度(%)"), m_opacity);
    auto* contents = new QHBoxLayout;
    contents->addLayout(form, 1);
    contents->addWidget(m_preview);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(contents);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Stored values outside their ranges come back as the defaults.
    const int mode = GetProfileInt(kSection, kModeKey, BLEND_NORMAL);
    SetBlendMode(IsNamedBlendMode(mode) ? mode : BLEND_NORMAL);
    const int stored = GetProfileInt(kSection, kSourceKey, kForeground);
    m_nSource = stored >= kForeground && stored <= kPattern ? stored : kForeground;
    // Opacity is clamped to the nearest limit instead of falling back to a default: a stored 250
    // gives 100 and a stored -5 gives 0.
    m_nOpacity = std::clamp(GetProfileInt(kSection, kOpacityKey, 100), 0, 100);
    LoadPattern(GetProfileString(kSection, kPathKey));
    m_source->setCurrentIndex(m_nSource);
    m_opacity->setValue(m_nOpacity);
    connect(m_source, &QComboBox::currentIndexChanged, this, &CFillDlg::OnSourceChanged);
    connect(m_patternButton, &QPushButton::clicked, this, &CFillDlg::ChoosePattern);
    OnSourceChanged();
}

CFillDlg::~CFillDlg()
{
    KitFreeBitmap(&m_bmPattern);
}

const KitBitmapHandle* CFillDlg::GetPattern() const
{
    // The pixels themselves tell whether a pattern is loaded, so there is no separate flag to keep
    // in step.
    return m_bmPattern.Bits() ? &m_bmPattern : nullptr;
}

void CFillDlg::SetBlendMode(int mode)
{
    // The check also guards the array access below, where the name's index is the distance from
    // BLEND_NORMAL: BLEND_NORMAL + 3 takes entry 3. An unknown mode leaves the present one in
    // place.
    if (!IsNamedBlendMode(mode))
        return;
    m_nBlendMode = mode;
    m_mode->SetMode(g_BlendModeNames[std::size_t(mode - BLEND_NORMAL)]);
}

void CFillDlg::LoadPattern(const QString& path)
{
    // The old pattern goes first, so a failed load does not bring it back. An empty path simply
    // clears the pattern. The path is recorded before loading and is kept even if the file can't
    // be read.
    KitFreeBitmap(&m_bmPattern);
    m_strPatternPath = path;
    if (!path.isEmpty() && KitLoadFile(path, &m_bmPattern, 24) != KIT_SUCCESS)
        KitFreeBitmap(&m_bmPattern);
    if (m_bmPattern.Bits() && m_bmPattern.ViewPerspective != 0)
        KitFixViewPerspective(&m_bmPattern);
    // Loading changes whether a pattern source can fill, so the OK button and the preview have to
    // be brought up to date.
    OnSourceChanged();
}

void CFillDlg::ChoosePattern()
{
    CPreviewFileDialog dialog(TRUE, QStringLiteral("BMP"), QString(), PatternFilters(), this);
    // Cancelling, or closing without a selected file, keeps the pattern loaded before.
    if (dialog.DoModal() != IDOK || dialog.selectedFiles().isEmpty())
        return;
    LoadPattern(dialog.selectedFiles().first());
}

void CFillDlg::ShowBlendModeMenu()
{
    // Menu commands run in step with the modes: BLEND_NORMAL + 3 is command 32835 + 3 = 32838, and
    // the sum below turns it back. A returned value below the first command changes nothing.
    const UINT ticked = UINT(m_nBlendMode - BLEND_NORMAL) + kFirstModeCommand;
    const UINT chosen = TrackPanelMenu(kModeMenu, QStringLiteral("Layer Mode"), PanelMenuPointBelow(*m_mode),
                                       [ticked](UINT id) { return PanelMenuItemState{true, id == ticked}; }, this);
    if (chosen >= kFirstModeCommand)
        SetBlendMode(int(chosen - kFirstModeCommand) + BLEND_NORMAL);
}

void CFillDlg::OnSourceChanged()
{
    // A combo box without a selection reports -1, which is taken as 0, the foreground colour.
    m_nSource = std::max(m_source->currentIndex(), 0);
    m_patternButton->setEnabled(m_nSource == kPattern);
    if (m_ok)
        m_ok->setEnabled(m_nSource != kPattern || GetPattern());
    m_preview->update();
}

LRESULT CFillDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // The mode button reports a click as WM_COMMAND with its id in the low word. The menu is run
    // before returning; 1 marks the message as handled.
    if (msg == WM_COMMAND && LOWORD(wParam) == IDC_MODE) {
        ShowBlendModeMenu();
        return 1;
    }
    return 0;
}

void CFillDlg::accept()
{
    OnSourceChanged();
    // Tested again because accept can be called without the OK button, whose disabled state would
    // otherwise prevent this. The dialog then stays open and nothing is written.
    if (m_nSource == kPattern && !GetPattern())
        return;
    // The spin box is read only here, so GetOpacity gives the earlier value until OK, while the
    // blend mode is updated as soon as it is picked.
    m_nOpacity = m_opacity->value();
    WriteProfileInt(kSection, kModeKey, m_nBlendMode);
    WriteProfileInt(kSection, kSourceKey, m_nSource);
    WriteProfileInt(kSection, kOpacityKey, m_nOpacity);
    WriteProfileString(kSection, kPathKey, m_strPatternPath);
    QDialog::accept();
}

} // namespace imageops
