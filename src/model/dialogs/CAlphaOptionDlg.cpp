/*
 * Runs the depth and alpha choice that concrete option dialogs build on, then converts and writes
 * the picture. The constructor only makes the controls; the derived class has to call LayOut,
 * which places them and loads the fields into them. OnDepth keeps the alpha box in step with the
 * clicked depth. OnOK reads the controls back, converts the bitmap for its colour mode, adds alpha
 * where chosen and hands the outcome to WriteAndEnd.
 */
#include "model/dialogs/CAlphaOptionDlg.h"

#include "model/dialogs/DialogItems.h"
#include "model/dialogs/SaveConversions.h"
#include "model/formats/ColorModes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

bool CarriesAlpha(int depth) { return depth == CAlphaOptionDlg::DEPTH_16 || depth == CAlphaOptionDlg::DEPTH_32; }

} // namespace

// coverage and palette are kept as bare pointers and read in OnOK, so both must stay alive until
// then.
CAlphaOptionDlg::CAlphaOptionDlg(const QString& path, KitBitmapHandle* bitmap, const KitBitmapHandle* coverage,
                                 BOOL channelInUse, int colorMode, const RGBQUAD* palette, int templateId,
                                 const char* caption, const AlphaDlgControls& controls, QWidget* parent)
    : CSaveOptionDlg(path, bitmap, templateId, caption, parent), m_nDepth(channelInUse ? DEPTH_32 : DEPTH_24),
      m_nBits(colorMode == 0 ? 24 : 8), m_pCoverage(coverage), m_nColorMode(colorMode), m_pPalette(palette),
      m_depth(new QButtonGroup(this)), m_saveAlpha(new QCheckBox(QStringLiteral("&Save Alpha"))),
      m_group(new QGroupBox(QString::fromUtf8("品質")))
{
    SetDlgCtrlID(m_saveAlpha, controls.saveAlphaId);
    auto* column = new QVBoxLayout(m_group);
    for (size_t i = 0; i < controls.depthIds.size(); ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(controls.depthTexts[i]));
        SetDlgCtrlID(radio, controls.depthIds[i]);
        // The loop index becomes the button id, so ids are DEPTH_ values and depthIds must run 8,
        // 16, 24, 32.
        m_depth->addButton(radio, int(i));
        column->addWidget(radio);
    }
    column->addWidget(m_saveAlpha);
    connect(m_depth, &QButtonGroup::idClicked, this, &CAlphaOptionDlg::OnDepth);
}

void CAlphaOptionDlg::LayOut(QWidget* leading)
{
    auto* contents = new QVBoxLayout;
    if (leading)
        contents->addWidget(leading);
    contents->addWidget(m_group);
    SetContents(contents);
    OnInitDialog();
}

void CAlphaOptionDlg::OnInitDialog()
{
    // Every control starts enabled; a true-colour picture cannot go down to
    // 8 bits here and is offered with its alpha.
    if (m_nBits == 24) {
        m_depth->button(DEPTH_8)->setEnabled(false);
        // Replaces the constructor's choice, so channelInUse matters only for colour modes other
        // than 0.
        m_nDepth = DEPTH_32;
    }
    m_depth->button(m_nDepth)->setChecked(true);
    // Set here because idClicked reports clicks only, not setChecked.
    m_saveAlpha->setChecked(CarriesAlpha(m_nDepth));
}

void CAlphaOptionDlg::OnDepth(int index)
{
    m_saveAlpha->setEnabled(CarriesAlpha(index));
    m_saveAlpha->setChecked(CarriesAlpha(index));
}

void CAlphaOptionDlg::OnOK()
{
    // checkedId is -1 when no radio is checked; the earlier depth then stands.
    m_nDepth = m_depth->checkedId() < 0 ? m_nDepth : m_depth->checkedId();
    m_bSaveAlpha = m_saveAlpha->isChecked() ? TRUE : FALSE;
    int result = savedlg::ConvertForMode(m_pBitmap, m_nColorMode, 8, 256, m_pPalette);
    // Grey and RGB keep their own depth; the indexed modes are written as 256 colours.
    int bits = IsIndexedColorMode(m_nColorMode) ? 8 : 0;
    // The depth is tested again because the box starts enabled even at 24 bits, where a tick must
    // not add alpha.
    if (result == 1 && m_bSaveAlpha && CarriesAlpha(m_nDepth)) {
        result = savedlg::AddInvertedAlpha(m_pBitmap, m_pCoverage);
        bits = m_nDepth == DEPTH_16 ? 16 : 32;
    }
    WriteAndEnd(result, FormatCode(), bits, 0, nullptr);
}
