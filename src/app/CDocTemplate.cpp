/*
 * Creates or reads documents through the installed factory and owns them until they are closed. A
 * document enters the open list only once it is ready, and a failed window takes it out again.
 */
#include "app/CDocTemplate.h"

#include "platform/ResStrings.h"

#include <algorithm>

CDocTemplate::CDocTemplate(UINT resource, DocumentFactory documents)
    : m_docString(LoadResString(resource).split(u'\n')), m_documents(std::move(documents))
{
}

QString CDocTemplate::GetDocString(DocStringIndex index) const
{
    return index < m_docString.size() ? m_docString[index] : QString();
}

IShellDocument* CDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible)
{
    if (!m_documents)
        return nullptr;
    std::unique_ptr<IShellDocument> document = m_documents();
    if (!document)
        return nullptr;
    const BOOL ready = path.isEmpty() ? document->OnNewDocument() : document->OnOpenDocument(path);
    if (!ready)
        return nullptr;
    IShellDocument* opened = document.get();
    // The raw pointer is taken before this move, which empties document. Listing comes before the
    // window step so that CloseDocument can undo it.
    m_open.push_back(std::move(document));
    if (m_windows && !m_windows(opened, makeVisible)) {
        CloseDocument(opened);
        return nullptr;
    }
    return opened;
}

void CDocTemplate::CloseDocument(IShellDocument* document)
{
    auto it = std::find_if(m_open.begin(), m_open.end(), [document](const auto& open) { return open.get() == document; });
    if (it != m_open.end())
        m_open.erase(it);
}
