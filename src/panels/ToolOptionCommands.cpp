/*
 * Connects command ids on the main window to the bar pages that carry them out.
 * MapToolOptionCommands looks up the pages once and hands them to three helpers, each of which
 * maps a handler for the command and an update that enables or ticks its menu item. The handlers
 * hold the pages by QPointer, so a page that is missing or destroyed leaves its commands mapped
 * but without effect.
 */
#include "panels/ToolOptionCommands.h"

#include <QPointer>

#include "app/CMainFrame.h"
#include "model/document/CPhotoDoc.h"
#include "panels/CBFPropertyBar.h"
#include "panels/CLMPropertyBar.h"
#include "panels/CLayerBarDlg.h"
#include "panels/CNIOPropertyBar.h"
#include "panels/COptionBarDlg.h"
#include "panels/CPropertyBars.h"
#include "panels/PanelChange.h"
#include "platform/CCmdUI.h"
#include "platform/UserMessages.h"
#include "tools/PaintingTools.h"

namespace {

constexpr UINT ID_LAYER_PROPERTIES = 32803;
constexpr UINT ID_BRUSH_EDIT = 32969;
constexpr UINT ID_GRADATION_STYLE = 32971;
constexpr UINT ID_GRADIENT_TYPE_FIRST = 32972;  // linear, ellipse, rectangle, cone
constexpr UINT ID_GRADIENT_TYPE_LAST = 32975;

void MapBrushCommands(CMainFrame& frame, CBrushBarDlg* brushPage, COptionBarDlg* options)
{
    // A QPointer turns null when its widget is destroyed; a raw pointer captured in the handlers
    // would dangle.
    QPointer<CBrushBarDlg> brushes(brushPage);
    frame.MapToolCommand(ID_BRUSH_EDIT, [brushes] {
        if (!brushes)
            return;
        CBrushList& list = brushes->GetBrushList();
        // Read once before the edit, so the preset edited is also the one applied.
        const int index = list.GetCurrentIndex();
        list.EditBrush(index);
        // Cancelled or not, the tools paint with the preset as it is now.
        list.ApplyBrush(index);
    });
    frame.MapToolUpdate(ID_BRUSH_EDIT, ID_BRUSH_EDIT, [brushes](CCmdUI* ui) {
        ui->Enable(brushes && brushes->GetBrushList().GetCurrentBrush() != nullptr);
    });
    QPointer<COptionBarDlg> page(options);
    frame.MapToolCommandRange(COptionBarDlg::ID_BRUSH_MODE_FIRST, COptionBarDlg::ID_BRUSH_MODE_LAST, [page](UINT id) {
        if (page)
            page->SetBrushMode(id);
    });
    // The mode items are enabled only while the frame's current tool has a blend mode. frame is
    // captured by reference and must outlive the handler.
    frame.MapToolUpdate(COptionBarDlg::ID_BRUSH_MODE_FIRST, COptionBarDlg::ID_BRUSH_MODE_LAST,
                        [page, &frame](CCmdUI* ui) {
                            const bool mode = page && COptionBarDlg::HasBlendMode(frame.GetCurrentToolIndex());
                            ui->Enable(mode);
                            // mode is tested first because it also proves that page is not null.
                            ui->SetCheck(mode && COptionBarDlg::BlendModeFromBrushCommand(ui->m_nID) == page->GetBlendMode());
                        });
}

void MapGradientCommands(CMainFrame& frame, COptionBarDlg* options)
{
    QPointer<COptionBarDlg> page(options);
    frame.MapToolCommand(ID_GRADATION_STYLE, [page] {
        if (page)
            page->OnGradationStyle();
    });
    frame.MapToolCommandRange(ID_GRADIENT_TYPE_FIRST, ID_GRADIENT_TYPE_LAST, [page](UINT id) {
        // Turns the id into a type counted from 0: 32974 gives 2, the rectangle.
        if (page)
            page->SetGradientType(int(id - ID_GRADIENT_TYPE_FIRST));
    });
    // One update serves the editor and the four types, 32971 to 32975, which relies on the style
    // id lying directly before the first type.
    frame.MapToolUpdate(ID_GRADATION_STYLE, ID_GRADIENT_TYPE_LAST, [page, &frame](CCmdUI* ui) {
        const bool can = page && GradationToolOf(frame);
        ui->Enable(can);
        // The editor command opens something rather than selecting a state, so only the types get
        // a tick.
        if (ui->m_nID != ID_GRADATION_STYLE)
            ui->SetCheck(can && int(ui->m_nID - ID_GRADIENT_TYPE_FIRST) == page->GetGradientType());
    });
}

// Hands the page the same message it handles for its own layer list, with the layer's index in
// WPARAM and the layer itself in LPARAM.
void MapLayerProperties(CMainFrame& frame, CLayerBarDlg* layerPage)
{
    QPointer<CLayerBarDlg> page(layerPage);
    frame.MapToolCommand(ID_LAYER_PROPERTIES, [page] {
        if (!page)
            return;
        // The page shows the view the command came from.
        page->FollowActiveView();
        // Read after FollowActiveView, which may change the page's view. With no view, document or
        // current layer the command does nothing.
        CPhotoView* view = page->GetView();
        CPhotoDoc* doc = view ? view->GetDocument() : nullptr;
        const CLayer* layer = doc ? doc->GetCurrentLayer() : nullptr;
        // Text and 3-D text layers have no properties dialog of their own yet.
        if (layer && CPhotoDoc::GetLayerKind(layer) == LAYER_KIND_PLAIN)
            page->OnUserMessage(UM_LAYER_PROPERTIES, WPARAM(doc->GetCurrentLayerIndex()), reinterpret_cast<LPARAM>(layer));
    });
    frame.MapToolUpdate(ID_LAYER_PROPERTIES, ID_LAYER_PROPERTIES, [page](CCmdUI* ui) { ui->Enable(!page.isNull()); });
}

} // namespace

// Call this once the bars exist, because the pages are looked up here and not again. dynamic_cast
// passes null through, so a missing bar simply gives a null page.
void MapToolOptionCommands(CMainFrame& frame, const CPropertyBars& bars)
{
    auto* navigator = dynamic_cast<CNIOPropertyBar*>(bars.GetBar(IDB_NAVIGATOR_BAR));
    COptionBarDlg* options = navigator ? navigator->OptionPage() : nullptr;
    auto* brushBar = dynamic_cast<CBFPropertyBar*>(bars.GetBar(IDB_BRUSH_BAR));
    auto* layersBar = dynamic_cast<CLMPropertyBar*>(bars.GetBar(IDB_LAYERS_BAR));
    MapBrushCommands(frame, brushBar ? &brushBar->GetBrushPage() : nullptr, options);
    MapGradientCommands(frame, options);
    MapLayerProperties(frame, layersBar ? layersBar->LayerPage() : nullptr);
}
