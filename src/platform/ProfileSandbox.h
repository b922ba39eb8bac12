#pragma once

// For tests: while it lives, the whole profile reads and writes a fresh file
// in a temporary folder; the previous store comes back when it ends.

#include "platform/Profile.h"

#include <QTemporaryDir>

class ProfileSandbox {
public:
    ProfileSandbox() : m_previous(ProfileStoragePath())
    {
        SetProfileStorage(FilePath());
    }
    ~ProfileSandbox() { SetProfileStorage(m_previous); }
    ProfileSandbox(const ProfileSandbox&) = delete;
    ProfileSandbox& operator=(const ProfileSandbox&) = delete;

    // The settings file; it exists once the profile has been flushed.
    QString FilePath() const { return m_dir.filePath(QStringLiteral("MEROVEL30.reg")); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
