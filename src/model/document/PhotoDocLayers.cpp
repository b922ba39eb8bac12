// The document's layer list: user layers, adding, copying, deleting,
// reordering and selecting layers, and the names of new layers.

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>

#include "model/layers/C3DTextLayer.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/layers/CTextLayer.h"

namespace {

// These words build names and are also searched for in existing ones. kCopyMarker must stay equal
// to kCopyWord plus a space, or MakeCopyName would no longer recognise its own names.
const QString kLayerWord = QStringLiteral("ﾚｲﾔー");
const QString kCopyWord = QStringLiteral("の複写");
const QString kCopyMarker = QStringLiteral("の複写 ");

// The value of a remainder of decimal digits only (empty counts as 0),
// saturated so that one more still fits; -1 for anything else.
int DigitsValue(QStringView text)
{
    long long value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return -1;
        // A name ending in 99999999999 yields 2147483646, so the next number is 2147483647 and
        // doesn't overflow. The long long holds the product before it is capped.
        value = std::min<long long>(value * 10 + (c.unicode() - u'0'), INT_MAX - 1);
    }
    return int(value);
}

} // namespace

int CPhotoDoc::GetLayerKind(const CObject* layer)
{
    if (dynamic_cast<const C3DTextLayer*>(layer))
        return LAYER_KIND_3DTEXT;
    if (dynamic_cast<const CTextLayer*>(layer))
        return LAYER_KIND_TEXT;
    if (dynamic_cast<const CToolLayer*>(layer))
        return LAYER_KIND_TOOL;
    if (dynamic_cast<const CRgnLayer*>(layer))
        return LAYER_KIND_FLOATING;
    return LAYER_KIND_PLAIN;
}

// Decides which layers count in user indices. With the list A, excluded B, tool layer, C, the user
// index of C is 1 although it is fourth in the list. The layer must not be null.
bool CPhotoDoc::IsUserLayer(const CLayer* layer)
{
    const int kind = GetLayerKind(layer);
    return !layer->IsExcluded() && kind != LAYER_KIND_TOOL && kind != LAYER_KIND_FLOATING;
}

// These layers are members of the document, so they must never be deleted through the list.
bool CPhotoDoc::IsEmbedded(const CLayer* layer) const
{
    return layer == &m_RgnLayer || layer == &m_ToolLayer || layer == &m_DragCopyLayer || layer == &m_ResizeLayer;
}

CLayerList::iterator CPhotoDoc::Find(const CLayer* layer)
{
    return std::find(m_Layers.begin(), m_Layers.end(), layer);
}

CPhotoDoc::POSITION CPhotoDoc::GetTailPosition() const
{
    return m_Layers.empty() ? m_Layers.end() : std::prev(m_Layers.end());
}

int CPhotoDoc::GetLayerCount() const
{
    return int(std::count_if(m_Layers.begin(), m_Layers.end(), IsUserLayer));
}

CPhotoDoc::POSITION CPhotoDoc::GetUserLayerPosition(int index) const
{
    if (index < 0)
        return m_Layers.end();
    // The index counts down only on user layers, because && skips the decrement for the others.
    for (auto it = m_Layers.begin(); it != m_Layers.end(); ++it)
        if (IsUserLayer(*it) && index-- == 0)
            return it;
    return m_Layers.end();
}

const CLayer* CPhotoDoc::GetUserLayerAt(int index) const
{
    if (index < 0)
        return nullptr;
    for (const CLayer* layer : m_Layers)
        if (IsUserLayer(layer) && index-- == 0)
            return layer;
    return nullptr;
}

CPhotoDoc::POSITION CPhotoDoc::FindLayer(const CLayer* layer) const
{
    return std::find(m_Layers.begin(), m_Layers.end(), layer);
}

CPhotoDoc::POSITION CPhotoDoc::FindUserLayer(const CLayer* layer) const
{
    const POSITION pos = FindLayer(layer);
    // The pointer is looked up by address first and is dereferenced only if the list holds it.
    return pos != m_Layers.end() && IsUserLayer(layer) ? pos : m_Layers.end();
}

// Counts the user layers before this one. A layer not in the list gives the number of user layers,
// not -1.
int CPhotoDoc::GetUserLayerIndex(const CLayer* layer) const
{
    const auto end = std::find(m_Layers.begin(), m_Layers.end(), layer);
    return int(std::count_if(m_Layers.begin(), end, IsUserLayer));
}

// Steps pos past the layer it returns, so repeated calls walk the list upwards until null.
const CLayer* CPhotoDoc::GetNextUserLayer(POSITION& pos) const
{
    while (pos != m_Layers.end()) {
        const CLayer* layer = *pos++;
        if (IsUserLayer(layer))
            return layer;
    }
    return nullptr;
}

const CLayer* CPhotoDoc::GetPrevUserLayer(POSITION& pos) const
{
    while (pos != m_Layers.end()) {
        const CLayer* layer = *pos;
        // The end position also stands for "before the first layer", which ends a downward walk.
        // Start such a walk from GetTailPosition.
        pos = pos == m_Layers.begin() ? m_Layers.end() : std::prev(pos);
        if (IsUserLayer(layer))
            return layer;
    }
    return nullptr;
}

// Run before the list or the current layer changes, since the floating pixels belong to the layer
// that is current now.
void CPhotoDoc::EndSelectionForListChange()
{
    if (m_bFloating)
        DropRegionLayer(TRUE);
    ClearSelection();
}

// Inserts the layer after the list position index, or after the current layer for a negative
// index, and makes it current and target. The index counts all list entries, not just user layers.
// From here on the list owns the layer.
CPhotoDoc::POSITION CPhotoDoc::AddLayer(CLayer* layer, int index)
{
    DocumentEdit edit(*this);
    POSITION after = m_Layers.end();
    if (m_pCurrentLayer) {
        // Index 0 puts the layer second; an index past the end appends it. Without a current layer
        // it is appended too.
        if (index >= 0)
            after = index < int(m_Layers.size()) ? std::next(m_Layers.begin(), index) : GetTailPosition();
        else
            after = Find(m_pCurrentLayer);
    }
    const POSITION pos = m_Layers.insert(after == m_Layers.end() ? after : std::next(after), layer);
    m_pCurrentLayer = m_pTargetLayer = layer;
    return pos;
}

BOOL CPhotoDoc::NewLayer(int index, const QString* name)
{
    DocumentEdit edit(*this);
    EndSelectionForListChange();
    auto layer = std::make_unique<CLayer>();
    // The layer starts with no pixels at 0 x 0. If this fails, the selection has already been
    // ended.
    if (!layer->Create(0, 0, FILL_TRANSPARENT, 0))
        return FALSE;
    layer->SetName(name ? *name : MakeNewLayerName());
    AddLayer(layer.release(), index);
    m_bNeedsNative = TRUE;
    RepaintLayerList();
    return TRUE;
}

// Creates the copy in the source's own class, since a plain CLayer could not hold the text layers'
// extra data. Returns null if copying fails, and the partial copy is freed.
std::unique_ptr<CLayer> CPhotoDoc::DuplicateLayer(const CLayer* source, const QString& name)
{
    std::unique_ptr<CLayer> copy;
    BOOL copied = FALSE;
    if (dynamic_cast<const CTextLayer*>(source)) {
        auto text = std::make_unique<CTextLayer>();
        copied = text->CopyTextFrom(source, name);
        copy = std::move(text);
    } else if (dynamic_cast<const C3DTextLayer*>(source)) {
        auto text = std::make_unique<C3DTextLayer>();
        copied = text->CopyTextFrom(source, name);
        copy = std::move(text);
    } else {
        copy = std::make_unique<CLayer>();
        copied = copy->CopyFrom(source, name);
    }
    return copied ? std::move(copy) : nullptr;
}

BOOL CPhotoDoc::CopyLayer()
{
    DocumentEdit edit(*this);
    if (!m_pCurrentLayer)
        return FALSE;
    // Ended before duplicating, so that floating pixels are already merged into the layer being
    // copied.
    EndSelectionForListChange();
    std::unique_ptr<CLayer> copy = DuplicateLayer(m_pCurrentLayer, MakeCopyName(m_pCurrentLayer->GetName()));
    if (!copy)
        return FALSE;
    AddLayer(copy.release(), -1);
    m_bNeedsNative = TRUE;
    m_DisplayCache.Update(m_Layers, -1.0, nullptr);
    RepaintLayerList();
    return TRUE;
}

// Takes a user layer out of use. Without destroy it stays in the list marked as excluded, so user
// indices pass over it; with destroy it is removed and freed. The selection is ended even if the
// index turns out to be invalid.
void CPhotoDoc::DeleteLayer(int index, BOOL destroy)
{
    DocumentEdit edit(*this);
    EndSelectionForListChange();
    const auto pos = m_Layers.Mutable(GetUserLayerPosition(index));
    if (pos == m_Layers.end())
        return;
    CLayer* layer = *pos;
    layer->SetExcluded(TRUE);
    if (layer == m_pCurrentLayer) {
        // With the layer excluded, the one above it now has its index.
        const CLayer* next = GetUserLayerAt(index == 0 ? 0 : index - 1);
        // The layer below takes over: deleting 2 of A, B, C selects B. Deleting index 0 selects
        // the layer that was above it. If no user layer is left, both pointers become null.
        m_pCurrentLayer = m_pTargetLayer = edit.Layer(next ? next : GetUserLayerAt(0));
    }
    if (destroy) {
        m_Layers.erase(pos);
        delete layer;
    }
    RepaintLayerList();
}

// Here to names a gap in the numbering before the move. With A, B, C, D, moving 0 to 2 gives B, A,
// C, D, and moving 3 to 1 gives A, D, B, C.
void CPhotoDoc::MoveLayer(int from, int to)
{
    DocumentEdit edit(*this);
    if (from == to)
        return;
    const POSITION pos = GetUserLayerPosition(from);
    if (pos == m_Layers.end())
        return;
    CLayerList moved;
    // The layer leaves the list first, so the count and positions below are those of the remaining
    // layers.
    moved.splice(moved.begin(), m_Layers, pos);
    const int count = GetLayerCount();
    POSITION before = m_Layers.end();
    if (to <= 0)
        before = m_Layers.begin();
    else if (to <= count)
        before = GetUserLayerPosition(to > from ? to - 1 : to);
    m_Layers.splice(before, moved);
    RepaintLayerList();
}

// Accepts only a user layer of this document. TRUE means that the layer was hidden and has been
// shown, or that it is a 3D text layer; FALSE covers both a refusal and an ordinary switch.
BOOL CPhotoDoc::SetCurrentLayer(const CLayer* layer)
{
    DocumentEdit edit(*this);
    if (!layer || FindUserLayer(layer) == m_Layers.end())
        return FALSE;
    // Merged while the old layer is still current. The merge changes the picture, so the cache is
    // brought up to date.
    if (m_bFloating) {
        DropRegionLayer(TRUE);
        m_DisplayCache.Update(m_Layers, -1.0, nullptr);
    }
    m_pCurrentLayer = edit.Layer(layer);
    if (!layer->IsVisible()) {
        m_pCurrentLayer->SetVisible(true);
        return TRUE;
    }
    return dynamic_cast<const C3DTextLayer*>(layer) != nullptr;
}

// Sets both pointers without the checks of SetCurrentLayer; null is accepted and leaves no layer
// selected.
void CPhotoDoc::SelectLayer(const CLayer* layer)
{
    DocumentEdit edit(*this);
    m_pCurrentLayer = m_pTargetLayer = edit.Layer(layer);
}

void CPhotoDoc::SetLayerVisible(int index, BOOL visible)
{
    DocumentEdit edit(*this);
    CLayer* layer = edit.Layer(GetUserLayerAt(index));
    if (!layer)
        return;
    layer->SetVisible(visible);
    // The floating pixels were lifted from the current layer, so they are shown and hidden with
    // it.
    if (m_bFloating && layer == m_pCurrentLayer)
        m_RgnLayer.SetVisible(visible);
    SetModifiedFlag(TRUE);
}

void CPhotoDoc::SetBlendMode(int mode)
{
    DocumentEdit edit(*this);
    if (m_pCurrentLayer)
        m_pCurrentLayer->SetBlendMode(mode);
    if (m_bFloating)
        m_RgnLayer.SetBlendMode(mode);
}

const CLayer* CPhotoDoc::HitTestLayer(const POINT* point) const
{
    // The last layer in the list is the topmost, so the walk runs backwards and the first hit is
    // the one seen.
    for (auto it = m_Layers.rbegin(); it != m_Layers.rend(); ++it) {
        const CLayer* layer = *it;
        if (!IsUserLayer(layer) || !layer->IsVisible() || !layer->HasPixels() || !layer->GetRect().PtInRect(*point))
            continue;
        // Canvas coordinates become layer coordinates: x 105 on a layer at 100 is column 5. The
        // rectangle test above keeps both indices in range, and zero coverage lets the click
        // through to lower layers.
        if (layer->GetMask()->Row(point->y - layer->GetY())[point->x - layer->GetX()] != 0)
            return *it;
    }
    return nullptr;
}

// Frees each layer the list owns, excluded ones too, but not the document's embedded members.
void CPhotoDoc::DeleteAllLayers()
{
    DocumentEdit edit(*this);
    for (CLayer* layer : m_Layers)
        if (!IsEmbedded(layer))
            delete layer;
    // Until this call the list holds pointers to freed layers, so nothing may walk it in between.
    m_Layers.clear();
    m_pCurrentLayer = m_pTargetLayer = nullptr;
}

QString CPhotoDoc::MakeNewLayerName() const
{
    const QString prefix = kLayerWord + u' ';
    int highest = 0;
    for (const CLayer* layer : m_Layers)
        if (IsUserLayer(layer) && layer->GetName().startsWith(prefix))
            highest = std::max(highest, DigitsValue(QStringView(layer->GetName()).mid(prefix.size())));
    return kLayerWord + u' ' + QString::number(highest + 1);
}

QString CPhotoDoc::MakeCopyName(QString base) const
{
    // Cutting an earlier copy suffix keeps suffixes from piling up: the copy of copy 1 of A is
    // named as copy 2 of A.
    if (const qsizetype cut = base.indexOf(kCopyMarker); cut >= 0)
        base.truncate(cut);
    int highest = 0;
    for (const CLayer* layer : m_Layers) {
        const qsizetype at = IsUserLayer(layer) ? layer->GetName().indexOf(kCopyMarker) : -1;
        // The numbering is shared by all layers, whatever their base name: if B has a copy 7, the
        // next copy of A gets 8.
        if (at >= 0)
            highest = std::max(highest, DigitsValue(QStringView(layer->GetName()).mid(at + kCopyMarker.size())));
    }
    return base + kCopyWord + u' ' + QString::number(highest + 1);
}
