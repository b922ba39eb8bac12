/*
 * Shows the mask channel of a view's document and switches that document in and out of channel
 * editing. OnDocumentChanged takes the view and fills the controls; the user's changes go through
 * OnUse and OnOpacity to the document and then to ShowChannelChange for the redraw. ApplyBarSize
 * turns channel mode on and SaveBarSize turns it off. The view is held in a QPointer, which
 * becomes null when the view is destroyed, so the handlers ask Doc first.
 */
#include "panels/CChannelBarDlg.h"

#include "model/document/DocumentEdit.h"
#include "model/document/CPhotoDoc.h"
#include "model/undo/CUndoManager.h"
#include "panels/PanelMenu.h"
#include "platform/CFont.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"

#include <QCheckBox>

namespace {

constexpr UINT kPageMenu = 234;
constexpr int kUndoLoadSelection = 38;

// Whether any pixel of the document's area of the channel is set.
bool ChannelHasPixels(const CPhotoDoc& doc)
{
    const KitBitmapHandle* mask = doc.GetMaskChannel().GetMask();
    if (!mask || !mask->Bits())
        return false;
    // The mask and the document may differ in size, so the scan covers what they share: a row of
    // 104 bytes for a document 101 pixels wide is read up to 101.
    const int width = std::min(doc.GetWidth(), mask->Width), height = std::min(doc.GetHeight(), mask->Height);
    for (int y = 0; y < height; ++y) {
        const BYTE* row = mask->Row(y);
        if (std::any_of(row, row + width, [](BYTE b) { return b != 0; }))
            return true;
    }
    return false;
}

} // namespace

CChannelBarDlg::CChannelBarDlg() : CBarPageDlg(kTemplateId)
{
    MapCommand(ID_LOAD_CHANNEL, [this] { OnLoadChannel(); });
}

void CChannelBarDlg::OnInitDialog()
{
    m_use = new QCheckBox(QStringLiteral("使用"), this);
    m_use->setObjectName(QString::number(IDC_USE));
    m_use->setGeometry(8, 2, 70, 18);
    QObject::connect(m_use, &QCheckBox::clicked, this, [this](bool on) { OnUse(on); });
    m_opacity.setParent(this);
    m_opacity.SetDlgCtrlID(IDC_OPACITY);
    m_opacity.setGeometry(135, 1, 60, 18);
    m_opacity.Init(this);
    m_opacity.show();
    m_thumbnail.Create(this);
    // Must be set before the two calls below: without it OnSize would not place the thumbnail and
    // OnDocumentChanged would return before touching the controls.
    m_bInitialised = true;
    OnSize(SIZE_RESTORED, width(), height());
    // Starts the page detached with its controls disabled. This also drops a view given earlier,
    // so a view has to be attached after this method.
    OnDocumentChanged(nullptr);
}

CPhotoDoc* CChannelBarDlg::Doc() const
{
    return m_view ? m_view->GetDocument() : nullptr;
}

void CChannelBarDlg::OnDocumentChanged(CPhotoView* view)
{
    // The view is kept even before the controls exist; filling them waits for the flag.
    m_view = view;
    if (!m_bInitialised)
        return;
    const CPhotoDoc* doc = Doc();
    m_thumbnail.SetDocument(doc);
    for (QWidget* control : std::initializer_list<QWidget*>{m_use, &m_opacity, &m_thumbnail})
        control->setEnabled(doc != nullptr);
    if (!doc)
        return;
    m_opacity.SetValue(doc->GetMaskChannel().GetOpacity());
    // setChecked does not emit clicked, so showing the document's state does not run OnUse and
    // mark the document as modified.
    m_use->setChecked(doc->GetMaskChannel().IsInUse());
}

LRESULT CChannelBarDlg::ApplyBarSize(WPARAM wParam, LPARAM lParam)
{
    if (CPhotoDoc* doc = Doc()) {
        {
            // The inner block ends this edit before the view and the layer list are refreshed.
            const DocumentEdit edit(*doc);
            doc->SetChannelMode(TRUE);
            // Strokes go to the channel now: a floating selection is put down first.
            if (doc->IsFloating())
                doc->DropRegionLayer(TRUE);
        }
        m_view->RefreshComposite();
        doc->RepaintLayerList();
        // The same view is attached again so that the controls show the channel as it is after the
        // switch.
        OnDocumentChanged(m_view);
    }
    return CBarPageDlg::ApplyBarSize(wParam, lParam);
}

LRESULT CChannelBarDlg::SaveBarSize(WPARAM wParam, LPARAM lParam)
{
    if (CPhotoDoc* doc = Doc()) {
        doc->SetChannelMode(FALSE);
        m_view->Invalidate(FALSE);
    }
    return CBarPageDlg::SaveBarSize(wParam, lParam);
}

// Does not test for a missing document; callers must have checked Doc before.
void CChannelBarDlg::ShowChannelChange()
{
    CPhotoDoc* doc = Doc();
    // The channel is saved with the document.
    doc->SetModifiedFlag(TRUE);
    doc->GetDisplayCache().Redraw(m_view->GetZoom(), nullptr);
    m_view->Invalidate(FALSE);
}

void CChannelBarDlg::OnUse(bool on)
{
    if (!Doc())
        return;
    Doc()->SetChannelUsed(on);
    ShowChannelChange();
    // Gives the keyboard focus back to the view after the click on the check box.
    m_view->setFocus();
}

void CChannelBarDlg::OnOpacity(int value)
{
    if (!Doc())
        return;
    Doc()->SetChannelOpacity(value);
    ShowChannelChange();
}

void CChannelBarDlg::OnLoadChannel()
{
    CPhotoDoc* doc = Doc();
    // An empty channel changes nothing, so the selection is asked about only
    // when there is something to replace it with.
    if (!doc || !ChannelHasPixels(*doc))
        return;
    // The old selection is cleared only after a yes; with any other answer both the selection and
    // the undo history stay as they are.
    if (doc->HasSelection()) {
        if (AfxMessageBox(QStringLiteral("選択領域が存在します。解除し新しく作成しますか？"), MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
            return;
        doc->ClearSelection();
    }
    if (DocumentEdit(*doc).Region().SetFromMask(doc->GetMaskChannel().GetMask(), 0, 0, 0))
        m_view->Invalidate(TRUE);
    m_view->GetUndoManager()->RecordAction(kUndoLoadSelection);
}

LRESULT CChannelBarDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case UM_PAGE_MENU: {
        const bool attached = Doc() != nullptr;
        // The casts to short keep the sign of the packed coordinates: a word of 0xFFF6 means -10,
        // not 65526. The items are enabled only while a document is attached.
        const UINT chosen = TrackPanelMenu(kPageMenu, QStringLiteral("ChannelMenu"),
                                           CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))),
                                           [attached](UINT) { return PanelMenuItemState{attached}; }, this);
        // 0 means that the menu was closed without a choice.
        if (chosen)
            OnCommand(chosen);
        return 1;
    }
    // The sender is not checked: a slider message reaching this page is taken as the opacity.
    case UM_SLIDER_CHANGED: OnOpacity(int(wParam)); return 1;
    default: return CBarPageDlg::OnUserMessage(msg, wParam, lParam);
    }
}

void CChannelBarDlg::OnSize(UINT type, int cx, int cy)
{
    CBarPageDlg::OnSize(type, cx, cy);
    // The thumbnail has a fixed place whatever the page's size, but it can be placed only once it
    // has been created.
    if (m_bInitialised)
        m_thumbnail.SetGeometryNow(5, 20, 189, 170);
}

void CChannelBarDlg::OnPaint()
{
    CPaintDC dc(this);
    dc.FillSolidRect(0, 0, width(), height(), GetSysColor(COLOR_BTNFACE));
    DrawSunkenFrame(&dc, 0, 0, width(), height());
    CFont font;
    // The size is in tenths of a point, so 90 is a 9 point font.
    font.CreatePointFont(90, QStringLiteral("ｱｼｸｲ"));
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CRect label(87, 4, 135, 20);
    dc.DrawText(QStringLiteral("不透明度"), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The font is a local object and must be out of the device context before it is destroyed.
    dc.SelectObject(old);
}
