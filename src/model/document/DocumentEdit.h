#pragma once

// The one door to a document's state. While an edit is open the display
// cache's render is stopped and joined (it reads the layers) and the undo
// history's pending snapshot has been stored (its worker copies the layers'
// rows and the selection); when the outermost edit closes, a render that
// was running, or one asked for, starts again. Edits nest: an inner one
// only shares the outer one's work. Open edits only on the interface
// thread, and never while holding the undo history's lock.

class CPhotoDoc;
class IPhotoViewSink;

class DocumentEdit {
public:
    explicit DocumentEdit(CPhotoDoc& doc);
    ~DocumentEdit();
    DocumentEdit(const DocumentEdit&) = delete;
    DocumentEdit& operator=(const DocumentEdit&) = delete;

    // The change is shown by a render on view once the outermost edit closes.
    void RenderAfter(IPhotoViewSink* view);

    CPhotoDoc& Doc() const { return m_doc; }

private:
    CPhotoDoc& m_doc;
};
