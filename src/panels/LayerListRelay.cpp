/*
 * Forwards repaints to the layers page and drops them without one.
 */
#include "panels/LayerListRelay.h"

#include "panels/CLayerBarDlg.h"

void LayerListRelay::SetPage(CLayerBarDlg* page)
{
    m_page = page;
}

void LayerListRelay::RepaintLayerList()
{
    if (m_page)
        m_page->RepaintLayerList();
}
