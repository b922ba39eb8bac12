#pragma once

// Records in memory: the bytes an object's Serialize stores, and the object
// read back from such bytes.

#include <QBuffer>
#include <QByteArray>

#include "platform/Archive.h"

namespace archivetest {

template <class T>
QByteArray Store(T& object)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    object.Serialize(ar);
    return bytes;
}

template <class T>
void Load(T& object, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    object.Serialize(ar);
}

} // namespace archivetest
