#pragma once

// ".k3d" files as our own writer makes them: the text image's size and the
// model's record at the start of the 512-byte block that ends the file,
// after `lead` bytes of the companion program's own.

#include <QBuffer>
#include <QByteArray>

#include "platform/Archive.h"
#include "text/gl3d/CText3D.h"
#include "text/gl3d/Text3DFile.h"

inline QByteArray Make3DTextFile(CText3D& model, int width, int height, int lead = 64)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CArchive ar(&buffer, CArchive::store);
        ar << width << height;
        model.Serialize(ar);
    }
    QByteArray block = buffer.data();
    block.append(QByteArray(k3DTextBlockBytes - block.size(), '\0'));
    return QByteArray(lead, '\x5a') + block;
}
