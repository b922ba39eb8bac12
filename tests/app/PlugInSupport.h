#pragma once

// A plug-in folder of the test's own holding copies of the sample plug-ins
// the tests build.

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace shelltest {

class PlugInFolder {
public:
    explicit PlugInFolder(const QStringList& names)
    {
        for (const QString& name : names)
            QFile::copy(QStringLiteral(MERPHOTO_SAMPLE_PLUGINS "/%1.so").arg(name), Path(name));
    }
    QString Path(const QString& name) const { return m_dir.filePath(name + QStringLiteral(".so")); }
    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

} // namespace shelltest
