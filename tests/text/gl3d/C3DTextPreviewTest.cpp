#include <QTest>
#include <gtest/gtest.h>

#include "text/gl3d/C3DTextPreview.h"

// The drag table: which field moves, and which way an upward or rightward
// drag moves it.
TEST(C3DTextPreview, DragModesChangeTheirFields)
{
    struct Case {
        int mode, dx, dy;
        float CText3D::*field;
        float expected;
    };
    const Case cases[] = {
        {101, 50, 30, &CText3D::m_fRotateX, 10.0f},
        {102, 30, 50, &CText3D::m_fRotateY, 10.0f},
        {103, 30, 50, &CText3D::m_fRotateZ, 10.0f},
        {104, 50, 0, &CText3D::m_fScaleX, 1.5f},
        {105, 0, -50, &CText3D::m_fScaleY, 1.5f},  // upward: larger
        {106, 0, -50, &CText3D::m_fScaleZ, 1.5f},
        {107, 20, 0, &CText3D::m_fLightX, 1.0f},
        {107, 0, -20, &CText3D::m_fLightY, 1.0f},
        {108, 0, 20, &CText3D::m_fLightZ, 2.0f},
        {109, 50, 0, &CText3D::m_fMoveX, 0.5f},
        {109, 0, -50, &CText3D::m_fMoveY, 0.5f},  // upward: up
        {110, 0, -20, &CText3D::m_fDistance, 10.0f},
    };
    for (const Case& c : cases) {
        CText3D model;
        C3DTextPreview::ApplyDrag(model, c.mode, c.dx, c.dy);
        EXPECT_NEAR(model.*c.field, c.expected, 1e-5) << c.mode;
    }
}

TEST(C3DTextPreview, AnglesWrapPast180AndDistanceStaysInItsRange)
{
    CText3D model;
    for (int i = 0; i < 54; ++i)
        C3DTextPreview::ApplyDrag(model, 100, 10, 0);
    EXPECT_NEAR(model.m_fRotateY, 180.0f, 1e-3);
    C3DTextPreview::ApplyDrag(model, 100, 3, 0);
    EXPECT_NEAR(model.m_fRotateY, -179.0f, 1e-3);
    C3DTextPreview::ApplyDrag(model, 100, 0, -543);
    EXPECT_NEAR(model.m_fRotateX, 179.0f, 1e-3);

    for (const int dy : {5000, -5000}) {
        C3DTextPreview::ApplyDrag(model, 110, 0, dy);
        EXPECT_EQ(model.m_fDistance, dy > 0 ? 20.0f : -30.0f);
    }
}

// A drag in the control changes its model step by step and tells the owner
// after each step; without an owner it changes the model just the same.
TEST(C3DTextPreview, DraggingTellsTheOwner)
{
    for (const bool owned : {true, false}) {
        C3DTextPreview preview;
        preview.resize(300, 200);
        preview.AttachGL();
        preview.SetDragMode(102);
        int told = 0;
        if (owned)
            preview.SetOwner([&told] { ++told; });
        QTest::mousePress(&preview, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(&preview, QPoint(40, 10));
        QTest::mouseMove(&preview, QPoint(70, 10));
        QTest::mouseRelease(&preview, Qt::LeftButton, {}, QPoint(70, 10));
        QTest::mouseMove(&preview, QPoint(100, 10));
        EXPECT_NEAR(preview.Model().m_fRotateY, 20.0f, 1e-4);
        EXPECT_EQ(told, owned ? 2 : 0);
    }
}
