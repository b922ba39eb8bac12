#include "panels/CBFPropertyBar.h"

namespace {

const QString kPageSection = QStringLiteral("BrushBar\\");
constexpr UINT kTabIcon = 330;

} // namespace

CBFPropertyBar::CBFPropertyBar(const PropertyBarPlace& place, CMainFrame* frame, const QString& brushFolder)
    : CPropertyBar(place), m_page(frame, brushFolder)
{
}

BOOL CBFPropertyBar::CreatePages()
{
    const CSize size = RememberedPageSize(kPageSection);
    // As wide as five cells and the scroll bar; any height from the buttons down.
    if (!m_page.Create(QStringLiteral("ﾌﾞﾗｼ"), GetClientWindow(), 204, 0, 204, 146, size.cx, size.cy, FALSE, TRUE,
                       TRUE, TRUE, 0, kTabIcon))
        return FALSE;
    AddPage(&m_page, kPageSection);
    return TRUE;
}
