#pragma once

// A binary archive on a QIODevice in the byte layout of the editor's files:
// little-endian numbers, length-prefixed strings in code page 932, and
// objects tagged with their class name, schema and back-reference indices.
// Reading is bounded by the bytes the device still holds, so a damaged
// length raises CArchiveException instead of allocating or reading past the
// end. An archive that has thrown is not used any further.

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include "platform/ArchiveException.h"
#include "platform/CObject.h"
#include "platform/WinTypes.h"

class CArchive {
public:
    enum Mode { store = 0, load = 1 };
    using ClassList = std::span<const CRuntimeClass* const>;

    // The device must stay open for the archive's lifetime.
    CArchive(QIODevice* device, Mode mode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    CArchive& operator<<(BYTE value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(short value);
    CArchive& operator<<(int value);
    CArchive& operator<<(UINT value);
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    CArchive& operator<<(const QString& text);

    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(short& value);
    CArchive& operator>>(int& value);
    CArchive& operator>>(UINT& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    CArchive& operator>>(QString& text);

    // Raw blocks. A read that the device cannot fill throws endOfFile before
    // anything is read.
    void Write(const void* data, size_t size);
    void Read(void* data, size_t size);
    QByteArray ReadBytes(quint64 size);

    // A length-prefixed block whose size is known only once it is written:
    // write hands its bytes to the sink it is given (on this thread), and the
    // 32-bit length before them is set afterwards, or, on a device that
    // cannot seek, the block is gathered first. A write that returns false
    // or a block of 4 GiB or more raises CArchiveException; a device that
    // fails, CFileException. Answers the block's length.
    using BlockSink = std::function<bool(const char* data, size_t size)>;
    UINT WriteSizedBlock(const std::function<bool(const BlockSink&)>& write);

    // Progress of the whole operation, stepped by records deep inside it.
    void SetProgress(std::function<void(int steps)> progress) { m_progress = std::move(progress); }
    void StepProgress(int steps) const
    {
        if (m_progress)
            m_progress(steps);
    }

    // Bytes between the read position and the end of the device.
    qint64 BytesLeft() const;
    // Throws endOfFile when fewer than size bytes are left; a reader calls it
    // with count times element size before it allocates for a count.
    void CheckBytesLeft(quint64 size) const;

    // Archive strings as bytes, for text that must not pass through the code
    // page (scrambled tags may hold any byte).
    void WriteStringBytes(QByteArrayView bytes);
    QByteArray ReadStringBytes();

    // The element count of a list: 16 bits, or 0xFFFF and 32 bits.
    void WriteCount(DWORD count);
    DWORD ReadCount();

    // Writes the object with its class tag and record the first time, and a
    // back-reference after that. The object must not be null.
    void WriteObject(const CObject* object);
    // Reads one object whose class must be one of allowed. A new object
    // belongs to the caller; a back-reference gives the object read before,
    // which must still exist. created, when given, tells which it was.
    CObject* ReadObject(ClassList allowed, bool* created = nullptr);
    CObject* ReadObject(std::initializer_list<const CRuntimeClass*> allowed, bool* created = nullptr)
    {
        return ReadObject(ClassList(allowed.begin(), allowed.size()), created);
    }

    // An object list: the count, then each element as WriteObject writes it.
    template <class Range>
    void WriteObjectList(const Range& objects);
    // Reads an object list whose elements are each a new object of an allowed
    // class that is a T. A back-reference would give two owners to one
    // object, so it is an archive error here.
    template <class T = CObject>
    std::vector<std::unique_ptr<T>> ReadObjectList(ClassList allowed);
    template <class T = CObject>
    std::vector<std::unique_ptr<T>> ReadObjectList(std::initializer_list<const CRuntimeClass*> allowed)
    {
        return ReadObjectList<T>(ClassList(allowed.begin(), allowed.size()));
    }

    // Hands buffered bytes to a file; throws CFileException when that fails.
    void Flush();

private:
    // What an index read from the archive stands for: a class or an object.
    struct LoadedEntry {
        const CRuntimeClass* cls;
        CObject* object;
    };

    template <class T>
    void WriteValue(T value);
    template <class T>
    T ReadValue();

    [[noreturn]] void ThrowWriteError() const;
    void WriteClass(const CRuntimeClass* cls);
    void WriteIndex(DWORD index, bool isClass);
    const LoadedEntry& LoadedAt(DWORD index) const;
    const CRuntimeClass* ReadNewClass();
    CObject* CreateAndLoad(const CRuntimeClass* cls, ClassList allowed, bool* created);

    UINT WriteGatheredBlock(const std::function<bool(const BlockSink&)>& write);

    QIODevice* m_device;
    Mode m_mode;
    std::function<void(int)> m_progress;
    // Storing: the index given to each class and object written, counted
    // from 1 in one sequence.
    std::unordered_map<const void*, DWORD> m_storedIndex;
    DWORD m_nextIndex = 1;
    // Loading: entry i is what index i stands for; entry 0 is unused.
    std::vector<LoadedEntry> m_loaded;
    // Loading: how many records are being read inside one another.
    int m_nesting = 0;
};

template <class Range>
void CArchive::WriteObjectList(const Range& objects)
{
    WriteCount(DWORD(std::size(objects)));
    for (const auto& object : objects)
        WriteObject(&*object);
}

template <class T>
std::vector<std::unique_ptr<T>> CArchive::ReadObjectList(ClassList allowed)
{
    const DWORD count = ReadCount();
    // Every element takes at least its 16-bit tag. The vector grows with
    // what is read, not with what the count claims.
    CheckBytesLeft(quint64(count) * sizeof(WORD));
    std::vector<std::unique_ptr<T>> objects;
    for (DWORD i = 0; i < count; ++i) {
        bool created = false;
        CObject* object = ReadObject(allowed, &created);
        if (!created)
            throw CArchiveException(CArchiveException::badIndex);
        std::unique_ptr<CObject> owned(object);
        T* typed = dynamic_cast<T*>(owned.get());
        if (!typed)
            throw CArchiveException(CArchiveException::badClass);
        owned.release();
        objects.emplace_back(typed);
    }
    return objects;
}
