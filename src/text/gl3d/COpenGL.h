#pragma once

// One OpenGL 1.x rendering context on Mesa's software renderer (OSMesa)
// and the picture it draws into: the caller's off-screen section (24 bits,
// rows bottom-up, as a layer is rendered) or a buffer of its own that a
// window shows (the preview; double-buffered: the front picture changes
// only when a frame is complete). The object draws nothing itself: the
// scene comes from the virtual operations a subclass overrides.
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

class CDibSection;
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

    // A context drawing into a buffer of its own of width x height (at
    // least 1 x 1), shown through GetFrontImage; FALSE when none is made.
    BOOL Create(int width, int height);
    // A context drawing into the section, which must be 24 bits and outlive
    // it (or see Destroy first); FALSE when none is made.
    BOOL CreateOnSection(CDibSection* section);
    // The own buffer at a new size (a window that was resized).
    BOOL SetBufferSize(int width, int height);
    BOOL HasContext() const { return m_context != nullptr; }

    // InitScene with the context current.
    void InitGL();
    // One frame: DrawScene, then the pixels into the section, or into the
    // front picture for a double-buffered object. TRUE.
    BOOL Render();
    // Releases the context; the object can be created again.
    void Destroy();

    // The last complete frame of a double-buffered object, top row first.
    const QImage& GetFrontImage() const { return m_front; }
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

    int GetBufferWidth() const { return m_width; }
    int GetBufferHeight() const { return m_height; }

private:
    BOOL CreateContext(int width, int height);
    bool Bind();
    void CopyToSection() const;
    void Swap();

    osmesa_context* m_context = nullptr;
    std::vector<unsigned char> m_buffer;  // RGBA, bottom row first
    int m_width = 0;
    int m_height = 0;
    BOOL m_bDoubleBuffered = FALSE;
    CDibSection* m_pSection = nullptr;    // the caller's; nullptr for an own buffer
    QImage m_front;
};
