#pragma once

// One OpenGL 1.x rendering context on Mesa's software renderer (OSMesa)
// and the picture it draws into, a buffer of its own: read by the caller
// after each frame (as a layer is rendered) or, double-buffered, shown by
// a window (the preview: its front picture changes only when a frame is
// complete). The object draws nothing itself: the scene comes from the
// virtual operations a subclass overrides.
//
// Every object has its own context, and it is current only for the length
// of a ContextScope around that object's GL work; the context current
// before is current again afterwards. So two objects never draw into each
// other's pictures, whatever order their operations come in.
// User-interface thread only (the current context is per thread).

#include <vector>

#include <QImage>
#include <QString>

#include "platform/WinTypes.h"

struct osmesa_context;

class COpenGL {
public:
    COpenGL() = default;
    virtual ~COpenGL();
    COpenGL(const COpenGL&) = delete;
    COpenGL& operator=(const COpenGL&) = delete;

    // The largest picture side rendered at once; larger pictures are drawn
    // in tiles.
    static constexpr int kMaxSide = 4096;

    // Projection and viewport for a target size.
    virtual BOOL SetupViewport(int cx, int cy);
    // One-time GL state, from InitGL.
    virtual BOOL InitScene();
    // One frame, from Render.
    virtual BOOL DrawScene();

    // A context drawing into a buffer of width x height (1 to kMaxSide
    // each); double-buffered, each frame goes on to the front picture.
    // FALSE when none is made.
    BOOL Create(int width, int height, BOOL doubleBuffered = TRUE);
    // The buffer at a new size (a window that was resized).
    BOOL SetBufferSize(int width, int height);
    BOOL HasContext() const { return m_context != nullptr; }

    // InitScene with the context current.
    void InitGL();
    // One frame: DrawScene, finished; then, double-buffered, on to the
    // front picture. TRUE.
    BOOL Render();
    // Releases the context; the object can be created again.
    void Destroy();

    // The last complete frame of a double-buffered object, top row first.
    const QImage& GetFrontImage() const { return m_front; }
    // The buffer after Render: red, green, blue, alpha, bottom row first,
    // GetBufferWidth() pixels a row.
    const unsigned char* GetPixels() const { return m_buffer.data(); }
    int GetBufferWidth() const { return m_width; }
    int GetBufferHeight() const { return m_height; }
    // The renderer's name (GL_RENDERER), empty without a context.
    QString GetRendererName();

protected:
    // Makes the object's context current for its lifetime; a scope on an
    // object without context does nothing (IsActive false).
    class ContextScope {
    public:
        explicit ContextScope(COpenGL& gl);
        ~ContextScope();
        ContextScope(const ContextScope&) = delete;
        ContextScope& operator=(const ContextScope&) = delete;
        bool IsActive() const { return m_active; }

    private:
        COpenGL* m_previous;
        bool m_active;
    };

private:
    bool Bind();
    void Swap();

    osmesa_context* m_context = nullptr;
    std::vector<unsigned char> m_buffer;  // RGBA, bottom row first
    int m_width = 0;
    int m_height = 0;
    BOOL m_bDoubleBuffered = FALSE;
    QImage m_front;
};
