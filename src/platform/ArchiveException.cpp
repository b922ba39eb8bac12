/*
 * Gives the file and archive exceptions their short texts and translates Qt's file errors into the
 * causes that CFileException carries.
 */
#include "platform/ArchiveException.h"

const char* CArchiveException::what() const noexcept
{
    // Indexed by m_cause, so the texts must keep the order and number of CArchiveException::Cause;
    // a new cause needs its text at the same place.
    static constexpr const char* kTexts[] = {
        "no archive error",  "archive error",        "write to a loading archive",
        "unexpected end of archive", "read from a storing archive", "bad object index",
        "unexpected class",  "unexpected schema",
    };
    return kTexts[m_cause];
}

const char* CFileException::what() const noexcept
{
    return m_cause == none ? "no file error" : "file error";
}

CFileException::Cause CFileException::CauseFromFileError(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::NoError:
        return none;
    case QFileDevice::ResourceError:
        return diskFull;
    case QFileDevice::PermissionsError:
        return accessDenied;
    case QFileDevice::PositionError:
        return badSeek;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::FatalError:
        return hardIO;
    // Errors without a closer counterpart, such as a failed open, end up here.
    default:
        return genericException;
    }
}
