/*
 * Lets the user enter and format text, then draws it into a text layer. DoModal loads the member
 * fields into the controls and runs the dialog; the slots keep fields, controls and the edit's
 * character format in step. Formatting goes into the edit as partial formats merged over the
 * selection or the caret, and a caret move brings the format back to the controls. On acceptance
 * the edit's document is laid out, a layer is created or resized, and text, name and RTF are
 * stored in it. m_pLayer decides between editing a layer and making a new one.
 */
#include "text/CTextInputDlg.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/layers/CTextLayer.h"
#include "panels/CColorPickerDlg.h"
#include "panels/CFontComboBox.h"
#include "platform/Cp932.h"
#include "platform/FontMap.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"
#include "platform/widgets/ModalDialog.h"
#include "text/CRichEditCtrl20.h"
#include "text/rtf/RtfFaces.h"
#include "text/TextLayerDrawing.h"
#include "text/TextLayout.h"

namespace {

const char kSizeMessage[] = "文字の大きさは 1～100 の間で指定して下さい。";

struct StyleBox {
    UINT id;
    const char* text;
};

// The id serves twice: as the object name Control() searches for and as the case OnStyle switches
// on.
const StyleBox kStyleBoxes[] = {
    {CTextInputDlg::IDC_BOLD, "太字(&B)"},
    {CTextInputDlg::IDC_ITALIC, "ｲﾀﾘｯｸ(&I)"},
    {CTextInputDlg::IDC_UNDERLINE, "下線(&U)"},
    {CTextInputDlg::IDC_STRIKEOUT, "取消し線(&K)"},
};

// The alignment value must equal the row's index, because OnInitDialog and OnAlign use the field's
// value to index the table.
struct AlignButton {
    UINT id;
    UINT icon;
    int alignment;
    Qt::Alignment qt;
};

// In the field's order: 0 left, 1 right, 2 centre.
const AlignButton kAlignButtons[] = {
    {CTextInputDlg::IDC_ALIGN_LEFT, 297, 0, Qt::AlignLeft},
    {CTextInputDlg::IDC_ALIGN_RIGHT, 298, 1, Qt::AlignRight},
    {CTextInputDlg::IDC_ALIGN_CENTER, 299, 2, Qt::AlignHCenter},
};

constexpr int kIconSide = 25;
const QColor kIconKey(191, 191, 191);

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Pixels of exactly the key colour become transparent, so the button's own background shows
// through the icon.
QIcon AlignIcon(UINT id)
{
    QImage image(QStringLiteral(":/bitmaps/%1.png").arg(id));
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(kIconKey.rgb(), Qt::MaskInColor)));
    return QIcon(pixmap);
}

// The colour swatch: a button filled with the text colour.
class ColorSwatch : public QAbstractButton {
public:
    // The swatch takes a function rather than a colour, so it reads the current value at each
    // paint and a plain update() is enough after a change.
    ColorSwatch(std::function<QColor()> color, QWidget* parent) : QAbstractButton(parent), m_color(std::move(color))
    {
        setFixedSize(40, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color());
        painter.setPen(Qt::black);
        // drawRect draws its right and bottom lines one pixel beyond the rectangle's size. For the
        // 40 by 20 button a 39 by 19 rectangle keeps the whole frame visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    std::function<QColor()> m_color;
};

} // namespace

CTextInputDlg::CTextInputDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ﾃｷｽﾄ入力"));
    BuildControls();
}

CTextInputDlg::~CTextInputDlg() = default;

// The result is null when no child bears the number as its name. Callers cast and use it
// unchecked, so each id they ask for must be named in BuildControls with the matching widget type.
QWidget* CTextInputDlg::Control(UINT id) const
{
    return findChild<QWidget*>(QString::number(id));
}

void CTextInputDlg::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* fontGroup = new QGroupBox(QStringLiteral("ﾌｫﾝﾄ(&F)"), this);
    auto* fontLayout = new QGridLayout(fontGroup);
    m_fonts = new CFontComboBox(fontGroup);
    m_fonts->setObjectName(QString::number(IDC_FONT));
    m_fonts->setMinimumWidth(240);
    connect(m_fonts, &QComboBox::activated, this, &CTextInputDlg::OnFontChange);
    fontLayout->addWidget(m_fonts, 0, 0, 1, 4);
    int column = 0;
    for (const StyleBox& s : kStyleBoxes) {
        auto* box = new QCheckBox(QString::fromUtf8(s.text), fontGroup);
        box->setObjectName(QString::number(s.id));
        // clicked comes from the user or click(), not from setChecked(). That lets OnSelChange and
        // OnInitDialog set the boxes without triggering OnStyle and reformatting the text.
        connect(box, &QCheckBox::clicked, this, [this, id = s.id](bool on) { OnStyle(id, on); });
        fontLayout->addWidget(box, 1, column++);
    }
    auto* sizeLabel = new QLabel(QStringLiteral("ｻｲｽﾞ(&S):"), fontGroup);
    m_size = new QLineEdit(fontGroup);
    m_size->setObjectName(QString::number(IDC_SIZE));
    m_size->setMaximumWidth(50);
    sizeLabel->setBuddy(m_size);
    // The filter is needed to see Enter and the loss of focus in the size edit; see eventFilter.
    m_size->installEventFilter(this);
    // textEdited stays silent for setText(), so RestoreSize can put a number back without calling
    // OnSizeChange again.
    connect(m_size, &QLineEdit::textEdited, this, &CTextInputDlg::OnSizeChange);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel);
    sizeRow->addWidget(m_size);
    sizeRow->addWidget(new QLabel(QStringLiteral("ﾋﾟｸｾﾙ"), fontGroup));
    auto* colorLabel = new QLabel(QStringLiteral("色(&C):"), fontGroup);
    m_swatch = new ColorSwatch([this] { return ToQColor(Mapped(m_crColor)); }, fontGroup);
    m_swatch->setObjectName(QString::number(IDC_COLOR));
    colorLabel->setBuddy(m_swatch);
    connect(m_swatch, &QAbstractButton::clicked, this, &CTextInputDlg::OnColor);
    sizeRow->addSpacing(16);
    sizeRow->addWidget(colorLabel);
    sizeRow->addWidget(m_swatch);
    sizeRow->addStretch();
    fontLayout->addLayout(sizeRow, 2, 0, 1, 4);
    auto* antiAlias = new QCheckBox(QStringLiteral("ｱﾝﾁｴｲﾘｱｽ(&A)"), fontGroup);
    antiAlias->setObjectName(QString::number(IDC_ANTIALIAS));
    connect(antiAlias, &QCheckBox::clicked, this, [this](bool on) { m_bAntiAlias = on; });
    fontLayout->addWidget(antiAlias, 3, 0, 1, 2);
    layout->addWidget(fontGroup);

    auto* alignGroup = new QGroupBox(QStringLiteral("ｱﾚﾝｼﾞ"), this);
    auto* alignLayout = new QHBoxLayout(alignGroup);
    // A button group is exclusive by default: checking one alignment unchecks the others.
    auto* alignButtons = new QButtonGroup(this);
    for (const AlignButton& a : kAlignButtons) {
        auto* button = new QToolButton(alignGroup);
        button->setObjectName(QString::number(a.id));
        button->setIcon(AlignIcon(a.icon));
        button->setIconSize(QSize(kIconSide, kIconSide));
        button->setCheckable(true);
        alignButtons->addButton(button);
        connect(button, &QToolButton::clicked, this, [this, alignment = a.alignment] { OnAlign(alignment); });
        alignLayout->addWidget(button);
    }
    alignLayout->addStretch();
    layout->addWidget(alignGroup);

    m_edit = new CRichEditCtrl20(this);
    m_edit->setObjectName(QString::number(IDC_EDIT));
    m_edit->setFixedSize(400, 160);
    // This signal also fires when code changes the format, so OnSelChange must not change the text
    // in turn.
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, &CTextInputDlg::OnSelChange);
    layout->addWidget(m_edit);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    // accept() is virtual, so the button reaches the override below, which builds the layer before
    // the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int CTextInputDlg::DoModal()
{
    OnInitDialog();
    // The leading colons select the free function; the bare name would find this member, which
    // takes no argument.
    return ::DoModal(this);
}

void CTextInputDlg::OnInitDialog()
{
    // The list must be filled before ApplyInitialFormat looks for a face in it.
    m_fonts->FillFonts(false);
    // A value outside the table, such as 3 or -1, falls back to 0, left, before it is used as an
    // index.
    const int alignment = m_nAlignment >= 0 && m_nAlignment <= 2 ? m_nAlignment : 0;
    // click() runs OnAlign as well, so button, field and paragraph alignment are set in one step.
    static_cast<QAbstractButton*>(Control(kAlignButtons[alignment].id))->click();
    m_size->setText(FormatInt(m_nSize));
    static_cast<QCheckBox*>(Control(IDC_ANTIALIAS))->setChecked(m_bAntiAlias);
    const std::pair<UINT, BOOL> checks[] = {
        {IDC_BOLD, m_bBold}, {IDC_ITALIC, m_bItalic}, {IDC_UNDERLINE, m_bUnderline}, {IDC_STRIKEOUT, m_bStrikeOut}};
    for (const auto& [id, on] : checks)
        static_cast<QCheckBox*>(Control(id))->setChecked(on);
    ApplyInitialFormat();
    m_edit->setFocus();
}

// Chooses the starting face, builds a complete character format from the fields and gives it to
// the edit. When a layer is being edited, its stored text is loaded after that.
void CTextInputDlg::ApplyInitialFormat()
{
    // The face asked for, else the face that stands in for it here, else
    // the first of the list.
    // The Japanese entry of a face listed under several scripts.
    m_fonts->SelectFace(m_strFaceName, rtf::kShiftJisCharSet);
    if (m_fonts->currentIndex() < 0)
        m_fonts->SelectFace(MapFontFamily(m_strFaceName, rtf::kShiftJisCharSet), rtf::kShiftJisCharSet);
    if (m_fonts->currentIndex() < 0 && m_fonts->count() > 0)
        m_fonts->setCurrentIndex(0);
    QTextCharFormat format;
    // Typing starts in the face the list shows, so that the text is
    // drawn in the face the user saw chosen.
    if (m_fonts->currentIndex() >= 0) {
        const FontRecord record = m_fonts->itemData(m_fonts->currentIndex()).value<FontRecord>();
        rtf::SetFace(format, record.face, record.charSet);
        m_edit->SetFallbackFace(record.face);
    }
    format.setFontWeight(m_bBold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(m_bItalic);
    format.setFontUnderline(m_bUnderline);
    format.setFontStrikeOut(m_bStrikeOut);
    format.setFontPointSize(m_nSize);
    format.setForeground(ToQColor(Mapped(m_crColor)));
    // The empty paragraph carries the format too: a click into the edit
    // takes the format at the caret's new place.
    QTextCursor(m_edit->document()).setBlockCharFormat(format);
    m_edit->setCurrentCharFormat(format);
    // The layer's own anti-alias flag replaces the caller's, which OnInitDialog has already shown
    // in the check box, so the box is set a second time.
    if (m_pLayer) {
        m_edit->StreamInRtf(m_pLayer->GetRTF());
        m_bAntiAlias = m_pLayer->IsAntiAliased();
        static_cast<QCheckBox*>(Control(IDC_ANTIALIAS))->setChecked(m_bAntiAlias);
    }
}

// m_crColor keeps the colour as chosen, and the mapping is applied wherever it is shown or put
// into the text. Without a document the colour stays as it is.
COLORREF CTextInputDlg::Mapped(COLORREF colour) const
{
    return m_pDoc ? m_pDoc->MapColorToMode(colour) : colour;
}

// The format carries just the one property that changed, so the merge leaves the rest alone:
// making a selection of mixed sizes bold keeps every size. Without a selection the merge affects
// the text typed next.
void CTextInputDlg::OnStyle(UINT id, bool on)
{
    QTextCharFormat format;
    switch (id) {
    case IDC_BOLD: format.setFontWeight(on ? QFont::Bold : QFont::Normal); m_bBold = on; break;
    case IDC_ITALIC: format.setFontItalic(on); m_bItalic = on; break;
    case IDC_UNDERLINE: format.setFontUnderline(on); m_bUnderline = on; break;
    default: format.setFontStrikeOut(on); m_bStrikeOut = on; break;
    }
    m_edit->mergeCurrentCharFormat(format);
    m_edit->setFocus();
}

void CTextInputDlg::OnFontChange()
{
    // OnSelChange sets the index to -1 for text without a face, and then there is no record to
    // read.
    if (m_fonts->currentIndex() < 0)
        return;
    const FontRecord record = m_fonts->itemData(m_fonts->currentIndex()).value<FontRecord>();
    QTextCharFormat format;
    rtf::SetFace(format, record.face, record.charSet);
    m_edit->mergeCurrentCharFormat(format);
    m_edit->setFocus();
}

// The argument indexes kAlignButtons unchecked, so it must be 0, 1 or 2.
void CTextInputDlg::OnAlign(int alignment)
{
    m_nAlignment = alignment;
    m_edit->setAlignment(kAlignButtons[alignment].qt);
    static_cast<QAbstractButton*>(Control(kAlignButtons[alignment].id))->setChecked(true);
    m_edit->setFocus();
}

void CTextInputDlg::OnColor()
{
    CColorPickerDlg picker(m_crColor, this);
    if (picker.DoModal() == IDOK) {
        m_crColor = picker.GetColor();
        m_swatch->update();
        // One colour for the whole text, whatever was selected.
        QTextCursor cursor = m_edit->textCursor();
        // textCursor() returns a copy, so selecting the whole document here does not show in the
        // edit.
        cursor.select(QTextCursor::Document);
        QTextCharFormat format;
        format.setForeground(ToQColor(Mapped(m_crColor)));
        cursor.mergeCharFormat(format);
        // Moving to the end drops the selection before the cursor is handed back to the edit.
        cursor.movePosition(QTextCursor::End);
        m_edit->setTextCursor(cursor);
        // With no selection left, this sets the colour for further typing, which also covers an
        // edit that is still empty.
        m_edit->mergeCurrentCharFormat(format);
    }
    m_edit->setFocus();
}

void CTextInputDlg::RestoreSize()
{
    // The last accepted size goes back before the box opens. The box can take the focus from the
    // size edit, and the OnSizeKillFocus that follows then reads this number and not the refused
    // input.
    m_size->setText(FormatInt(m_nSize));
    AfxMessageBox(QString::fromUtf8(kSizeMessage));
}

// Records the size without touching the text; the format follows when the edit loses the focus.
// Typing "12" sets m_nSize to 1 and then to 12, but the text is resized once. An emptied edit
// leaves the last accepted size in the field.
void CTextInputDlg::OnSizeChange(const QString& text)
{
    // Typing "0" or "00" may be the start of a size: only leaving the
    // edit judges it.
    if (text.isEmpty() || text == QStringLiteral("0") || text == QStringLiteral("00"))
        return;
    const int size = StrToInt(text);
    if (size >= kMinSize && size <= kMaxSize)
        m_nSize = size;
    else
        RestoreSize();
}

void CTextInputDlg::OnSizeKillFocus()
{
    if (m_bCheckingSize)
        return;
    // RestoreSize shows a message box and the focus is moved afterwards; both can raise another
    // FocusOut, which the flag keeps from being checked a second time.
    m_bCheckingSize = true;
    const int size = StrToInt(m_size->text());
    if (size >= kMinSize && size <= kMaxSize) {
        m_nSize = size;
        QTextCharFormat format;
        format.setFontPointSize(size);
        m_edit->mergeCurrentCharFormat(format);
    } else {
        RestoreSize();
        m_size->setFocus();
    }
    m_bCheckingSize = false;
}

// Shows the format at the caret in the controls. The style fields stay as they are, since they
// follow the user's clicks in OnStyle.
void CTextInputDlg::OnSelChange()
{
    const QTextCharFormat format = m_edit->currentCharFormat();
    const QString face = rtf::FaceOf(format, QString());
    // An empty name means the text carries no face of its own, so the list shows no entry.
    if (face.isEmpty())
        m_fonts->setCurrentIndex(-1);
    else
        m_fonts->SelectFace(face, rtf::CharSetOf(format, face));
    // Weights above Bold, such as Black, tick the box too, while DemiBold does not.
    const std::pair<UINT, bool> checks[] = {{IDC_BOLD, format.fontWeight() >= QFont::Bold},
                                            {IDC_ITALIC, format.fontItalic()},
                                            {IDC_UNDERLINE, format.fontUnderline()},
                                            {IDC_STRIKEOUT, format.fontStrikeOut()}};
    for (const auto& [id, on] : checks)
        static_cast<QCheckBox*>(Control(id))->setChecked(on);
}

bool CTextInputDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_size && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the size edit moves on to the text; it never closes the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Moving the focus raises FocusOut on the size edit, so Enter also checks the size and
            // applies it through OnSizeKillFocus.
            m_edit->setFocus();
            return true;
        }
    }
    // The event is passed on afterwards, because the line edit has its own work to do when it
    // loses the focus.
    if (watched == m_size && event->type() == QEvent::FocusOut)
        OnSizeKillFocus();
    return QDialog::eventFilter(watched, event);
}

// The name is the first line of the text, cut to kNameBytes bytes of code page 932 without
// splitting a character. "A文字" takes 1 + 2 + 2 bytes, so a limit of 4 would give "A文". Text that
// begins with a line break gives an empty name.
QString CTextInputDlg::LayerNameOf(const QString& text)
{
    QString name;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is two units but one character and has to be converted as a whole; a
        // high surrogate at the very end is taken alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (character == u"\n" || character == u"\r" || character == u"\u2028")
            break;
        bytes += int(ToCp932(character).size());
        if (bytes > kNameBytes)
            break;
        name += character;
        // The loop's own increment covers one unit, so a pair needs one more step.
        i += length - 1;
    }
    return name;
}

// Makes m_pLayer fit the text, either by resizing the existing layer or by rendering a new one.
// False means there is nothing to paint into.
bool CTextInputDlg::MakeLayer(const TextLayout& text)
{
    if (m_pLayer)
        return textdraw::ResizeToText(*m_pLayer, text);
    auto layer = std::make_unique<CTextLayer>();
    if (!textdraw::RenderText(*layer, text))
        return false;
    // The new layer reaches m_pLayer only after it has rendered; on failure the unique_ptr frees
    // it and m_pLayer stays null.
    m_pLayer = layer.release();
    return true;
}

void CTextInputDlg::accept()
{
    m_strText = m_edit->toPlainText();
    // Accepting without text counts as cancelling, so an existing layer stays untouched and no
    // empty one is made.
    if (m_strText.isEmpty()) {
        reject();
        return;
    }
    const QString rtf = m_edit->StreamOutRtf();
    const TextLayout text(*m_edit->document(), m_edit->WrapWidth());
    // A layer being edited is the document's: the render must not read it
    // while it changes.
    std::optional<DocumentEdit> gate;
    // This must be tested before MakeLayer, which sets m_pLayer for a new layer too. The gate is
    // held until the function returns, so it covers resizing, painting, name and RTF.
    if (m_pLayer && m_pDoc)
        gate.emplace(*m_pDoc);
    if (!MakeLayer(text)) {
        reject();
        return;
    }
    // Painting relies on the size MakeLayer has just given the layer, and both use the same
    // layout.
    if (m_bAntiAlias)
        textdraw::PaintTextAntiAliased(*m_pLayer, text);
    else
        textdraw::PaintText(*m_pLayer, text);
    m_pLayer->SetName(LayerNameOf(m_strText));
    // ApplyInitialFormat reads this RTF back when the layer is edited again.
    m_pLayer->SetRTF(rtf);
    // The base call comes last, so the layer is complete before the dialog reports that it was
    // accepted.
    QDialog::accept();
}
