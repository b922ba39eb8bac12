/*
 * Asks for a new canvas size and previews in the anchor picker how the image will lie on it.
 * Typing and OK both go through ReadSizes, which stores a width and height only when both are in
 * range, so m_nNewWidth and m_nNewHeight start as the current size and then keep the last valid
 * pair. Cancelling does not reset them, so a caller has to check the dialog's result before using
 * them.
 */
#include "imageops/CCanvasSizeDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "imageops/CAnchorButton.h"
#include "imageops/DialogFields.h"
#include "model/dialogs/DialogItems.h"

namespace {

QLabel* PixelsLabel(int id, int value)
{
    auto* label = new QLabel(QStringLiteral("%1 pixels").arg(value));
    SetDlgCtrlID(label, id);
    return label;
}

} // namespace

// The anchor and the edit boxes are created without a parent; the group box takes them over when
// its layout receives them, and deletes them with itself.
CCanvasSizeDlg::CCanvasSizeDlg(const KitBitmapHandle* image, int width, int height, QWidget* parent)
    : QDialog(parent), m_anchor(new CAnchorButton), m_width(new QLineEdit(QString::number(width))),
      m_height(new QLineEdit(QString::number(height)))
{
    setWindowTitle(QString::fromUtf8("ｷｬﾝﾊﾞｽ ｻｲｽﾞ変更"));
    m_nNewWidth = width;
    m_nNewHeight = height;
    SetDlgCtrlID(m_width, IDC_NEW_WIDTH);
    SetDlgCtrlID(m_height, IDC_NEW_HEIGHT);
    auto* layout = new QVBoxLayout(this);
    auto* current = new QGroupBox(QString::fromUtf8("現在のｻｲｽﾞ"));
    auto* currentRows = new QFormLayout(current);
    currentRows->addRow(QString::fromUtf8("幅:"), PixelsLabel(IDC_CURRENT_WIDTH, width));
    currentRows->addRow(QString::fromUtf8("高さ:"), PixelsLabel(IDC_CURRENT_HEIGHT, height));
    layout->addWidget(current);
    auto* fresh = new QGroupBox(QString::fromUtf8("新規ｻｲｽﾞ"));
    auto* freshRows = new QFormLayout(fresh);
    freshRows->addRow(QString::fromUtf8("幅(&W):"), m_width);
    freshRows->addRow(QString::fromUtf8("高さ(&H):"), m_height);
    freshRows->addRow(new QLabel(QString::fromUtf8("基準位置")));
    freshRows->addRow(m_anchor);
    layout->addWidget(fresh);
    imageops::AddOkCancel(this, layout);
    // The image goes in first, because SetNewSize computes the preview from both sizes.
    m_anchor->SetImage(image);
    m_anchor->SetNewSize(width, height);
    // The preview follows every keystroke; a value out of range waits for OK.
    for (QLineEdit* edit : {m_width, m_height})
        connect(edit, &QLineEdit::textEdited, this, [this] {
            // While a box is empty or out of range this is false without a message, and the
            // preview stays at the last valid pair.
            if (ReadSizes(false))
                m_anchor->SetNewSize(m_nNewWidth, m_nNewHeight);
        });
}

int CCanvasSizeDlg::GetAnchor() const
{
    return m_anchor->GetAnchor();
}

bool CCanvasSizeDlg::ReadSizes(bool complain)
{
    const std::optional<int> width = imageops::ReadRangedInt(m_width, kMinSize, kMaxSize, complain);
    // The height is read only after a valid width, so two bad values, such as 0 and 40000, bring
    // up one message rather than two.
    const std::optional<int> height = width ? imageops::ReadRangedInt(m_height, kMinSize, kMaxSize, complain)
                                            : std::nullopt;
    if (!width || !height)
        return false;
    m_nNewWidth = *width;
    m_nNewHeight = *height;
    return true;
}

void CCanvasSizeDlg::accept()
{
    // Out-of-range input leaves the dialog open for correction.
    if (ReadSizes(true))
        QDialog::accept();
}
