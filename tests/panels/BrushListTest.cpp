// The brush list control: its grid, hit region, scrolling, choosing,
// dragging and editing, against a page that records what it is told.

#include "panels/CBrushList.h"

#include "model/dialogs/DialogItems.h"
#include "panels/CBrushOptionDlg.h"
#include "panels/CStandardBrushDlg.h"
#include "panels/IBrushListPage.h"
#include "platform/Cursors.h"
#include "platform/MessageBoxHook.h"
#include "platform/UserMessages.h"
#include "platform/widgets/ModalDialog.h"
#include "view/CScrollDlgBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

// Answers the control's questions from the indexed flag and stores each call it receives, so a
// test can check both what the page was told and in which order. Applied keeps the bare preset
// pointer for comparison; it owns nothing.
class FakePage : public IBrushListPage {
public:
    struct Applied {
        CBrushInfo* brush;
        int index;
        BOOL hard;
    };
    struct Message {
        UINT msg;
        CPoint point;
    };

    bool HasIndexedView() const override { return indexed; }
    void ApplyToTools(CBrushInfo* brush, int index, BOOL hard) override { applied.push_back({brush, index, hard}); }
    void SetScrollBar(int r, int p) override
    {
        rows = r;
        position = p;
    }
    void OnPresetDrag(UINT msg, CPoint point) override { messages.push_back({msg, point}); }

    bool indexed = false;
    std::vector<Applied> applied;
    std::vector<Message> messages;
    // A row count or top row cannot be negative, so -1 here means that SetScrollBar has not been
    // called yet.
    int rows = -1;
    int position = -1;
};

class BrushList : public ::testing::Test {
protected:
    // The width of 176 is five columns of 35 pixels plus the closing frame line, so index = 5 *
    // row + column throughout these tests. The height of 140 has room for four rows. Pending
    // events are handled before a test sends its first mouse event.
    void SetUp() override
    {
        list.resize(176, 140);
        list.ResetToDefaults();
        list.Attach(&page);
        list.show();
        QApplication::processEvents();
    }

    // The middle of a cell in the view.
    static QPoint Cell(int column, int row) { return QPoint(35 * column + 18, 35 * row + 18); }

    // Builds a preset that is not yet in the list; the caller hands the ownership on with the
    // pointer. The size is set before the images are made from it.
    std::unique_ptr<CBrushInfo> Preset(int size)
    {
        auto preset = std::make_unique<CBrushInfo>();
        preset->m_strName = QStringLiteral("extra");
        preset->m_nSize = size;
        preset->CreateStandardImages(36, 36);
        return preset;
    }

    MessageBoxHook boxes;
    FakePage page;
    // Declared after page so that it is destroyed first: the list was given the page's address in
    // Attach.
    CBrushList list;
};

TEST_F(BrushList, CellsHoldEveryThumbnailAtItsPlace)
{
    const KitBitmapHandle* cells = list.GetCells(false);
    ASSERT_EQ(cells->Width, 176);
    // Ten presets fill two rows of five: 2 * 35 + 1 = 71.
    ASSERT_EQ(cells->Height, 71);
    // Preset 4 (10 pixels, hard) is at column 3 of row 0: the frame's corner
    // is black and the centre of its tip black too.
    const BYTE* frame = cells->Row(0) + 3 * 105;
    // The bytes are unsigned, so the sum is 0 only when all three channels are. The pixel is x =
    // 105, at three bytes per pixel.
    EXPECT_EQ(frame[0] + frame[1] + frame[2], 0);
    const BYTE* centre = cells->Row(18) + 3 * (105 + 18);
    EXPECT_EQ(centre[0] + centre[1] + centre[2], 0);
    // Between tip and frame a thumbnail is white.
    const BYTE* inside = cells->Row(3) + 3 * (105 + 3);
    EXPECT_EQ(inside[0], 255);

    // On screen: the hard thumbnails, and the current cell framed in red.
    list.SelectBrush(6);
    list.UpdateWindow();
    const QImage& shown = list.BackBuffer();
    // Index 6 is column 1 of row 1, whose cell starts at (35, 35). The pixel checked is one to the
    // right of that corner, on the red frame.
    EXPECT_EQ(shown.pixelColor(35 + 1, 35 + 10), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(105 + 18, 18), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(105 + 3, 3), QColor(255, 255, 255));
}

TEST_F(BrushList, ElevenPresetsGiveThreeRowsAndTheLastHitsOnlyItsCell)
{
    list.AddBrush(Preset(4));
    EXPECT_EQ(list.GetRowCount(), 3);
    EXPECT_EQ(page.rows, 3);
    struct Case {
        QPoint point;
        bool hit;
    };
    // The eleventh preset has index 10 and sits alone in row 2, covering x 0 to 34 and y 70 to
    // 105. The cases step over its edges: y = 105 still hits and 106 does not, and x = 35 already
    // belongs to the empty second column. At x = 175 the point is on the closing frame line, past
    // the fifth column.
    for (const Case& c : {Case{Cell(0, 2), true}, Case{QPoint(34, 35 * 2 + 35), true}, Case{Cell(1, 2), false},
                          Case{QPoint(35, 80), false}, Case{Cell(4, 1), true}, Case{QPoint(175, 10), false},
                          Case{QPoint(10, 35 * 2 + 36), false}})
        EXPECT_EQ(list.InRegion(CPoint(c.point.x(), c.point.y())), c.hit) << c.point.x() << "," << c.point.y();

    // A click below the last occupied cell chooses nothing.
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, Cell(2, 2));
    EXPECT_TRUE(page.applied.empty());
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, Cell(0, 2));
    // A size of one also proves that the click on the empty cell added nothing later.
    ASSERT_EQ(page.applied.size(), 1u);
    EXPECT_EQ(page.applied.back().index, 10);
    EXPECT_EQ(list.GetCurrentIndex(), 10);
    // The rectangle lies one pixel inside the cell at (0, 70): left 0 + 1, top 70 + 1, and 34
    // pixels each way.
    EXPECT_EQ(list.GetFocusRect(), CRect(1, 71, 35, 105));
}

TEST_F(BrushList, AClickChoosesAndHandsThePresetOnHardWhenTheViewIsIndexed)
{
    page.indexed = true;
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, Cell(3, 1));
    ASSERT_EQ(page.applied.size(), 1u);
    // Column 3 of row 1 is 5 + 3 = 8.
    EXPECT_EQ(page.applied.back().index, 8);
    EXPECT_EQ(page.applied.back().brush, list.Presets().GetAt(8));
    EXPECT_TRUE(page.applied.back().hard);
    EXPECT_TRUE(page.messages.empty());
}

TEST_F(BrushList, OnlyADragOfMoreThanFourPixelsReachesThePage)
{
    const QPoint start = Cell(1, 0);
    QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, start);
    // The limit holds for each axis by itself: this move is about 5.7 pixels long diagonally, yet
    // 4 on either axis, so no drag begins.
    QTest::mouseMove(&list, start + QPoint(4, -4));
    QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, start + QPoint(4, -4));
    EXPECT_TRUE(page.messages.empty());

    QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(&list, start + QPoint(0, 5));
    // This point is below the 140-pixel control. The drag goes on there, and the page gets the
    // point in the list's own coordinates.
    QTest::mouseMove(&list, QPoint(60, 150));
    QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, QPoint(60, 150));
    // Two moves past the limit and the release make three messages; the press itself sends none.
    ASSERT_EQ(page.messages.size(), 3u);
    EXPECT_EQ(page.messages[0].msg, UM_PRESET_DRAG_OVER);
    EXPECT_EQ(page.messages[1].point, CPoint(60, 150));
    EXPECT_EQ(page.messages[2].msg, UM_PRESET_DROP);
    EXPECT_EQ(page.messages[2].point, CPoint(60, 150));
    EXPECT_EQ(list.GetCursorId(), UINT(IDC_ARROW));
}

TEST_F(BrushList, ScrollingMovesTheTopRowWithinTheRows)
{
    list.AddBrush(Preset(4));
    list.Scroll(SB_LINEDOWN, 0);
    EXPECT_EQ(list.GetTopRow(), 1);
    EXPECT_EQ(page.position, 1);
    // With three rows the top row runs from 0 to 2, although all three would fit in the view. The
    // page step reaches 2 and the line step after it has nowhere to go.
    list.Scroll(SB_PAGEDOWN, 0);
    list.Scroll(SB_LINEDOWN, 0);
    EXPECT_EQ(list.GetTopRow(), 2);
    // Only the last row's single cell is left in the region.
    EXPECT_TRUE(list.InRegion(CPoint(10, 10)));
    EXPECT_FALSE(list.InRegion(CPoint(40, 10)));
    // Hit testing counts from the top row: 2 * 5 + 0 = 10.
    EXPECT_EQ(list.HitTest(CPoint(10, 10)), 10);
    list.Scroll(SB_THUMBTRACK, 0);
    EXPECT_EQ(list.GetTopRow(), 0);
    list.Scroll(SB_LINEUP, 0);
    EXPECT_EQ(list.GetTopRow(), 0);
}

TEST_F(BrushList, DeletingTheLastOfSeveralSelectsTheNewLast)
{
    list.SelectBrush(9);
    list.DeleteCurrentBrush();
    EXPECT_EQ(list.Presets().GetCount(), 9);
    EXPECT_EQ(list.GetCurrentIndex(), 8);
    EXPECT_EQ(page.applied.back().index, 8);
    // Nine presets still need two rows, so the bitmap keeps its height.
    EXPECT_EQ(list.GetCells(true)->Height, 71);
}

TEST_F(BrushList, ADropOnACellMovesTheCurrentPresetThere)
{
    // The address identifies the preset after the move, since the list rearranges its entries
    // without replacing the object.
    CBrushInfo* moved = list.Presets().GetAt(1);
    list.SelectBrush(1);
    list.MoveCurrentBrushTo(CPoint(Cell(2, 1).x(), Cell(2, 1).y()));
    EXPECT_EQ(list.Presets().GetAt(7), moved);
    EXPECT_EQ(list.GetCurrentIndex(), 7);
    // Cell (3, 3) would be index 18, past the ten presets, so the drop leaves the order as it is.
    list.MoveCurrentBrushTo(CPoint(Cell(3, 3).x(), Cell(3, 3).y()));
    EXPECT_EQ(list.Presets().GetAt(7), moved);
}

TEST_F(BrushList, ADoubleClickEditsAStandardPresetAndRemakesItsImages)
{
    // The hook has to exist before the double click, because the modal dialog runs inside that
    // call. Its return value ends the dialog as if that button had been pressed.
    ModalDialogHook hook([](QDialog* shown) {
        EXPECT_NE(qobject_cast<CStandardBrushDlg*>(shown), nullptr);
        QLineEdit* size = GetDlgItem<QLineEdit>(shown, CStandardBrushDlg::IDC_SIZE);
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("60"));
        return IDOK;
    });
    QTest::mouseDClick(&list, Qt::LeftButton, Qt::NoModifier, Cell(0, 0));
    EXPECT_EQ(hook.Count(), 1);
    const CBrushInfo* edited = list.Presets().GetAt(0);
    EXPECT_EQ(edited->m_nSize, 60);
    // The tip bitmap is two pixels wider than the brush: 60 + 2.
    EXPECT_EQ(edited->m_bmTipB.Width, 62);
    EXPECT_EQ(page.applied.back().index, 0);
    // The thumbnail shows the reduced tip, black in the middle, where the
    // one-pixel dot left it white.
    EXPECT_EQ(list.GetCells(false)->Row(18)[3 * 18], 0);
}

TEST_F(BrushList, AnImagePresetIsEditedInTheOptionsDialog)
{
    // The type decides which dialog EditBrush opens; a nonstandard preset gets the options dialog.
    list.Presets().GetAt(2)->m_nType = 1;
    ModalDialogHook hook([](QDialog* shown) {
        EXPECT_NE(qobject_cast<CBrushOptionDlg*>(shown), nullptr);
        GetDlgItem<QLineEdit>(shown, CBrushOptionDlg::IDC_NAME)->setText(QStringLiteral("画像"));
        return IDOK;
    });
    list.EditBrush(2);
    EXPECT_EQ(hook.Count(), 1);
    EXPECT_EQ(list.Presets().GetAt(2)->m_strName, QStringLiteral("画像"));
    // Only the name was edited, so the size has to come through the dialog unchanged.
    EXPECT_EQ(list.Presets().GetAt(2)->m_nSize, 3);
}

} // namespace
