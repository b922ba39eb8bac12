/*
 * Stores and loads numbers, strings and object graphs on a QIODevice. Numbers pass through
 * WriteValue and ReadValue, and bytes through Write and Read, which check the mode and the device.
 * Objects and classes share one running index: storing keeps it in m_storedIndex and loading
 * rebuilds it in m_loaded, so both sides must number entries in the same order. Failures leave as
 * exceptions, with no partial result handed back.
 */
#include "platform/Archive.h"

#include <algorithm>
#include <cstring>

#include <QFileDevice>
#include <QtEndian>

#include "platform/Cp932.h"

namespace {

// Tags are told apart by value. The high bit marks a class index, and indices below 0x7FFF fit in
// 16 bits, so the largest short class tag is 0x7FFE | 0x8000 = 0xFFFE and 0xFFFF stays free to
// announce a new class.
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
// String lengths: one byte below kByteLengthEscape, else 16 bits below
// kWordLengthLimit, else kWordLengthEscape and 32 bits. The 16-bit value
// 0xFFFE is never written.
constexpr BYTE kByteLengthEscape = 0xFF;
constexpr WORD kWordLengthLimit = 0xFFFE;
constexpr WORD kWordLengthEscape = 0xFFFF;
constexpr WORD kCountEscape = 0xFFFF;
constexpr int kMaxNesting = 64;

} // namespace

CArchive::CArchive(QIODevice* device, Mode mode) : m_device(device), m_mode(mode)
{
    // The dummy entry takes index 0, so the first class read lands at index 1, where m_nextIndex
    // starts when storing.
    if (IsLoading())
        m_loaded.push_back({nullptr, nullptr});
}

template <class T>
void CArchive::WriteValue(T value)
{
    // The size of T decides how many bytes go out, so a changed parameter type in an operator
    // changes the file format.
    const T little = qToLittleEndian(value);
    Write(&little, sizeof little);
}

template <class T>
T CArchive::ReadValue()
{
    T little;
    Read(&little, sizeof little);
    return qFromLittleEndian(little);
}

CArchive& CArchive::operator<<(BYTE value) { WriteValue(value); return *this; }
CArchive& CArchive::operator<<(WORD value) { WriteValue(value); return *this; }
CArchive& CArchive::operator<<(short value) { WriteValue(value); return *this; }
CArchive& CArchive::operator<<(int value) { WriteValue(value); return *this; }
CArchive& CArchive::operator<<(UINT value) { WriteValue(value); return *this; }
CArchive& CArchive::operator<<(float value) { WriteValue(value); return *this; }
CArchive& CArchive::operator<<(double value) { WriteValue(value); return *this; }

CArchive& CArchive::operator>>(BYTE& value) { value = ReadValue<BYTE>(); return *this; }
CArchive& CArchive::operator>>(WORD& value) { value = ReadValue<WORD>(); return *this; }
CArchive& CArchive::operator>>(short& value) { value = ReadValue<short>(); return *this; }
CArchive& CArchive::operator>>(int& value) { value = ReadValue<int>(); return *this; }
CArchive& CArchive::operator>>(UINT& value) { value = ReadValue<UINT>(); return *this; }
CArchive& CArchive::operator>>(float& value) { value = ReadValue<float>(); return *this; }
CArchive& CArchive::operator>>(double& value) { value = ReadValue<double>(); return *this; }

CArchive& CArchive::operator<<(const QString& text)
{
    WriteStringBytes(ToCp932(text));
    return *this;
}

CArchive& CArchive::operator>>(QString& text)
{
    text = FromCp932(ReadStringBytes());
    return *this;
}

void CArchive::Write(const void* data, size_t size)
{
    // The mode is checked even for an empty block; a size of 0 then leaves the device untouched.
    if (IsLoading())
        throw CArchiveException(CArchiveException::readOnly);
    if (size > 0 && m_device->write(static_cast<const char*>(data), qint64(size)) != qint64(size))
        ThrowWriteError();
}

UINT CArchive::WriteSizedBlock(const std::function<bool(const BlockSink&)>& write)
{
    if (IsLoading())
        throw CArchiveException(CArchiveException::readOnly);
    if (m_device->isSequential())
        return WriteGatheredBlock(write);
    // A zero length is written as a placeholder and overwritten once the size is known. With start
    // at 100 and 10 bytes of data, the end is 114, the value 10 goes to bytes 100 to 103, and the
    // position returns to 114 for whatever follows.
    const qint64 start = m_device->pos();
    *this << UINT(0);
    quint64 size = 0;
    bool deviceFailed = false;
    const bool written = write([&](const char* data, size_t length) {
        deviceFailed = m_device->write(data, qint64(length)) != qint64(length);
        size += length;
        return !deviceFailed;
    });
    // Tested before the writer's own result, because a writer that stops on a refused sink also
    // returns false, and the caller should then see the file error rather than a general archive
    // error.
    if (deviceFailed)
        ThrowWriteError();
    if (!written || size > 0xFFFFFFFFu)
        throw CArchiveException(CArchiveException::genericException);
    const qint64 end = m_device->pos();
    if (!m_device->seek(start))
        ThrowWriteError();
    *this << UINT(size);
    // Without going back to the end, the next write would overwrite the block.
    if (!m_device->seek(end))
        ThrowWriteError();
    return UINT(size);
}

UINT CArchive::WriteGatheredBlock(const std::function<bool(const BlockSink&)>& write)
{
    // The length goes out before the data and cannot be corrected later on this device, so
    // everything is collected in memory first. If the writer fails, nothing has reached the
    // device.
    QByteArray block;
    const bool written = write([&](const char* data, size_t length) {
        block.append(data, qsizetype(length));
        return true;
    });
    if (!written || quint64(block.size()) > 0xFFFFFFFFu)
        throw CArchiveException(CArchiveException::genericException);
    *this << UINT(block.size());
    Write(block.constData(), size_t(block.size()));
    return UINT(block.size());
}

void CArchive::Read(void* data, size_t size)
{
    if (IsStoring())
        throw CArchiveException(CArchiveException::writeOnly);
    // Checking first means a block that is too short is refused without moving the read position.
    CheckBytesLeft(size);
    if (size > 0 && m_device->read(static_cast<char*>(data), qint64(size)) != qint64(size))
        throw CArchiveException(CArchiveException::endOfFile);
}

QByteArray CArchive::ReadBytes(quint64 size)
{
    // Must come before the allocation: size may stem from a damaged length of up to 4 GiB.
    CheckBytesLeft(size);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    Read(bytes.data(), size_t(size));
    return bytes;
}

qint64 CArchive::BytesLeft() const
{
    const qint64 left = m_device->isSequential() ? m_device->bytesAvailable()
                                                 : m_device->size() - m_device->pos();
    // A position beyond the end gives a negative difference; turned into an unsigned number by
    // CheckBytesLeft it would pass as an enormous remainder.
    return std::max<qint64>(left, 0);
}

void CArchive::CheckBytesLeft(quint64 size) const
{
    if (size > quint64(BytesLeft()))
        throw CArchiveException(CArchiveException::endOfFile);
}

void CArchive::WriteStringBytes(QByteArrayView bytes)
{
    // Picks the shortest form that holds the length: 254 is the single byte FE, 300 becomes FF 2C
    // 01, and 65534 needs FF FF FF and then four bytes. The limits must match those in
    // ReadStringBytes.
    const quint64 size = quint64(bytes.size());
    if (size < kByteLengthEscape) {
        *this << BYTE(size);
    } else if (size < kWordLengthLimit) {
        *this << kByteLengthEscape << WORD(size);
    } else if (size <= 0xFFFFFFFFu) {
        *this << kByteLengthEscape << kWordLengthEscape << DWORD(size);
    } else {
        throw CArchiveException(CArchiveException::genericException);
    }
    Write(bytes.data(), size_t(size));
}

QByteArray CArchive::ReadStringBytes()
{
    const BYTE byteLength = ReadValue<BYTE>();
    if (byteLength < kByteLengthEscape)
        return ReadBytes(byteLength);
    const WORD wordLength = ReadValue<WORD>();
    if (wordLength < kWordLengthLimit)
        return ReadBytes(wordLength);
    // 0xFFFE is no length form of these files.
    if (wordLength != kWordLengthEscape)
        throw CArchiveException(CArchiveException::genericException);
    return ReadBytes(ReadValue<DWORD>());
}

void CArchive::WriteCount(DWORD count)
{
    // 65534 still takes two bytes; 65535 equals the escape itself and so goes out as the escape
    // followed by 32 bits.
    if (count < kCountEscape) {
        *this << WORD(count);
    } else {
        *this << kCountEscape << count;
    }
}

DWORD CArchive::ReadCount()
{
    const WORD count = ReadValue<WORD>();
    return count == kCountEscape ? ReadValue<DWORD>() : count;
}

void CArchive::WriteObject(const CObject* object)
{
    // Objects are recognised by address, so each one must stay alive while the archive stores; a
    // new object at a freed address would be written as a reference to the old one.
    const auto found = m_storedIndex.find(object);
    if (found != m_storedIndex.end()) {
        WriteIndex(found->second, false);
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // The index is given before Serialize, so an object that refers back to itself ends in a
    // back-reference instead of endless recursion. For two flat objects of one class, the class
    // gets 1, the first object 2 and the second object 3.
    m_storedIndex.emplace(object, m_nextIndex++);
    // Serialize serves both directions; storing leaves the object as it is.
    const_cast<CObject*>(object)->Serialize(*this);
}

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    const auto found = m_storedIndex.find(cls);
    if (found != m_storedIndex.end()) {
        WriteIndex(found->second, true);
        return;
    }
    // A class that cannot be created could never be read back.
    if (!cls->m_pfnCreateObject)
        throw CArchiveException(CArchiveException::badClass);
    // The name is stored with a 16-bit length and without its terminating zero.
    const QByteArrayView name(cls->m_lpszClassName);
    *this << kNewClassTag << WORD(cls->m_wSchema) << WORD(name.size());
    Write(name.data(), size_t(name.size()));
    m_storedIndex.emplace(cls, m_nextIndex++);
}

void CArchive::WriteIndex(DWORD index, bool isClass)
{
    if (index < kBigObjectTag) {
        *this << WORD(isClass ? (kClassTag | index) : index);
    } else {
        *this << kBigObjectTag << DWORD(isClass ? (kBigClassTag | index) : index);
    }
}

CObject* CArchive::ReadObject(ClassList allowed, bool* created)
{
    if (created)
        *created = false;
    // The new-class tag is tested first because it has the class bit set too. Otherwise 0x8003
    // means a new object of the class at index 3, 0x0004 means the object at index 4, and 0x7FFF
    // says that a 32-bit index follows with its own class bit.
    const WORD tag = ReadValue<WORD>();
    if (tag == kNewClassTag)
        return CreateAndLoad(ReadNewClass(), allowed, created);
    DWORD index = tag & ~kClassTag;
    bool isClass = (tag & kClassTag) != 0;
    if (tag == kBigObjectTag) {
        const DWORD big = ReadValue<DWORD>();
        index = big & ~kBigClassTag;
        isClass = (big & kBigClassTag) != 0;
    }
    // The reference points into m_loaded, which CreateAndLoad enlarges, so entry must not be used
    // after that call.
    const LoadedEntry& entry = LoadedAt(index);
    if (isClass) {
        if (!entry.cls)
            throw CArchiveException(CArchiveException::badIndex);
        return CreateAndLoad(entry.cls, allowed, created);
    }
    if (!entry.object)
        throw CArchiveException(CArchiveException::badIndex);
    if (std::find(allowed.begin(), allowed.end(), entry.object->GetRuntimeClass()) == allowed.end())
        throw CArchiveException(CArchiveException::badClass);
    return entry.object;
}

const CArchive::LoadedEntry& CArchive::LoadedAt(DWORD index) const
{
    // Index 0 is the null object, which these files never hold.
    if (index == 0 || index >= m_loaded.size())
        throw CArchiveException(CArchiveException::badIndex);
    return m_loaded[index];
}

const CRuntimeClass* CArchive::ReadNewClass()
{
    const WORD schema = ReadValue<WORD>();
    const WORD nameLength = ReadValue<WORD>();
    const CRuntimeClass* cls = CRuntimeClass::Load(ReadBytes(nameLength), schema);
    // The class takes its index here, ahead of its first object, just as WriteClass numbers it.
    m_loaded.push_back({cls, nullptr});
    return cls;
}

CObject* CArchive::CreateAndLoad(const CRuntimeClass* cls, ClassList allowed, bool* created)
{
    // Checked before creation, so a file cannot make the program build an object of a class the
    // caller did not ask for.
    if (std::find(allowed.begin(), allowed.end(), cls) == allowed.end())
        throw CArchiveException(CArchiveException::badClass);
    // Records that hold objects recurse; a hostile file must not be able to
    // nest them until the stack runs out.
    if (m_nesting >= kMaxNesting)
        throw CArchiveException(CArchiveException::genericException);
    // The unique_ptr destroys the half-read object if Serialize throws. The entry in m_loaded and
    // the nesting count are not rolled back, which is why the archive is finished after an
    // exception.
    std::unique_ptr<CObject> object(cls->CreateObject());
    if (!object)
        throw CArchiveException(CArchiveException::badClass);
    // The index is taken before the record is read, so that objects inside
    // the record count after this one, as they did when it was written.
    m_loaded.push_back({nullptr, object.get()});
    ++m_nesting;
    object->Serialize(*this);
    --m_nesting;
    if (created)
        *created = true;
    return object.release();
}

void CArchive::Flush()
{
    // Devices that are not files have nothing to flush here and pass silently.
    auto* file = qobject_cast<QFileDevice*>(m_device);
    if (file && !file->flush())
        ThrowWriteError();
}

void CArchive::ThrowWriteError() const
{
    // A file can name its error and path; other devices yield the general cause with an empty
    // name.
    const auto* file = qobject_cast<const QFileDevice*>(m_device);
    if (!file)
        throw CFileException(CFileException::genericException);
    throw CFileException(CFileException::CauseFromFileError(file->error()), file->fileName());
}
