#pragma once

// The errors that reading and writing files raise. Both derive from
// CException so that a document can catch every file failure in one place.

#include <exception>

#include <QFileDevice>
#include <QString>

class CException : public std::exception {
public:
    const char* what() const noexcept override = 0;
};

class CArchiveException : public CException {
public:
    enum Cause {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };

    explicit CArchiveException(Cause cause) : m_cause(cause) {}
    const char* what() const noexcept override;

    Cause m_cause;
};

class CFileException : public CException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(Cause cause, const QString& fileName = QString())
        : m_cause(cause), m_strFileName(fileName)
    {
    }
    const char* what() const noexcept override;

    // The cause that best describes a failed Qt file operation.
    static Cause CauseFromFileError(QFileDevice::FileError error);

    Cause m_cause;
    QString m_strFileName;
};
