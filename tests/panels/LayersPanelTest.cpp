// The layers page against a real document window: every action changes the
// document as asked and leaves exactly one undo step that brings the
// layers back.

#include "panels/CLayerBarDlg.h"
#include "panels/CLayerOptionDlg.h"
#include "panels/LayerListRelay.h"
#include "panels/PanelMenu.h"

#include "model/document/DocumentEdit.h"
#include "model/document/CPhotoDoc.h"
#include "model/layers/C3DTextLayer.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/CUndoRecord.h"
#include "model/undo/UndoActions.h"
#include "platform/MessageBoxHook.h"
#include "platform/widgets/ModalDialog.h"
#include "view/Text3DEditHook.h"
#include "view/ViewTestSupport.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

// What the page can change of one user layer.
struct LayerState {
    std::string name;
    bool visible;
    int opacity, blend, fill;
    bool operator==(const LayerState&) const = default;
};

struct DocState {
    std::vector<LayerState> layers;  // bottom first
    int current;
    bool operator==(const DocState&) const = default;
};

// googletest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of DocState.
void PrintTo(const DocState& s, std::ostream* os)
{
    for (const LayerState& l : s.layers)
        *os << "[" << l.name << (l.visible ? "" : " hidden") << " " << l.opacity << " " << l.blend << " " << l.fill
            << "]";
    *os << " current " << s.current;
}

// A page wired to one document window. It begins without a view, because the callback given to
// OnInitDialog returns active, which is null until Attach sets it; tests that need the document in
// the page call Attach first.
class LayersPanel : public testing::Test {
protected:
    void SetUp() override
    {
        window.Init();
        window.doc.SetPanels(DocumentPanels{nullptr, nullptr, &page});
        page.setParent(&holder);
        page.resize(206, 300);
        holder.resize(220, 320);
        holder.show();
        page.show();
        page.OnInitDialog([this] { return active; });
        history = window.view->GetUndoManager();
    }

    CPhotoDoc& Doc() { return window.doc; }
    // Waits for the undo manager's saving before it reads, so the undo count a test looks at next
    // is settled as well. Index 0 is the bottom layer.
    DocState State()
    {
        history->WaitForSave();
        DocState s{{}, Doc().GetCurrentLayerIndex()};
        for (int i = 0; i < Doc().GetLayerCount(); ++i) {
            const CLayer* l = Doc().GetUserLayerAt(i);
            s.layers.push_back({l->GetName().toStdString(), bool(l->IsVisible()), l->GetOpacity(), l->GetBlendMode(),
                                l->GetFillKind()});
        }
        return s;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        // The range is a member of a temporary, which keeps the whole snapshot alive for the loop;
        // a getter returning a reference would not.
        for (const LayerState& l : State().layers)
            names.push_back(l.name);
        return names;
    }
    // The layers go into the document directly, each on top of the last, and the final one ends up
    // current. The page had no part in it, so its list is repainted at the end.
    void AddLayers(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            const QString text = QString::fromUtf8(name);
            Doc().NewLayer(-1, &text);
        }
        page.RepaintLayerList();
    }
    // The page's one helper for an undoable action: it runs, leaves one
    // step, undo brings back the state before and redo the state after.
    void ActAndUndo(const char* label, const std::function<void()>& act, const std::function<void()>& check)
    {
        SCOPED_TRACE(label);
        const DocState before = State();
        const int steps = history->GetUndoCount();
        act();
        check();
        const DocState after = State();
        // Without this an action that did nothing would pass the undo comparison, since both
        // snapshots would be equal.
        EXPECT_NE(after, before);
        EXPECT_EQ(history->GetUndoCount(), steps + 1);
        ASSERT_TRUE(history->Undo());
        EXPECT_EQ(State(), before);
        // The redo leaves the document in its changed state, so calls can follow one another and
        // build on each other's result.
        ASSERT_TRUE(history->Redo());
        EXPECT_EQ(State(), after);
    }
    void Click(QWidget* widget, QPoint at = QPoint(-1, -1))
    {
        if (at.x() < 0)
            at = QPoint(widget->width() - 5, widget->height() / 2);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }
    // The middle of the list row showing the user layer of that index.
    QPoint RowOf(int index)
    {
        // The list shows the top layer first: with 4 layers and no scrolling, index 3 is row 0 and
        // index 0 is row 3. The offset counts whole rows, so scrolling by 1 moves each row up by
        // one.
        const int row = Doc().GetLayerCount() - 1 - index - page.GetList().GetScrollOffset();
        return QPoint(120, row * CLayerListWnd::kRowHeight + CLayerListWnd::kRowHeight / 2);
    }
    // The page's option menu with the chooser's answer.
    void PageMenu(UINT command)
    {
        // The hook answers in place of the user and works while it exists, so it has to be made
        // before the message that opens the menu.
        PanelMenuHook hook([command](const PanelMenuHook::Items&, CPoint) { return command; });
        page.OnUserMessage(UM_PAGE_MENU, 0, MAKELONG(10, 10));
        ASSERT_EQ(hook.Count(), 1);
    }

    viewtest::ViewWindow window{64, 48, 200, 150};
    // Declared before page, so page is destroyed first and leaves its parent; the other way round
    // the holder would delete a child that is a member here.
    QWidget holder;
    CLayerBarDlg page;
    CPhotoView* active = nullptr;
    CUndoManager* history = nullptr;
    // Answers are queued ahead of the action that asks.
    MessageBoxHook boxes;

    void Attach()
    {
        active = window.view;
        page.FollowActiveView();
    }
};

TEST_F(LayersPanel, FollowsTheActiveViewAndGreysEverythingWithout)
{
    EXPECT_FALSE(page.GetList().isEnabled());
    EXPECT_FALSE(page.GetButton(CLayerBarDlg::IDC_NEW).isEnabled());
    EXPECT_EQ(page.GetModeButton().GetMode(), QStringLiteral("Normal"));
    Attach();
    EXPECT_EQ(page.GetView(), window.view);
    EXPECT_TRUE(page.GetList().isEnabled());
    EXPECT_TRUE(page.GetButton(CLayerBarDlg::IDC_NEW).isEnabled());
    // One background layer: it cannot be deleted, and has no mode or opacity.
    EXPECT_FALSE(page.GetButton(CLayerBarDlg::IDC_DELETE).isEnabled());
    EXPECT_FALSE(page.GetModeButton().isEnabled());
    EXPECT_FALSE(page.GetOpacityButton().isEnabled());
    active = nullptr;
    page.FollowActiveView();
    EXPECT_EQ(page.GetView(), nullptr);
    EXPECT_FALSE(page.GetList().isEnabled());
}

// Closing a window while the page is hidden (and so not following the
// active window) must not leave the list reading the closed document.
TEST_F(LayersPanel, AClosedWindowsDocumentIsLetGoEvenWhileThePageIsHidden)
{
    // Held by pointer so that the window and its document can be destroyed in mid-test while the
    // page lives on.
    auto other = std::make_unique<viewtest::ViewWindow>(32, 24, 100, 80);
    active = other->view;
    page.FollowActiveView();
    ASSERT_EQ(page.GetList().GetDocument(), &other->doc);
    page.hide();
    // FollowActiveView isn't called after this, so the page has to learn of the closing in another
    // way.
    active = nullptr;
    other.reset();
    EXPECT_EQ(page.GetList().GetDocument(), nullptr);
    page.show();
    // repaint paints at once instead of queuing, so a stale document would be read inside this
    // test.
    page.GetList().repaint();
}

TEST_F(LayersPanel, EachButtonAndCommandIsOneUndoStep)
{
    Attach();
    AddLayers({"A", "B"});
    ActAndUndo("new", [&] { Click(&page.GetButton(CLayerBarDlg::IDC_NEW)); },
               [&] { EXPECT_EQ(Names(), (std::vector<std::string>{"背景", "A", "B", "ﾚｲﾔー 1"})); });
    ActAndUndo("duplicate", [&] { Click(&page.GetButton(CLayerBarDlg::IDC_DUPLICATE)); },
               [&] { EXPECT_EQ(Names().size(), 5u); });
    boxes.Answer(IDYES);
    // The copy is current and goes.
    ActAndUndo("delete", [&] { Click(&page.GetButton(CLayerBarDlg::IDC_DELETE)); },
               [&] { EXPECT_EQ(Names(), (std::vector<std::string>{"背景", "A", "B", "ﾚｲﾔー 1"})); });
    EXPECT_EQ(boxes.Last().text, QStringLiteral("ﾚｲﾔｰを削除しますか？"));
    // To the place before index 3, as the list's drop asks.
    ActAndUndo("reorder", [&] { page.OnUserMessage(UM_LAYER_MOVE, 1, MAKELONG(1, 3)); },
               [&] { EXPECT_EQ(Names(), (std::vector<std::string>{"背景", "B", "A", "ﾚｲﾔー 1"})); });
    ActAndUndo("blend mode",
               [&] {
                   // The hook covers the menu opened by the click below. Commands count up from
                   // 32835 for mode 100, so 32837 is mode 102.
                   PanelMenuHook hook([](const PanelMenuHook::Items& items, CPoint) {
                       // The current mode is ticked.
                       EXPECT_TRUE(items.at(32835).checked);
                       return UINT(32837);
                   });
                   Click(&page.GetModeButton());
               },
               [&] {
                   EXPECT_EQ(Doc().GetCurrentLayer()->GetBlendMode(), 102);
                   EXPECT_EQ(page.GetModeButton().GetMode(), QStringLiteral("Multiply"));
               });
}

TEST_F(LayersPanel, ADragOfTheOpacitySliderIsOneStep)
{
    Attach();
    AddLayers({"A"});
    ActAndUndo("opacity",
               [&] {
                   // Three values with no break between them have to end as one step, so undo goes
                   // from 40 straight to 100 and not to 70.
                   for (int value : {90, 70, 40})
                       page.OnUserMessage(UM_SLIDER_CHANGED, WPARAM(value), 1);
               },
               [&] { EXPECT_EQ(Doc().GetCurrentLayer()->GetOpacity(), 40); });
    // The page shows what undo and redo bring back.
    EXPECT_EQ(page.GetOpacityButton().GetValue(), 40);
    ASSERT_TRUE(history->Undo());
    EXPECT_EQ(page.GetOpacityButton().GetValue(), 100);
}

TEST_F(LayersPanel, RenamingABackgroundMakesItANormalLayer)
{
    Attach();
    QString proposed;
    ActAndUndo("rename background",
               [&] {
                   ModalDialogHook hook([&](QDialog* dialog) {
                       auto* options = static_cast<CLayerOptionDlg*>(dialog);
                       proposed = options->GetName();
                       options->NameEdit()->setText(QStringLiteral("下絵"));
                       return IDOK;
                   });
                   QTest::mouseDClick(&page.GetList(), Qt::LeftButton, {}, RowOf(0));
               },
               [&] {
                   EXPECT_EQ(proposed, QStringLiteral("ﾚｲﾔー 0"));
                   EXPECT_EQ(Names(), (std::vector<std::string>{"下絵"}));
                   EXPECT_EQ(Doc().GetUserLayerAt(0)->GetFillKind(), FILL_TRANSPARENT);
                   EXPECT_TRUE(page.GetModeButton().isEnabled());
               });
}

TEST_F(LayersPanel, AWhiteBackgroundMadeNormalUnderItsOwnNameIsAStep)
{
    Attach();
    DocumentEdit(Doc()).SetNeedsNative(TRUE);
    // The name stays the same, so the fill kind is what tells the two snapshots apart.
    ActAndUndo("keep the name",
               [&] {
                   ModalDialogHook hook([](QDialog* dialog) {
                       static_cast<CLayerOptionDlg*>(dialog)->NameEdit()->setText(QStringLiteral("背景"));
                       return IDOK;
                   });
                   page.OnUserMessage(UM_LAYER_PROPERTIES, 0, LPARAM(Doc().GetUserLayerAt(0)));
               },
               [&] { EXPECT_EQ(Doc().GetUserLayerAt(0)->GetFillKind(), FILL_TRANSPARENT); });
}

TEST_F(LayersPanel, VisibilityCommandsRecordNothing)
{
    Attach();
    AddLayers({"A", "B"});
    const int steps = history->GetUndoCount();
    std::vector<CPhotoView*> told;
    page.SetAfterChange([&](CPhotoView* view) { told.push_back(view); });
    // x 18 falls on the part of the row that toggles visibility, while the other tests hit the row
    // at 120.
    Click(&page.GetList(), QPoint(18, RowOf(1).y()));
    EXPECT_EQ(told, std::vector<CPhotoView*>{window.view}) << "the navigator hears of it";
    EXPECT_FALSE(Doc().GetUserLayerAt(1)->IsVisible());
    PageMenu(CLayerBarDlg::ID_SHOW_INVERT);
    EXPECT_TRUE(Doc().GetUserLayerAt(1)->IsVisible());
    EXPECT_FALSE(Doc().GetUserLayerAt(2)->IsVisible());
    // Layer 2 is current, as AddLayers leaves it, and is shown although the inversion had hidden
    // it.
    PageMenu(CLayerBarDlg::ID_SHOW_CURRENT);
    EXPECT_EQ(State().layers[0].visible, false);
    EXPECT_EQ(State().layers[2].visible, true);
    PageMenu(CLayerBarDlg::ID_SHOW_ALL);
    for (const LayerState& l : State().layers) {
        EXPECT_TRUE(l.visible) << l.name;
    }
    EXPECT_EQ(history->GetUndoCount(), steps);
}

TEST_F(LayersPanel, DeletingTheLastLayerIsRefusedEverywhere)
{
    Attach();
    // The answer is delete although the item is greyed, so the page has to refuse the command
    // itself. The drop on the delete button further down takes a second route to the same refusal,
    // and no question may be asked on either.
    PanelMenuHook hook([](const PanelMenuHook::Items& items, CPoint) {
        EXPECT_FALSE(items.at(CLayerBarDlg::ID_LAYER_DELETE).enabled);
        EXPECT_FALSE(items.at(CLayerBarDlg::ID_MERGE_ALL).enabled);
        return CLayerBarDlg::ID_LAYER_DELETE;
    });
    page.OnUserMessage(UM_PAGE_MENU, 0, 0);
    const QPoint deleteButton = page.GetButton(CLayerBarDlg::IDC_DELETE).geometry().center();
    const QPoint inList = page.GetList().mapFrom(&page, deleteButton);
    // A drop arrives in list coordinates, and the button may lie outside the list. The mask keeps
    // each number to 16 bits, so -5 would travel as 0xFFFB.
    page.OnUserMessage(UM_LAYER_DROP, 0, MAKELONG(inList.x() & 0xFFFF, inList.y() & 0xFFFF));
    EXPECT_EQ(Doc().GetLayerCount(), 1);
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(LayersPanel, MergesDeclinedRecordNothing)
{
    Attach();
    AddLayers({"A"});
    // A layer reaching past the canvas: the merge asks first.
    const CRect outside(-10, -10, 20, 20);
    DocumentEdit(Doc()).CurrentLayer()->CreateFromRect(&outside, FILL_COLOR, RGB(1, 2, 3));
    DocumentEdit(Doc()).CurrentLayer()->SetFillKind(FILL_TRANSPARENT);
    const DocState before = State();
    const int steps = history->GetUndoCount();
    boxes.Answer(IDNO);
    PageMenu(CLayerBarDlg::ID_MERGE_DOWN);
    EXPECT_EQ(boxes.Count(), 1u);
    boxes.Answer(IDNO);
    Click(&page.GetButton(CLayerBarDlg::IDC_MERGE));
    EXPECT_EQ(State(), before);
    EXPECT_EQ(history->GetUndoCount(), steps);
    boxes.Answer(IDYES);
    boxes.Answer(IDYES);
    ActAndUndo("merge all", [&] { Click(&page.GetButton(CLayerBarDlg::IDC_MERGE)); },
               [&] { EXPECT_EQ(Doc().GetLayerCount(), 1); });
}

TEST_F(LayersPanel, DraggingARowReordersInOneStep)
{
    Attach();
    AddLayers({"A", "B", "C"});
    CLayerListWnd& list = page.GetList();
    ActAndUndo("drag",
               [&] {
                   // C (top row) dropped onto the lower half of A's row: below A.
                   list.OnLButtonDown(MK_LBUTTON, CPoint(RowOf(3).x(), RowOf(3).y()));
                   // RowOf gives the middle of a row, so 10 pixels more is its lower half and the
                   // insertion line goes under it.
                   const QPoint target = RowOf(1) + QPoint(0, 10);
                   list.OnMouseMove(MK_LBUTTON, CPoint(target.x(), target.y()));
                   EXPECT_TRUE(list.IsDragging());
                   // From the top the rows are C, B, A and the background; A is row 2, so its
                   // lower edge is at 3 row heights.
                   EXPECT_EQ(list.GetInsertionY(), 3 * CLayerListWnd::kRowHeight);
                   list.OnLButtonUp(0, CPoint(target.x(), target.y()));
               },
               [&] { EXPECT_EQ(Names(), (std::vector<std::string>{"背景", "C", "A", "B"})); });
    // Onto the row just above its own: no move.
    const int steps = history->GetUndoCount();
    list.OnLButtonDown(MK_LBUTTON, CPoint(RowOf(1).x(), RowOf(1).y()));
    // The order is now background, C, A, B, so C is dragged to the lower half of A's row. That
    // edge is also C's own upper edge, and the drop changes nothing.
    const QPoint above = RowOf(2) + QPoint(0, 10);
    list.OnMouseMove(MK_LBUTTON, CPoint(above.x(), above.y()));
    list.OnLButtonUp(0, CPoint(above.x(), above.y()));
    EXPECT_EQ(history->GetUndoCount(), steps);
    // Nothing goes below the background.
    list.OnLButtonDown(MK_LBUTTON, CPoint(RowOf(3).x(), RowOf(3).y()));
    // This would put the layer under index 0. The check looks at the bottom layer alone and leaves
    // open where the dragged one ends up.
    const QPoint bottom = RowOf(0) + QPoint(0, 10);
    list.OnMouseMove(MK_LBUTTON, CPoint(bottom.x(), bottom.y()));
    list.OnLButtonUp(0, CPoint(bottom.x(), bottom.y()));
    EXPECT_EQ(Names().front(), "背景");
}

TEST_F(LayersPanel, RowsMapToTheDocumentsUserLayersWithAndWithoutAFloatingSelection)
{
    Attach();
    AddLayers({"A", "B", "C"});
    CLayerListWnd& list = page.GetList();
    // Checks that each layer's row hits that layer, and that 2 pixels below the last row or left
    // of the list hits nothing, which is -1.
    auto rowsMatch = [&](const char* when) {
        for (int i = 0; i < Doc().GetLayerCount(); ++i) {
            EXPECT_EQ(list.HitTest(RowOf(i).x(), RowOf(i).y()), i) << when << " row of " << i;
        }
        EXPECT_EQ(list.HitTest(10, Doc().GetLayerCount() * CLayerListWnd::kRowHeight + 2), -1) << when;
        EXPECT_EQ(list.HitTest(-1, 5), -1) << when;
    };
    rowsMatch("plain");
    // A selection floats above A, the current layer.
    page.OnUserMessage(UM_LAYER_SELECT, 1, LPARAM(Doc().GetUserLayerAt(1)));
    DocumentEdit(Doc()).Region().CreateRect(1, 1, 9, 9, 0.0, REGION_NEW);
    Doc().FloatSelectionForMove(FALSE);
    ASSERT_TRUE(Doc().IsFloating());
    // The floating selection is not among the user layers the loop counts, so it must take no row
    // of its own.
    rowsMatch("floating");
    // A click on C's row renames C, not the layer above A's index.
    ModalDialogHook hook([](QDialog* dialog) {
        static_cast<CLayerOptionDlg*>(dialog)->NameEdit()->setText(QStringLiteral("C2"));
        return IDOK;
    });
    QTest::mouseDClick(&list, Qt::LeftButton, {}, RowOf(3));
    EXPECT_EQ(Names(), (std::vector<std::string>{"背景", "A", "B", "C2"}));
    // Scrolled by one, the first row shows B.
    page.GetScrollBar()->setValue(1);
    // Row 0 plus offset 1 is row 1 from the top; 4 - 1 - 1 gives index 2, which is B.
    EXPECT_EQ(list.HitTest(50, 5), 2);
}

TEST_F(LayersPanel, DeletingTheBottomRowWhileScrolledToTheEndLowersTheOffset)
{
    Attach();
    AddLayers({"A", "B"});
    // Three rows scrolled by 2 put the last row at the top. With one layer gone two rows are left
    // and the largest offset is 1, so the old value would show nothing.
    page.GetScrollBar()->setValue(2);
    page.OnUserMessage(UM_LAYER_SELECT, 1, LPARAM(Doc().GetUserLayerAt(1)));
    boxes.Answer(IDYES);
    page.OnCommand(CLayerBarDlg::ID_LAYER_DELETE);
    EXPECT_EQ(Doc().GetLayerCount(), 2);
    EXPECT_EQ(page.GetList().GetScrollOffset(), 1);
}

TEST_F(LayersPanel, DroppingARowOnNewLayerDuplicatesTheCurrentLayer)
{
    Attach();
    AddLayers({"A"});
    const QPoint newButton = page.GetButton(CLayerBarDlg::IDC_NEW).geometry().center();
    const QPoint inList = page.GetList().mapFrom(&page, newButton);
    const LPARAM at = MAKELONG(inList.x() & 0xFFFF, inList.y() & 0xFFFF);
    page.OnUserMessage(UM_LAYER_DRAG_OVER, 0, at);
    EXPECT_TRUE(page.GetButton(CLayerBarDlg::IDC_NEW).IsPressed());
    ActAndUndo("drop on new", [&] { page.OnUserMessage(UM_LAYER_DROP, 0, at); },
               [&] {
                   EXPECT_EQ(Names(), (std::vector<std::string>{"背景", "A", "Aの複写 1"}));
                   EXPECT_FALSE(page.GetButton(CLayerBarDlg::IDC_NEW).IsPressed());
               });
}

TEST(LayersPanelModes, BlendModeCommandsMapInOrder)
{
    EXPECT_EQ(CLayerBarDlg::BlendModeFromCommand(32835), 100);
    EXPECT_EQ(CLayerBarDlg::BlendModeFromCommand(32851), 116);
    // The 17 commands from 32835 to 32851 map to 100 to 116, each less 32735; the next one comes
    // back unchanged.
    EXPECT_EQ(CLayerBarDlg::BlendModeFromCommand(32852), 32852);
}

} // namespace

namespace {

TEST_F(LayersPanel, TheDocumentsRelayReachesThePageOnlyWhileItExists)
{
    Attach();
    AddLayers({"A"});
    LayerListRelay relay;
    relay.SetPage(&page);
    DocumentEdit(Doc()).CurrentLayer()->SetOpacity(55);
    relay.RepaintLayerList();
    EXPECT_EQ(page.GetOpacityButton().GetValue(), 55);
    {
        // The relay's page is destroyed at the end of this block, so the call after it must find
        // no page left to reach. A relay that kept the bare pointer would use a dead object.
        CLayerBarDlg gone;
        relay.SetPage(&gone);
    }
    // A document that goes after the bars still reports its changes.
    relay.RepaintLayerList();
    EXPECT_EQ(page.GetOpacityButton().GetValue(), 55);
}

} // namespace

// The 3-D text dialog lives above the panels; the page runs the editor
// installed for it and records one edit step when the user took it.
TEST_F(LayersPanel, A3DTextLayersPropertiesRunTheInstalledEditor)
{
    Attach();
    auto* text = new C3DTextLayer;
    ASSERT_TRUE(text->Create(20, 10, 0, 0));
    Doc().AddLayer(text, -1);
    std::vector<const CLayer*> edited;
    bool answer = false;
    // The lambda refers to edited and answer on this stack frame, so the editor is taken out again
    // at the end, before they go.
    SetText3DLayerEditor([&](CPhotoView&, const C3DTextLayer& layer) {
        edited.push_back(&layer);
        return answer;
    });
    // Declined comes first and must add no step; accepted must add exactly one.
    for (const bool ok : {false, true}) {
        answer = ok;
        const int steps = history->GetUndoCount();
        page.OnUserMessage(UM_3DTEXT_LAYER_PROPERTIES, 1, LPARAM(text));
        // State, which does this wait in other tests, isn't used here.
        history->WaitForSave();
        ASSERT_EQ(history->GetUndoCount(), steps + (ok ? 1 : 0));
        if (ok) {
            // The old count is the index of the newest record.
            EXPECT_EQ(history->GetRecord(steps)->m_nAction, UNDO_3D_TEXT_EDIT);
        }
    }
    // The background is no 3-D text layer, so the editor must not run and edited stays at two
    // entries.
    page.OnUserMessage(UM_3DTEXT_LAYER_PROPERTIES, 0, LPARAM(Doc().GetUserLayerAt(0)));
    EXPECT_EQ(edited, (std::vector<const CLayer*>{text, text}));
    SetText3DLayerEditor(nullptr);
}
