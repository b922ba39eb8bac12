/*
 * Drives the gradation tool with mouse messages and reads the painted layer back pixel by pixel,
 * along with the undo count. The fixture's Drag turns two points into press, move and release on a
 * small document. A linear gradient runs from position 100 at the press to position 0 at the
 * release, so by default the foreground colour is at the press. The last case checks instead that
 * a changed style list reaches its file when the tool is destroyed.
 */
#include "tools/CGradationTool.h"

#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdlib>
#include <string>

namespace {

using tooltest::PaintDocument;
using tooltest::PixelAt;

// Pure red and pure blue, so the Red and Blue helpers each measure the share of one end of the
// gradient.
constexpr COLORREF kBack = RGB(255, 0, 0);
constexpr COLORREF kFore = RGB(0, 0, 255);

struct GradationFixture {
    explicit GradationFixture(int w = 40, int h = 20, bool synchronousUndo = true)
        : paint(w, h, FILL_WHITE, RGB(255, 255, 255), synchronousUndo)
    {
        tool.InitDefaults(QString(), kBack, kFore);
    }

    void Drag(POINT from, POINT to)
    {
        tool.OnLButtonDown(&paint.view, MK_LBUTTON, &from);
        tool.OnMouseMove(&paint.view, MK_LBUTTON, &to);
        tool.OnLButtonUp(&paint.view, 0, &to);
    }
    int Red(int x, int y) const { return GetRValue(PixelAt(paint.layer, x, y)); }
    int Blue(int x, int y) const { return GetBValue(PixelAt(paint.layer, x, y)); }

    PaintDocument paint;
    CGradationTool tool;
};

TEST(GradationToolTest, LinearDragPutsTheForegroundAtThePressAndIsOneUndoStep)
{
    GradationFixture f;
    const int before = f.paint.manager.GetUndoCount();
    f.Drag(POINT{10, 5}, POINT{30, 5});
    EXPECT_EQ(PixelAt(f.paint.layer, 0, 0), kFore);
    EXPECT_EQ(PixelAt(f.paint.layer, 10, 19), kFore);
    EXPECT_EQ(PixelAt(f.paint.layer, 30, 0), kBack);
    EXPECT_EQ(PixelAt(f.paint.layer, 39, 10), kBack);
    // x = 20 is half way from 10 to 30, which makes both channels 127.5; the tolerance leaves the
    // rounding open.
    EXPECT_NEAR(f.Blue(20, 7), 128, 1);
    EXPECT_NEAR(f.Red(20, 7), 127, 1);
    EXPECT_EQ(f.paint.manager.GetUndoCount(), before + 1);
    EXPECT_TRUE(f.paint.doc.IsModified());
}

TEST(GradationToolTest, ClickOrDirectionlessDragPaintsNothing)
{
    GradationFixture f;
    const std::string before = tooltest::LayerBytes(f.paint.layer);
    const int steps = f.paint.manager.GetUndoCount();
    POINT p{5, 5};
    f.tool.OnLButtonDown(&f.paint.view, MK_LBUTTON, &p);
    f.tool.OnLButtonUp(&f.paint.view, 0, &p);
    // Zoomed in, the mouse moves while the image point stays.
    f.paint.view.sink.zoom = 4.0;
    // At zoom 4 both (4, 4) and (5, 5) fall on image point (1, 1), so the drag has no direction.
    f.Drag(POINT{4, 4}, POINT{5, 5});
    EXPECT_TRUE(tooltest::LayerBytes(f.paint.layer) == before);
    EXPECT_EQ(f.paint.manager.GetUndoCount(), steps);

    // A radial drag without a radius fills with stop 0.
    f.tool.SetKind(GradientKind::Elliptical);
    f.Drag(POINT{4, 4}, POINT{5, 5});
    EXPECT_EQ(PixelAt(f.paint.layer, 0, 0), kBack);
    EXPECT_EQ(PixelAt(f.paint.layer, 39, 19), kBack);
    EXPECT_EQ(f.paint.manager.GetUndoCount(), steps + 1);
}

TEST(GradationToolTest, EveryKindPaintsWithinTheSelectionOnly)
{
    for (const GradientKind kind :
         {GradientKind::Linear, GradientKind::Conic, GradientKind::Elliptical, GradientKind::Rectangular}) {
        GradationFixture f;
        f.paint.Select(CRect(10, 5, 30, 15));
        f.tool.SetKind(kind);
        f.Drag(POINT{20, 10}, POINT{28, 10});
        EXPECT_EQ(PixelAt(f.paint.layer, 5, 10), RGB(255, 255, 255)) << int(kind);
        EXPECT_EQ(PixelAt(f.paint.layer, 20, 2), RGB(255, 255, 255)) << int(kind);
        EXPECT_NE(PixelAt(f.paint.layer, 20, 10), RGB(255, 255, 255)) << int(kind);
        // The press point: position 100 for linear and radial, 0 for conic
        // (its start angle runs through it).
        if (kind != GradientKind::Conic) {
            EXPECT_EQ(PixelAt(f.paint.layer, 20, 10), kFore) << int(kind);
        }
        else
            EXPECT_EQ(PixelAt(f.paint.layer, 25, 10), kBack);
    }
}

TEST(GradationToolTest, TransparentStopsCoverInProportion)
{
    GradationFixture f;
    const std::array<GradientStop, 2> opacities{{{0, 0}, {100, 100}}};
    f.tool.Current().SetOpacityStops(opacities);
    f.Drag(POINT{0, 0}, POINT{39, 0});
    EXPECT_EQ(PixelAt(f.paint.layer, 0, 3), kFore);               // 100 %: all paint
    EXPECT_EQ(PixelAt(f.paint.layer, 39, 3), RGB(255, 255, 255));  // 0 %: none
    // About half way: half the paint over white, whose green the paint lacks.
    EXPECT_NEAR(GetGValue(PixelAt(f.paint.layer, 20, 3)), 255 - 0.487 * 255, 3);
}

// The history's worker still copies the first drag's rows when the second
// drag paints over them.
TEST(GradationToolTest, UndoingTheSecondOfTwoQuickDragsOnTheWorkerGivesBackTheFirst)
{
    GradationFixture expected(640, 640);
    expected.Drag(POINT{0, 0}, POINT{639, 639});
    const std::string want = tooltest::LayerBytes(expected.paint.layer);
    GradationFixture f(640, 640, false);
    // The rounds can share one document because the opaque gradient covers the whole canvas,
    // leaving nothing of the round before.
    for (int round = 0; round < 3; ++round) {
        f.Drag(POINT{0, 0}, POINT{639, 639});
        f.Drag(POINT{639, 0}, POINT{0, 639});
        ASSERT_TRUE(f.paint.manager.Undo());
        // The layer is fetched from the document again, so the check does not depend on the layer
        // object outliving the undo.
        EXPECT_TRUE(tooltest::LayerBytes(f.paint.doc.GetCurrentLayer()) == want) << "round " << round;
    }
}

TEST(GradationToolTest, ChangedStylesAreWrittenWhenTheToolGoes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GradStyle.cfg"));
    {
        // The inner scope matters: the file is written when the tool is destroyed, so it can be
        // checked once the block ends.
        CGradationTool tool;
        tool.InitDefaults(dir.path(), kBack, kFore);
        EXPECT_EQ(tool.StyleFilePath(), path);
        EXPECT_EQ(tool.Current().Name(), CGradation::StandardName());
    }
    EXPECT_FALSE(QFile::exists(path));  // unchanged: nothing written
    {
        CGradationTool tool;
        tool.InitDefaults(dir.path(), kBack, kFore);
        tool.Styles().Append(tool.Current());
    }
    GradationStyles read;
    ASSERT_TRUE(read.Read(path));
    // The tool's current gradation is not in the list by itself: the count of 1 comes from the
    // Append alone.
    EXPECT_EQ(read.Count(), 1);
}

} // namespace
