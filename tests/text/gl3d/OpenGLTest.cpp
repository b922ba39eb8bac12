#include <GL/gl.h>
#include <gtest/gtest.h>

#include "text/gl3d/COpenGL.h"

namespace {

// Clears its picture with its own colour, so a frame shows whose context drew it.
class ClearScene : public COpenGL {
public:
    explicit ClearScene(float red) : m_red(red) {}
    BOOL DrawScene() override
    {
        glClearColor(m_red, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return TRUE;
    }

private:
    float m_red;
};

} // namespace

// The gl* calls must reach Mesa's software renderer, not the GL dispatcher
// that Qt links, or every frame stays empty.
TEST(OpenGL, RendererIsMesaSoftware)
{
    COpenGL gl;
    ASSERT_TRUE(gl.Create(8, 8));
    const QString renderer = gl.GetRendererName();
    EXPECT_TRUE(renderer.contains(QLatin1String("llvmpipe")) || renderer.contains(QLatin1String("softpipe")))
        << renderer.toStdString();
}

TEST(OpenGL, ObjectsDrawOnlyIntoTheirOwnPictures)
{
    ClearScene read(0.0f), shown(1.0f);
    ASSERT_TRUE(read.Create(5, 3, FALSE));
    ASSERT_TRUE(shown.Create(4, 4));
    shown.Render();
    read.Render();
    shown.Render();

    for (int i = 0; i < 5 * 3; ++i) {
        const unsigned char* p = read.GetPixels() + 4 * i;
        EXPECT_EQ(p[0] * 0x10000 + p[1] * 0x100 + p[2], 0x0000FF) << i;
    }
    EXPECT_EQ(shown.GetFrontImage().pixel(3, 3), qRgb(255, 0, 255));
    // A single buffer is the caller's to read: there is no front picture.
    EXPECT_TRUE(read.GetFrontImage().isNull());
}
