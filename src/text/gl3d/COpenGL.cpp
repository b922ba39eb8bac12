/*
 * Gives each object an off-screen Mesa context and makes it current only while that object works.
 * ContextScope binds on entry and restores the earlier context on exit, with t_current recording
 * which object is bound. Render runs the subclass's DrawScene inside such a scope, and Swap then
 * copies the finished frame to the front picture when the object is double-buffered.
 */
#include "text/gl3d/COpenGL.h"

#include <GL/osmesa.h>


namespace {

// The object whose context is current on this thread; nullptr for none.
thread_local COpenGL* t_current = nullptr;

// The requested pixel format: 24 colour bits with 32 depth bits; Mesa
// builds without a 32-bit depth buffer get 24.
OSMesaContext NewContext()
{
    for (const GLint depth : {32, 24})
        if (OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, depth, 0, 0, nullptr))
            return context;
    return nullptr;
}

void ReleaseCurrent()
{
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
}

} // namespace

COpenGL::ContextScope::ContextScope(COpenGL& gl) : m_previous(t_current), m_active(gl.m_context != nullptr)
{
    // When this object is already current, nothing is bound, so scopes can be nested freely, as
    // when InitScene opens another one.
    if (m_active && m_previous != &gl)
        m_active = gl.Bind();
}

COpenGL::ContextScope::~ContextScope()
{
    // An inner scope on the same object changed nothing and restores nothing. Otherwise the
    // previous object is bound again, or the thread is left without a context.
    if (!m_active || t_current == m_previous)
        return;
    if (m_previous && m_previous->Bind())
        return;
    ReleaseCurrent();
    t_current = nullptr;
}

COpenGL::~COpenGL()
{
    // Subclass parts are gone by now, so a subclass has to delete its own GL objects in its own
    // destructor.
    Destroy();
}

BOOL COpenGL::SetupViewport(int, int)
{
    return TRUE;
}

BOOL COpenGL::InitScene()
{
    return TRUE;
}

BOOL COpenGL::DrawScene()
{
    return TRUE;
}

bool COpenGL::Bind()
{
    // Mesa keeps the raw buffer address, so Bind must run again whenever m_buffer is reallocated.
    if (!OSMesaMakeCurrent(m_context, m_buffer.data(), GL_UNSIGNED_BYTE, m_width, m_height))
        return false;
    t_current = this;
    return true;
}

BOOL COpenGL::Create(int width, int height, BOOL doubleBuffered)
{
    // The old context goes first, so a failed Create leaves the object without one.
    Destroy();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return FALSE;
    m_context = NewContext();
    if (!m_context)
        return FALSE;
    m_width = width;
    m_height = height;
    m_buffer.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    m_bDoubleBuffered = doubleBuffered;
    m_front = doubleBuffered ? QImage(width, height, QImage::Format_RGB32) : QImage();
    m_front.fill(Qt::black);
    return TRUE;
}

BOOL COpenGL::SetBufferSize(int width, int height)
{
    if (!m_context || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return FALSE;
    if (width == m_width && height == m_height)
        return TRUE;
    m_width = width;
    m_height = height;
    m_buffer.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    // The context must see the new buffer before it draws again.
    if (t_current == this)
        Bind();
    return TRUE;
}

void COpenGL::InitGL()
{
    ContextScope scope(*this);
    if (scope.IsActive())
        InitScene();
}

BOOL COpenGL::Render()
{
    ContextScope scope(*this);
    if (!scope.IsActive())
        return TRUE;
    DrawScene();
    // The pixels are complete only after the renderer has finished.
    glFinish();
    if (m_bDoubleBuffered)
        Swap();
    return TRUE;
}

void COpenGL::Swap()
{
    // The front picture changes size only here, so the previous frame stays available until a new
    // one is complete.
    if (m_front.width() != m_width || m_front.height() != m_height)
        m_front = QImage(m_width, m_height, QImage::Format_RGB32);
    for (int y = 0; y < m_height; ++y) {
        // GL stores the bottom row first: in a picture 200 high, front row 0 is read from buffer
        // row 199.
        const unsigned char* src = m_buffer.data() + std::size_t(m_height - 1 - y) * std::size_t(m_width) * 4;
        auto* dst = reinterpret_cast<QRgb*>(m_front.scanLine(y));
        for (int x = 0; x < m_width; ++x, src += 4)
            dst[x] = qRgb(src[0], src[1], src[2]);
    }
}

void COpenGL::Destroy()
{
    if (!m_context)
        return;
    // The context is released before it is destroyed, so t_current never points to an object
    // without one.
    if (t_current == this) {
        ReleaseCurrent();
        t_current = nullptr;
    }
    OSMesaDestroyContext(m_context);
    m_context = nullptr;
    m_buffer.clear();
    m_width = m_height = 0;
}

QString COpenGL::GetRendererName()
{
    ContextScope scope(*this);
    if (!scope.IsActive())
        return QString();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? QString::fromLatin1(name) : QString();
}
