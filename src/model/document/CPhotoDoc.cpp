// The document's construction and its small properties: mask channel
// switches, guides, the colour-for-mode mapping, display updates.

#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"

#include <algorithm>
#include <iterator>

#include "model/document/IGuideRulers.h"
#include "model/document/ILayerListView.h"
#include "model/display/IPhotoViewSink.h"
#include "model/document/PaletteHelpers.h"
#include "model/formats/ColorModes.h"

CPhotoDoc::CPhotoDoc() : m_strHeader(QStringLiteral("Merovel-Photo 1.0"))
{
    // The cache borrows the channel, and both are members of this document, so the pointer needs
    // no renewing.
    m_DisplayCache.m_pMaskChannel = &m_MaskChannel;
}

CPhotoDoc::~CPhotoDoc()
{
    // Comes first because the worker reads the layers and the mask channel, and the channel is
    // destroyed before the cache that owns the worker.
    m_DisplayCache.StopRender();
    if (m_bFloating)
        DropRegionLayer(TRUE);
    // During a layer resize the work layer stands in the list for the
    // current layer, which must go back so that it is freed with the rest.
    if (m_bLayerResize && m_pCurrentLayer && Find(m_pCurrentLayer) == m_Layers.end()) {
        const auto work = Find(&m_ResizeLayer);
        if (work != m_Layers.end())
            *work = m_pCurrentLayer;
        else
            m_Layers.push_back(m_pCurrentLayer);
    }
    m_MeasureRegion.Clear();
    DeleteAllLayers();
    ClearSelection();
    KitFreeBitmap(&m_PrintBitmap);
    if (HasSelection())
        m_Region.FreeAll();
}

void CPhotoDoc::RepaintLayerList() const
{
    if (m_panels.layerList)
        m_panels.layerList->RepaintLayerList();
}

void CPhotoDoc::SetChannelMode(BOOL on)
{
    DocumentEdit edit(*this);
    m_MaskChannel.SetChannelMode(on);
    // DrawDisplay shows the overlay copy in place of the channel during a stroke, so both must
    // carry the same mode. The zoom of -1.0 keeps the stored one.
    m_DisplayCache.m_OverlayCopy.SetChannelMode(on);
    m_DisplayCache.Redraw(-1.0, nullptr);
}

void CPhotoDoc::SetChannelUsed(BOOL use)
{
    DocumentEdit edit(*this);
    m_MaskChannel.SetInUse(use);
    m_DisplayCache.m_OverlayCopy.SetInUse(use);
}

void CPhotoDoc::SetChannelOpacity(int percent)
{
    DocumentEdit edit(*this);
    m_MaskChannel.SetOpacity(percent);
}

std::vector<int> CPhotoDoc::GetGuides(int ruler) const
{
    // The window's rulers hold the live guides; the stored lists serve only without them. Ruler 1
    // reads list A, any other value list B.
    if (m_pGuideRulers)
        return m_pGuideRulers->GetRulerGuides(ruler == 1 ? 1 : 0);
    const int* positions = ruler == 1 ? m_GuidesA : m_GuidesB;
    return std::vector<int>(positions, positions + (ruler == 1 ? m_nGuideCountA : m_nGuideCountB));
}

BOOL CPhotoDoc::SetGuides(int count, const int* positions, int ruler)
{
    if (!m_pGuideRulers)
        return FALSE;
    // A count of 250 keeps 200 and a negative one gives an empty list; positions must hold at
    // least the number kept.
    const int kept = std::clamp(count, 0, kMaxGuides);
    m_pGuideRulers->SetRulerGuides(ruler == 0 ? 0 : 1, std::vector<int>(positions, positions + kept));
    return TRUE;
}

void CPhotoDoc::ApplyStoredGuides()
{
    // Uses the same pairing as GetGuides, and does nothing while the document has no rulers.
    SetGuides(m_nGuideCountA, m_GuidesA, 1);
    SetGuides(m_nGuideCountB, m_GuidesB, 0);
}

COLORREF CPhotoDoc::MapColorToMode(COLORREF colour) const
{
    // Indexed modes take the nearest palette entry, mode 2 puts one grey level in all three
    // channels, and other modes return the colour unchanged.
    if (IsIndexedColorMode(m_nColorMode))
        return NearestPaletteColor(m_Palette, m_nColorMode, colour, -1);
    if (m_nColorMode == 2) {
        const int g = GreyLevel(colour) % 256;
        return RGB(g, g, g);
    }
    return colour;
}

void CPhotoDoc::UpdateDisplay(IPhotoViewSink* view, const RECT* rect)
{
    // Without a view, -1.0 makes Redraw keep the zoom it last stored.
    m_DisplayCache.Update(m_Layers, view ? view->GetZoom() : -1.0, rect);
}

CPhotoDoc::Measurement CPhotoDoc::GetMeasurement() const
{
    Measurement m;
    m.a = m_MeasurePoints[0];
    m.b = m_MeasurePoints[1];
    m.c = m_MeasurePoints[2];
    m.kind = m_nMeasureWord;
    m.valid = m_bMeasurement;
    std::copy(std::begin(m_dMeasure), std::end(m_dMeasure), m.values);
    return m;
}
