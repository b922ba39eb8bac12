/*
 * Turns a resource id into a Qt cursor, first through a fixed table of system shapes, then through
 * a PNG named after the id. Missing data falls back to something usable: the arrow for a missing
 * image, the centre for a missing hot spot.
 */
#include "platform/Cursors.h"

#include <QImage>
#include <QPixmap>
#include <iterator>

namespace {

struct SystemCursor {
    UINT id;
    Qt::CursorShape shape;
};

const SystemCursor kSystem[] = {
    {IDC_ARROW, Qt::ArrowCursor},       {IDC_IBEAM, Qt::IBeamCursor},     {IDC_WAIT, Qt::WaitCursor},
    {IDC_CROSS, Qt::CrossCursor},       {IDC_UPARROW, Qt::UpArrowCursor}, {IDC_SIZENWSE, Qt::SizeFDiagCursor},
    {IDC_SIZENESW, Qt::SizeBDiagCursor}, {IDC_SIZEWE, Qt::SizeHorCursor}, {IDC_SIZENS, Qt::SizeVerCursor},
    {IDC_SIZEALL, Qt::SizeAllCursor},   {IDC_NO, Qt::ForbiddenCursor},    {IDC_HAND, Qt::PointingHandCursor},
    {IDC_APPSTARTING, Qt::BusyCursor},
};

int HotSpot(const QImage& image, const char* key)
{
    bool ok = false;
    const int v = image.text(QString::fromLatin1(key)).toInt(&ok);
    // QCursor takes a negative hot spot coordinate as the pixmap's centre, so a missing or
    // non-numeric key needs no special case.
    return ok ? v : -1;
}

} // namespace

QCursor LoadCursorById(UINT id, bool* found)
{
    for (const SystemCursor& c : kSystem) {
        if (c.id == id) {
            if (found)
                *found = true;
            return QCursor(c.shape);
        }
    }
    const QImage image(QStringLiteral(":/cursors/%1.png").arg(id));
    if (found)
        *found = !image.isNull();
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(image), HotSpot(image, "HotSpotX"), HotSpot(image, "HotSpotY"));
}
