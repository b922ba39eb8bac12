// Save for web: the document goes to the companion program as a native file
// in a folder only this user can reach, by absolute path, as its one
// argument, without a shell between.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "model/document/CPhotoDoc.h"
#include "platform/ArchiveException.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "view/CPhotoView.h"

namespace photoview {

QString SaveForWebProgram()
{
    const QString configured = GetProfileString(QStringLiteral("Settings"), QStringLiteral("SaveForWebProgram"));
    const QString path = !configured.isEmpty()
                             ? configured
                             : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("MerovelSaveForWeb"));
    const QFileInfo program(path);
    // Never looked up on the search path or in the working folder.
    return program.isAbsolute() && program.isFile() && program.isExecutable() ? program.absoluteFilePath() : QString();
}

QString SaveForWebFileName(const QString& title)
{
    QString name = QString(title).remove(QStringLiteral(" *"));
    name.replace(u'/', u'_').replace(QChar(0), u'_');
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("untitled");
    return name.contains(u'.') ? name : name + QStringLiteral(".kpt");
}

} // namespace photoview

QString CPhotoView::OnFileSaveForWeb()
{
    const QString program = photoview::SaveForWebProgram();
    if (program.isEmpty())
        return QString();
    // Kept for the companion, which reads it after this returns.
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("merphoto-web-XXXXXX")));
    if (!folder.isValid())
        return QString();
    folder.setAutoRemove(false);
    const QString path = folder.filePath(photoview::SaveForWebFileName(m_pDoc->GetTitle()));
    bool written = false;
    try {
        written = m_pDoc->SaveNativeFile(path);
    } catch (const CFileException&) {
        AfxMessageBox(QString::fromUtf8("一時ﾌｧｲﾙを作成できませんでした。\n%1").arg(path), MB_OK | MB_ICONEXCLAMATION);
    }
    if (!written || !QProcess::startDetached(program, QStringList{path})) {
        folder.remove();
        return QString();
    }
    return path;
}
