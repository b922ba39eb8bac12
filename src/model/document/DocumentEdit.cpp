/*
 * Brackets each change to a document with a depth count kept in the document itself, so nested
 * edits share one state. The first constructor notes whether a render was running, stops it, marks
 * the cache stale and waits for the undo save; the destructor that brings the depth back to zero
 * restarts what is due. The setters write straight into the document in between.
 */
#include "model/document/DocumentEdit.h"

#include <algorithm>
#include <iterator>

#include "model/document/IUndoSaveWait.h"

DocumentEdit::DocumentEdit(CPhotoDoc& doc) : m_doc(doc)
{
    CPhotoDoc::EditState& state = m_doc.m_edit;
    if (state.depth++ > 0)
        return;
    // Must be read before StopRender, which would end the very render being asked about.
    state.restart = m_doc.m_DisplayCache.IsRendering();
    m_doc.m_DisplayCache.StopRender();
    state.cacheWasCurrent = m_doc.m_DisplayCache.MarkStale();
    if (state.undoWait)
        state.undoWait->WaitForUndoSave();
}

DocumentEdit::~DocumentEdit()
{
    CPhotoDoc::EditState& state = m_doc.m_edit;
    if (--state.depth > 0)
        return;
    IPhotoViewSink* wanted = state.renderView;
    // Cleared before the render starts, so a later edit doesn't repeat this request. A requested
    // view takes precedence over merely restarting the old render.
    state.renderView = nullptr;
    if (wanted || state.restart)
        m_doc.m_DisplayCache.RestoreCurrent(state.cacheWasCurrent);
    if (wanted)
        m_doc.m_DisplayCache.StartRender(wanted, &m_doc.m_Layers, nullptr);
    else if (state.restart)
        m_doc.m_DisplayCache.RestartRender();
    state.restart = false;
}

void DocumentEdit::RenderAfter(IPhotoViewSink* view)
{
    m_doc.m_edit.renderView = view;
}

void DocumentEdit::SetStoredGuides(int ruler, const std::vector<int>& positions) const
{
    // Positions beyond kMaxGuides are dropped, since the stored arrays are fixed in size.
    const int count = std::min(int(positions.size()), CPhotoDoc::kMaxGuides);
    int* stored = ruler == 1 ? m_doc.m_GuidesA : m_doc.m_GuidesB;
    std::copy_n(positions.begin(), count, stored);
    (ruler == 1 ? m_doc.m_nGuideCountA : m_doc.m_nGuideCountB) = count;
}

void DocumentEdit::SetMeasurement(const CPhotoDoc::Measurement& m) const
{
    m_doc.m_MeasurePoints[0] = m.a;
    m_doc.m_MeasurePoints[1] = m.b;
    m_doc.m_MeasurePoints[2] = m.c;
    m_doc.m_nMeasureWord = m.kind;
    m_doc.m_bMeasurement = m.valid;
    std::copy(std::begin(m.values), std::end(m.values), m_doc.m_dMeasure);
}
