/*
 * Runs the layer panel: it lists the layers of one view and turns buttons, menus, list messages
 * and the opacity slider into edits of that view's document. Messages arrive in OnUserMessage;
 * menu choices go through OnCommand to the handlers mapped in the constructor. Many handlers
 * finish in EndChange, which redraws the view, the list and the buttons. m_view is the shared
 * state: Doc and History read through it and give nullptr without a view. AddLayer and DeleteLayer
 * record no undo step; the handlers that call them do. OnInitDialog must run before the controls
 * are used, which m_bInitialised tracks.
 */
#include "panels/CLayerBarDlg.h"

#include "model/document/DocumentEdit.h"
#include "model/blend/BlendModes.h"
#include "model/document/CPhotoDoc.h"
#include "model/edits/DocumentMerge.h"
#include "model/layers/C3DTextLayer.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/CUndoRecord.h"
#include "model/undo/UndoActions.h"
#include "panels/CLayerOptionDlg.h"
#include "platform/CFont.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/SysColors.h"
#include "platform/widgets/CPaintDC.h"
#include "platform/widgets/ModalDialog.h"
#include "view/CPhotoView.h"
#include "view/Text3DEditHook.h"

#include <QScrollBar>

namespace {

// The three tables run in parallel, one entry for each button. GetButton finds a button by id -
// IDC_NEW, so the ids must be consecutive and in this order.
constexpr UINT kGlyphIds[4] = {CLayerBarDlg::IDC_NEW, CLayerBarDlg::IDC_DELETE, CLayerBarDlg::IDC_DUPLICATE,
                               CLayerBarDlg::IDC_MERGE};
constexpr UINT kGlyphBitmaps[4] = {337, 338, 339, 340};
const char* const kGlyphCaptions[4] = {"新規作成", "削除", "複写", "結合"};
constexpr int kUndoNew = 45, kUndoCopy = 46, kUndoDelete = 53, kUndoOrder = 54, kUndoRename = 59,
              kUndoLayerize = 60, kUndoOpacity = 63, kUndoBlendMode = 64;

// Any fill other than transparent makes a layer a background: its blend mode and opacity are
// locked, and OnLayerOptions can turn it into a normal layer.
bool IsBackground(const CLayer* layer)
{
    return layer->GetFillKind() != FILL_TRANSPARENT;
}

// The casts to short keep the sign: a low word of 0xFFF6 is -10 and not 65526. A point dragged
// above or to the left of the list needs this.
CPoint PointOf(LPARAM lParam)
{
    return CPoint(short(LOWORD(lParam)), short(HIWORD(lParam)));
}

} // namespace

CLayerBarDlg::CLayerBarDlg() : CBarPageDlg(kTemplateId)
{
    MapCommand(ID_LAYER_NEW, [this] { OnNewLayer(); });
    MapCommand(ID_LAYER_COPY, [this] { OnCopyLayer(); });
    MapCommand(ID_LAYER_DELETE, [this] { OnDeleteLayer(); });
    MapCommand(ID_MERGE_ALL, [this] { OnMergeAll(); });
    MapCommandRange(ID_MERGE_DOWN, ID_MERGE_VISIBLE, [this](UINT id) { OnMerge(id); });
    MapCommand(ID_FLATTEN, [this] { OnFlatten(); });
    MapCommandRange(ID_SHOW_CURRENT, ID_SHOW_INVERT, [this](UINT id) { OnVisibility(id); });
    MapCommandRange(ID_MODE_FIRST, ID_MODE_LAST, [this](UINT id) { OnBlendModeCommand(id); });
}

CLayerBarDlg::~CLayerBarDlg() = default;

// Creates the controls without final places, then calls OnSize to lay them out and UpdateLayers to
// fill them from the active view.
void CLayerBarDlg::OnInitDialog(ViewSource activeView)
{
    m_activeView = std::move(activeView);
    for (int i = 0; i < 4; ++i)
        m_buttons[i].Create(CRect(0, 0, 0, 0), this, kGlyphIds[i], kGlyphBitmaps[i],
                            QString::fromUtf8(kGlyphCaptions[i]));
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QString::number(IDC_SCROLL));
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(1);
    QObject::connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) { m_list.SetScrollOffset(value); });
    m_mode.Create(this, CRect(3, 2, 83, 20));
    m_opacity.setParent(this);
    m_opacity.SetDlgCtrlID(CPopupSliderButton::kEditId);
    m_opacity.setGeometry(135, 1, 60, 18);
    m_opacity.Init(this);
    m_opacity.show();
    m_list.Create(this);
    m_list.CreatePopup();
    // Must be set before the two calls below, since OnSize and UpdateLayers stop early while it is
    // false.
    m_bInitialised = true;
    OnSize(SIZE_RESTORED, width(), height());
    UpdateLayers(m_activeView ? m_activeView() : nullptr);
}

// Expects one of the four button ids; the index is not checked.
CGlyphButton& CLayerBarDlg::GetButton(UINT id)
{
    return m_buttons[id - IDC_NEW];
}

CPhotoDoc* CLayerBarDlg::Doc() const
{
    return m_view ? m_view->GetDocument() : nullptr;
}

CUndoManager* CLayerBarDlg::History() const
{
    return m_view ? m_view->GetUndoManager() : nullptr;
}

// The common end of a change: it flags the document if asked, redraws the view, brings the panel
// in step and tells the listener set from outside. It needs a view, so callers test for one first.
// They pass false when the change is not to be flagged here, as with a layer's visibility.
void CLayerBarDlg::EndChange(bool modified)
{
    CPhotoDoc* doc = Doc();
    if (modified)
        doc->SetModifiedFlag(TRUE);
    doc->UpdateDisplay(m_view, nullptr);
    m_view->Invalidate(FALSE);
    SetScrollRange();
    ShowLayerProperties(doc->GetCurrentLayer());
    m_list.Invalidate(FALSE);
    UpdateButtons();
    if (m_afterChange)
        m_afterChange(m_view);
}

// Switches when the active view differs from the one shown. The second test covers a view that has
// already gone: both pointers are then null and look equal while the list still holds a document.
void CLayerBarDlg::FollowActiveView()
{
    CPhotoView* active = m_activeView ? m_activeView() : nullptr;
    if (active != m_view.data() || (!active && m_list.GetDocument()))
        UpdateLayers(active);
    // Runs even when the view is the same, because crop mode, layer resizing or the colour mode
    // may have changed in the meantime.
    UpdateButtons();
}

// Brings the panel alone up to date. Unlike EndChange it neither redraws the view nor calls the
// listener.
void CLayerBarDlg::RepaintLayerList()
{
    if (!m_bInitialised || !m_view)
        return;
    SetScrollRange();
    ShowLayerProperties(Doc()->GetCurrentLayer());
    m_list.Invalidate(FALSE);
    UpdateButtons();
}

// Switching off covers every control. Switching on leaves the blend mode and opacity to
// ShowLayerProperties, and the duplicate and merge buttons to UpdateButtons, since those depend on
// the layer and the document.
void CLayerBarDlg::EnableControls(bool on)
{
    m_list.setEnabled(on);
    m_scroll->setEnabled(on);
    GetButton(IDC_NEW).setEnabled(on);
    GetButton(IDC_DELETE).setEnabled(on);
    if (!on) {
        m_opacity.setEnabled(false);
        m_mode.setEnabled(false);
        GetButton(IDC_DUPLICATE).setEnabled(false);
        GetButton(IDC_MERGE).setEnabled(false);
    }
}

void CLayerBarDlg::UpdateLayers(CPhotoView* view)
{
    // A hidden page does not follow the active window; when the window goes
    // it must still let go of its document before the list paints again.
    QObject::disconnect(m_viewGone);
    // With this as the context object, Qt drops the connection when the panel is destroyed first.
    if (view)
        m_viewGone = QObject::connect(view, &QObject::destroyed, this, [this] { UpdateLayers(nullptr); });
    m_view = view;
    CPhotoDoc* doc = Doc();
    // Done before the check for initialised controls, so the list and m_view agree from the start.
    m_list.SetDocument(doc);
    if (!m_bInitialised)
        return;
    EnableControls(doc != nullptr);
    if (!doc) {
        m_mode.SetMode(QStringLiteral("Normal"));
        return;
    }
    // Another document starts at the top of its list.
    m_scroll->setValue(0);
    SetScrollRange();
    ShowLayerProperties(doc->GetCurrentLayer());
    UpdateButtons();
}

void CLayerBarDlg::SetScrollRange()
{
    const int count = Doc() ? Doc()->GetLayerCount() : 0;
    // The bar keeps its value inside the range, and the list follows it.
    m_scroll->setRange(0, std::max(0, count - 1));
    m_scroll->setEnabled(count > 1);
    // Needed because valueChanged fires only when the value changes. With 5 layers and the bar at
    // 4, going down to 3 layers makes the range 0 to 2 and the value 2.
    m_list.SetScrollOffset(m_scroll->value());
}

// No document counts as occupied, so wherever this gives false the document pointer may be used
// without another test.
bool CLayerBarDlg::IsOccupied() const
{
    const CPhotoDoc* doc = Doc();
    return !doc || doc->IsLayerResize() || doc->IsCropMode();
}

void CLayerBarDlg::UpdateButtons()
{
    if (!m_bInitialised)
        return;
    const CPhotoDoc* doc = Doc();
    const bool free = !IsOccupied();
    const bool colourModeAllows = doc && (doc->GetColorMode() == 0 || doc->GetColorMode() == 2);
    GetButton(IDC_NEW).setEnabled(free && colourModeAllows);
    GetButton(IDC_DUPLICATE).setEnabled(free && colourModeAllows);
    GetButton(IDC_MERGE).setEnabled(free && colourModeAllows);
    // Deleting does not depend on the colour mode, only on a second layer being there to remain.
    GetButton(IDC_DELETE).setEnabled(free && doc->GetLayerCount() > 1);
}

// The names are stored from BLEND_NORMAL on, so that mode has index 0. A mode outside the table
// leaves the shown name as it was.
void CLayerBarDlg::ShowBlendMode(int mode)
{
    if (mode >= BLEND_NORMAL && mode < BLEND_NORMAL + kBlendModeCount)
        m_mode.SetMode(g_BlendModeNames[size_t(mode - BLEND_NORMAL)]);
}

// Shows the values of a background layer too, but locks both controls for it.
void CLayerBarDlg::ShowLayerProperties(const CLayer* layer)
{
    if (!m_view || !layer)
        return;
    ShowBlendMode(layer->GetBlendMode());
    SetOpacityDisplay(layer->GetOpacity());
    const bool normal = !IsBackground(layer);
    m_mode.setEnabled(normal);
    m_opacity.setEnabled(normal);
}

void CLayerBarDlg::SetOpacityDisplay(int percent)
{
    m_opacity.SetValue(percent);
}

// Maps the menu range onto the blend modes, ID_MODE_FIRST giving BLEND_NORMAL. A number outside
// the range is returned unchanged.
int CLayerBarDlg::BlendModeFromCommand(UINT id)
{
    return id >= ID_MODE_FIRST && id <= ID_MODE_LAST ? int(id - ID_MODE_FIRST) + BLEND_NORMAL : int(id);
}

void CLayerBarDlg::AddLayer(int index, const QString* name)
{
    if (!m_view)
        return;
    Doc()->NewLayer(index, name);
    EndChange(true);
}

// A negative index means the current layer, and the last remaining layer is kept. Neither the undo
// step nor the modified flag is set here; OnDeleteLayer and OnDrop do both around the call.
void CLayerBarDlg::DeleteLayer(int index)
{
    CPhotoDoc* doc = Doc();
    if (!doc || doc->GetLayerCount() < 2)
        return;
    doc->DeleteLayer(index < 0 ? doc->GetCurrentLayerIndex() : index, FALSE);
    EndChange(false);
}

// The layer is already in the document by now, so this only refreshes the view and the panel.
void CLayerBarDlg::OnTextLayerAdded()
{
    if (m_view)
        EndChange(false);
}

void CLayerBarDlg::OnNewLayer()
{
    if (!m_view)
        return;
    AddLayer(-1, nullptr);
    // Recorded once the layer exists, the reverse of the order used for deleting.
    History()->RecordAction(kUndoNew);
}

void CLayerBarDlg::OnCopyLayer()
{
    if (!m_view)
        return;
    // A copy that was not made leaves no undo step and no modified flag.
    if (!Doc()->CopyLayer())
        return;
    EndChange(true);
    History()->RecordAction(kUndoCopy);
}

void CLayerBarDlg::OnDeleteLayer()
{
    if (!m_view || Doc()->GetLayerCount() < 2)
        return;
    if (AfxMessageBox(QStringLiteral("ﾚｲﾔｰを削除しますか？"), MB_YESNO) != IDYES)
        return;
    // The step keeps the layer, so it is recorded before the layer leaves.
    History()->RecordAction(kUndoDelete);
    DeleteLayer(-1);
    // DeleteLayer ends its change without the flag, so it is set here.
    Doc()->SetModifiedFlag(TRUE);
}

// Only the button asks this question; the menu command goes straight to OnMergeAll. No and Cancel
// both stop.
void CLayerBarDlg::OnMergeButton()
{
    if (m_view && AfxMessageBox(QStringLiteral("全てのﾚｲﾔｰを1つに結合しますか？"), MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES)
        OnMergeAll();
}

void CLayerBarDlg::OnMergeAll()
{
    CPhotoDoc* doc = Doc();
    if (!doc)
        return;
    bool hidden = false;
    // One hidden layer is enough for the extra question below, and Cancel there leaves the
    // document untouched.
    for (int i = 0; i < doc->GetLayerCount(); ++i)
        hidden = hidden || !doc->GetUserLayerAt(i)->IsVisible();
    if (hidden && AfxMessageBox(QStringLiteral("ﾚｲﾔｰは非表示になっています。\n削除しますか？"), MB_OKCANCEL) == IDCANCEL)
        return;
    Combine(docmerge::MergeAll);
}

void CLayerBarDlg::Combine(const std::function<BOOL(CPhotoDoc&, CUndoManager*)>& combine)
{
    if (!Doc())
        return;
    // The operation records its own step, and none when it was declined.
    if (combine(*Doc(), History()))
        EndChange(true);
}

void CLayerBarDlg::OnMerge(UINT id)
{
    Combine(id == ID_MERGE_DOWN ? docmerge::MergeDown : docmerge::MergeVisibleLayers);
}

void CLayerBarDlg::OnFlatten()
{
    Combine([](CPhotoDoc& doc, CUndoManager* history) { return docmerge::FlattenTextLayer(doc, -1, history); });
}

// Sets the visibility of all layers in one pass and refreshes once at the end. The default case
// serves ID_SHOW_CURRENT: the current layer is shown and the others are hidden.
void CLayerBarDlg::OnVisibility(UINT id)
{
    CPhotoDoc* doc = Doc();
    if (!doc)
        return;
    const CLayer* current = doc->GetCurrentLayer();
    for (int i = doc->GetLayerCount() - 1; i >= 0; --i) {
        const CLayer* layer = doc->GetUserLayerAt(i);
        BOOL visible = layer->IsVisible();
        switch (id) {
        case ID_SHOW_ALL: visible = TRUE; break;
        case ID_HIDE_ALL: visible = FALSE; break;
        case ID_SHOW_INVERT: visible = !visible; break;
        default: visible = layer == current; break;
        }
        // Layers that already have the wanted state are not touched.
        if (visible != layer->IsVisible())
            doc->SetLayerVisible(i, visible);
    }
    EndChange(false);
}

// The button takes the new name first, even without a document. The command range mapped in the
// constructor keeps the index inside the name table.
void CLayerBarDlg::OnBlendModeCommand(UINT id)
{
    m_mode.SetMode(g_BlendModeNames[id - ID_MODE_FIRST]);
    CPhotoDoc* doc = Doc();
    if (!doc || !doc->GetCurrentLayer())
        return;
    const int old = doc->GetCurrentLayer()->GetBlendMode(), mode = BlendModeFromCommand(id);
    doc->SetBlendMode(mode);
    // Choosing the mode the layer already has leaves no undo step.
    if (old != mode)
        History()->RecordAction(kUndoBlendMode);
    m_view->RefreshComposite();
}

void CLayerBarDlg::ShowBlendModeMenu()
{
    const CPhotoDoc* doc = Doc();
    // The offset turns the current layer's blend mode into its command id, so that its item gets
    // the tick; it has to match the mapping in BlendModeFromCommand.
    const UINT ticked = doc && doc->GetCurrentLayer() ? UINT(doc->GetCurrentLayer()->GetBlendMode()) + 32735 : 0;
    const UINT chosen = TrackPanelMenu(kModeMenu, QStringLiteral("Layer Mode"), PanelMenuPointBelow(m_mode),
                                       [ticked](UINT id) { return PanelMenuItemState{true, id == ticked}; }, this);
    if (chosen)
        OnCommand(chosen);
}

// Decides which items of the page menu can be chosen. Where free is true there is a document,
// which lets the cases below read it after that test.
PanelMenuItemState CLayerBarDlg::PageMenuState(UINT id) const
{
    const CPhotoDoc* doc = Doc();
    const bool free = !IsOccupied();
    const int count = doc ? doc->GetLayerCount() : 0;
    const CLayer* current = doc ? doc->GetCurrentLayer() : nullptr;
    const int index = doc ? doc->GetCurrentLayerIndex() : -1;
    const bool currentVisible = current && current->IsVisible();
    switch (id) {
    case ID_LAYER_DELETE: return {free && count != 1};
    case ID_MERGE_ALL: return {free && count > 1};
    case ID_MERGE_VISIBLE: {
        int visible = 0;
        for (int i = 0; i < count; ++i)
            visible += doc->GetUserLayerAt(i)->IsVisible() ? 1 : 0;
        // Merging the visible layers needs two of them, the current one included.
        return {free && count > 1 && currentVisible && visible >= 2};
    }
    case ID_MERGE_DOWN:
        // The layer below has the next lower index: for index 2 it is layer 1. Index 0 has none,
        // and the test of index comes before the lookup for that reason.
        return {free && count > 1 && index > 0 && currentVisible && doc->GetUserLayerAt(index - 1)->IsVisible()};
    case ID_FLATTEN: {
        const int kind = current ? CPhotoDoc::GetLayerKind(current) : LAYER_KIND_PLAIN;
        return {free && (kind == LAYER_KIND_TEXT || kind == LAYER_KIND_3DTEXT)};
    }
    default: return {doc != nullptr};
    }
}

// Selecting is not an edit, so it sets no modified flag, records no step and does not go through
// EndChange. Picking the current layer again does nothing.
void CLayerBarDlg::OnSelect(const CLayer* layer)
{
    CPhotoDoc* doc = Doc();
    if (!doc || !layer || layer == doc->GetCurrentLayer())
        return;
    if (doc->SetCurrentLayer(layer)) {
        doc->UpdateDisplay(m_view, nullptr);
        m_view->Invalidate(FALSE);
    }
    ShowLayerProperties(layer);
    UpdateButtons();
}

void CLayerBarDlg::OnShow(int index, BOOL visible)
{
    if (!m_view)
        return;
    Doc()->SetLayerVisible(index, visible);
    EndChange(false);
}

// With record false the layer is moved and shown, but the document is not flagged and no step is
// added. Equal positions are ignored in both cases.
void CLayerBarDlg::OnMove(bool record, int from, int to)
{
    if (from == to || !m_view)
        return;
    CPhotoDoc* doc = Doc();
    doc->MoveLayer(from, to);
    EndChange(record);
    if (!record)
        return;
    auto* step = new CUndoRecord;
    step->m_nAction = kUndoOrder;
    step->m_pLayer = doc->GetCurrentLayer();
    // Both positions share one number, from in the low word and to in the high word: a move from 1
    // to 3 is stored as 0x00030001.
    step->m_Extra = std::uint32_t(MAKELONG(unsigned(from), unsigned(to)));
    History()->AddRecord(step);
}

// Renames a layer and, if it is a background, also makes it a normal layer. It is open only in the
// two colour modes that allow new layers as well.
void CLayerBarDlg::OnLayerOptions(const CLayer* shown)
{
    CPhotoDoc* doc = Doc();
    if (!doc || !shown || (doc->GetColorMode() != 0 && doc->GetColorMode() != 2))
        return;
    const bool background = IsBackground(shown);
    QString proposed = shown->GetName();
    if (background) {
        // A background gets this default name as the proposal; if a layer already has it, the
        // document makes up a new one.
        proposed = QStringLiteral("ﾚｲﾔー 0");
        for (int i = 0; i < doc->GetLayerCount(); ++i)
            if (doc->GetUserLayerAt(i)->GetName() == proposed)
                proposed = doc->MakeNewLayerName();
    }
    CLayerOptionDlg dialog(this);
    dialog.SetName(proposed);
    if (DoModal(&dialog) != IDOK)
        return;
    const DocumentEdit edit(*doc);
    CLayer* layer = edit.Layer(shown);
    // The old name and fill are read before they are overwritten, since the undo step keeps the
    // one and chooses its action by the other.
    const QString oldName = layer->GetName();
    const int oldFill = layer->GetFillKind();
    layer->SetName(dialog.GetName());
    if (background)
        layer->SetFillKind(FILL_TRANSPARENT);
    // Has to be read before the next line sets the flag. The first time the document gets it, a
    // step is recorded even if the name stayed the same.
    const bool nativeJustSet = !doc->NeedsNative();
    edit.SetNeedsNative(TRUE);
    // A white background made normal changes the layer even with its name
    // kept, so it is a step as well.
    if (background || oldName != layer->GetName() || nativeJustSet) {
        auto* step = new CUndoRecord;
        step->m_nAction = oldFill == FILL_COLOR ? kUndoLayerize : kUndoRename;
        step->m_pLayer = layer;
        step->m_strName = layer->GetName();
        step->m_Extra = oldName;
        History()->AddRecord(step);
    }
    // Reloads the list from the document, which also scrolls it back to the top; EndChange then
    // redraws the view.
    UpdateLayers(m_view);
    EndChange(true);
}

// Leaves early when the layer already has this opacity, so a repeated slider message adds no step.
void CLayerBarDlg::OnOpacity(int value)
{
    CPhotoDoc* doc = Doc();
    const CLayer* layer = doc ? doc->GetCurrentLayer() : nullptr;
    if (!layer || layer->GetOpacity() == value)
        return;
    {
        // The block ends the edit before the history records the step and the view is rendered
        // again.
        const DocumentEdit edit(*doc);
        edit.CurrentLayer()->SetOpacity(value);
        // A floating layer takes the same opacity as the current layer.
        if (doc->IsFloating())
            edit.FloatingLayer().SetOpacity(value);
    }
    // The history folds the steps of one drag into one.
    History()->RecordAction(kUndoOpacity);
    doc->GetDisplayCache().StartRender(m_view, &doc->GetLayers(), nullptr);
}

// The point is relative to the list and the buttons have their own origins, so both are compared
// in screen coordinates. The merge button is not a drop target; 0 means none was hit.
UINT CLayerBarDlg::ButtonAt(CPoint listPoint) const
{
    const QPoint screen = m_list.mapToGlobal(QPoint(listPoint.x, listPoint.y));
    for (const UINT id : {IDC_DUPLICATE, IDC_NEW, IDC_DELETE}) {
        const CGlyphButton& button = m_buttons[id - IDC_NEW];
        if (QRect(button.mapToGlobal(QPoint(0, 0)), button.size()).contains(screen))
            return id;
    }
    return 0;
}

void CLayerBarDlg::OnDragOver(CPoint point)
{
    const UINT over = ButtonAt(point);
    // Sets all three each time, so a button the pointer has left is released again.
    for (const UINT id : {IDC_DUPLICATE, IDC_NEW, IDC_DELETE})
        GetButton(id).SetPressed(id == over);
}

// Dropping on New or Duplicate copies the current layer. Dropping on Delete removes it without the
// question OnDeleteLayer asks, but in the same order: the step first, then the layer, then the
// flag.
void CLayerBarDlg::OnDrop(CPoint point)
{
    const UINT over = ButtonAt(point);
    if (!over)
        return;
    GetButton(over).SetPressed(FALSE);
    if (over != IDC_DELETE) {
        OnCopyLayer();
    } else if (m_view && Doc()->GetLayerCount() > 1) {
        History()->RecordAction(kUndoDelete);
        DeleteLayer(-1);
        Doc()->SetModifiedFlag(TRUE);
    }
}

void CLayerBarDlg::On3DTextProperties(const CLayer* layer)
{
    const auto* text = dynamic_cast<const C3DTextLayer*>(layer);
    const Text3DLayerEditor& editor = GetText3DLayerEditor();
    // Stops for a layer that is not 3D text, when no editor is installed, or when the editor
    // returns false, so no step is recorded in these cases.
    if (!text || !m_view || !editor || !editor(*m_view, *text))
        return;
    History()->RecordAction(UNDO_3D_TEXT_EDIT);
    Doc()->GetDisplayCache().StartRender(m_view, &Doc()->GetLayers(), nullptr);
    Doc()->SetModifiedFlag(TRUE);
    m_list.Invalidate(TRUE);
}

LRESULT CLayerBarDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // lParam holds a layer only in some messages; in others it is a point, a flag or two
    // positions. The pointer is therefore passed on only in the cases that carry a layer.
    const auto* layer = reinterpret_cast<const CLayer*>(lParam);
    switch (msg) {
    case UM_PAGE_MENU: {
        const UINT chosen = TrackPanelMenu(kPageMenu, QStringLiteral("LayerMenu"), PointOf(lParam), [this](UINT id) { return PageMenuState(id); },
                                           this);
        if (chosen)
            OnCommand(chosen);
        return 1;
    }
    case UM_LAYER_SELECT: OnSelect(layer); return 1;
    case UM_LAYER_SHOW: OnShow(int(wParam), BOOL(lParam)); return 1;
    case UM_LAYER_DRAG_OVER: OnDragOver(PointOf(lParam)); return 1;
    case UM_LAYER_DROP: OnDrop(PointOf(lParam)); return 1;
    case UM_LAYER_MOVE: OnMove(wParam != 0, LOWORD(lParam), HIWORD(lParam)); return 1;
    case UM_LAYER_PROPERTIES: OnLayerOptions(layer); return 1;
    // The text dialogs are above the panels: the view hands the layer on to them.
    case UM_TEXT_LAYER_PROPERTIES: return m_view ? m_view->OnUserMessage(msg, wParam, lParam) : 1;
    case UM_3DTEXT_LAYER_PROPERTIES: On3DTextProperties(layer); return 1;
    case UM_SLIDER_CHANGED: OnOpacity(int(wParam)); return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_NEW: OnNewLayer(); return 1;
        case IDC_DELETE: OnDeleteLayer(); return 1;
        case IDC_DUPLICATE: OnCopyLayer(); return 1;
        case IDC_MERGE: OnMergeButton(); return 1;
        case CBlendModeButton::kId: ShowBlendModeMenu(); return 1;
        default: return 0;
        }
    default: return CBarPageDlg::OnUserMessage(msg, wParam, lParam);
    }
}

// The base class may be sized before the controls exist, hence the early return. Afterwards the
// list takes the space between the headings and the two rows of buttons.
void CLayerBarDlg::OnSize(UINT type, int cx, int cy)
{
    CBarPageDlg::OnSize(type, cx, cy);
    if (!m_bInitialised)
        return;
    m_list.SetGeometryNow(5, 40, cx - 25, cy - 90);
    m_scroll->setGeometry(cx - 20, 40, 15, cy - 90);
    // The two widths always add up to cx - 10, so an odd width leaves no gap: 204 gives 97 and 97,
    // 205 gives 97 and 98.
    const int h = (cx - 10) / 2, w2 = (cx - 9) / 2;
    GetButton(IDC_NEW).SetGeometryNow(5, cy - 46, h, 20);
    GetButton(IDC_DELETE).SetGeometryNow(5 + h, cy - 46, w2, 20);
    GetButton(IDC_DUPLICATE).SetGeometryNow(5, cy - 26, h, 20);
    GetButton(IDC_MERGE).SetGeometryNow(5 + h, cy - 26, w2, 20);
}

// Draws the background, the column headings, the opacity label and the frame round the buttons;
// the controls paint themselves.
void CLayerBarDlg::OnPaint()
{
    CPaintDC dc(this);
    const int w = width(), h = height();
    dc.FillSolidRect(0, 0, w, h, GetSysColor(COLOR_BTNFACE));
    DrawSunkenFrame(&dc, 0, 0, w, h);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    CFont font;
    font.CreatePointFont(90, QStringLiteral("ｱｼｸｲ"));
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    struct Cell {
        const char* text;
        int left, right;
    };
    // The first two columns have fixed widths, and the name column takes whatever the panel's
    // width leaves.
    const Cell cells[] = {{"表示", 6, 41}, {"種類", 42, 77}, {"名前", 78, w - 6}};
    for (const Cell& cell : cells) {
        CRect box(cell.left, 23, cell.right, 39);
        dc.Draw3dRect(&box, light, shadow);
        dc.DrawText(QString::fromUtf8(cell.text), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    CFont label;
    label.CreatePointFont(90, QStringLiteral("ｱｼｸｲ"));
    dc.SelectObject(&label);
    CRect opacity(87, 4, 135, 20);
    dc.DrawText(QStringLiteral("不透明度"), &opacity, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // Puts the first font back before font and label are destroyed, as a font must not be deleted
    // while it is selected in a device context.
    dc.SelectObject(old);
    // One pixel larger on each side than the block of four buttons placed in OnSize, so the two
    // places have to change together.
    const CRect buttons(4, h - 47, w - 4, h - 5);
    dc.Draw3dRect(&buttons, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DDKSHADOW));
}
