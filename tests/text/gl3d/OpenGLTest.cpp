#include <GL/gl.h>
#include <gtest/gtest.h>

#include "panels/CDibSection.h"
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
    CDibSection section;
    ASSERT_TRUE(section.Create(5, 3, 24));
    ClearScene onSection(0.0f), onWindow(1.0f);
    ASSERT_TRUE(onSection.CreateOnSection(&section));
    ASSERT_TRUE(onWindow.Create(4, 4));
    onWindow.Render();
    onSection.Render();
    onWindow.Render();

    const auto* bits = static_cast<const unsigned char*>(section.GetBits());
    for (int y = 0; y < 3; ++y) {
        const unsigned char* row = bits + y * section.GetBytesPerLine();
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(row[3 * x] * 0x10000 + row[3 * x + 1] * 0x100 + row[3 * x + 2], 0xFF0000) << x << "," << y;
    }
    EXPECT_EQ(onWindow.GetFrontImage().pixel(3, 3), qRgb(255, 0, 255));
    // A section is the caller's picture: there is no front buffer to swap to.
    EXPECT_TRUE(onSection.GetFrontImage().isNull());
}
