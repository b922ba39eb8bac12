/*
 * Takes the title from the path's file name and adds the marker only on reading.
 */
#include "model/document/CDocument.h"

#include <QFileInfo>

QString CDocument::GetTitle() const
{
    return m_bModified ? m_strTitle + QStringLiteral(" *") : m_strTitle;
}

void CDocument::SetPathName(const QString& path)
{
    m_strPathName = path;
    m_strTitle = QFileInfo(path).fileName();
}
