/*
 * Builds a bar with its pages and carries its state to and from the profile. CreateBar reads the
 * saved tab, lets the derived class add its pages, and sizes the bar from that tab's page.
 * RestoreState later selects the tab and collapses the bar if it was saved so; SaveState writes
 * the tab, links, place and page sizes.
 */
#include "panels/CPropertyBar.h"

#include "panels/CBarPageDlg.h"
#include "platform/Profile.h"

namespace {

QString Key(const char* name) { return QString::fromLatin1(name); }

} // namespace

CPropertyBar::CPropertyBar(const PropertyBarPlace& place) : m_place(place)
{
    ShowBoxes(place.tabbed);
}

BOOL CPropertyBar::CreateBar(QWidget* mainWindow)
{
    if (!Create(QString::fromLatin1(m_place.name), mainWindow, m_place.id, 0))
        return FALSE;
    EnableDocking(0);
    SetFocusedTab(m_place.tabbed ? GetProfileInt(GetSection(), Key("FocusedTab"), 0) : 0);
    if (!CreateClient(m_place.clientId, m_place.tabbed) || !CreatePages())
        return FALSE;
    // No page to ask for a menu yet.
    if (m_pages.empty())
        GetSheet().ShowOptionButton(FALSE);
    const int focused = GetFocusedTab();
    // The saved tab may not match any page; an index out of range falls back to the default page
    // size.
    const CBarPageDlg* page = focused >= 0 && focused < int(m_pages.size()) ? m_pages[size_t(focused)] : nullptr;
    CSize remembered = page ? page->GetRememberedSize() : m_place.defaultPageSize;
    // A page without a size of its own (or with a damaged one) starts at its minimum.
    if (page && (remembered.cx <= 0 || remembered.cy <= 0))
        remembered = page->GetMinimumSize() + CSize(2, 2);
    // Remembered sizes are 2 larger each way than the layout size: 206 by 122 gives 204 by 120.
    // Equal minimum and maximum fix the bar at that size.
    const CSize size = remembered - CSize(2, 2);
    SetMinimumSize(size);
    SetMaximumSize(size);
    SetLayoutSize(size);
    SetExpandedMinimumSize(size);
    return TRUE;
}

CSize CPropertyBar::RememberedPageSize(const QString& subsection) const
{
    // The subsection is appended as it stands, so the section must bring its own trailing
    // separator.
    const QString section = GetSection() + subsection;
    return CSize(GetProfileInt(section, Key("Width"), m_place.defaultPageSize.cx),
                 GetProfileInt(section, Key("Height"), m_place.defaultPageSize.cy));
}

// The two vectors must grow together, because SaveState pairs a page with its subsection by index.
void CPropertyBar::AddPage(CBarPageDlg* page, const QString& subsection)
{
    m_pages.push_back(page);
    m_subsections.push_back(subsection);
}

void CPropertyBar::RestoreState()
{
    if (!m_place.tabbed)
        return;
    const int tab = GetProfileInt(GetSection(), Key("FocusedTab"), 0);
    if (GetProfileInt(GetSection(), Key("Min"), 0)) {
        GetSheet().SelectPageForRestore(tab);
        Collapse();
    } else {
        GetSheet().SelectPage(tab);
    }
}

void CPropertyBar::SaveState()
{
    const QString section = GetSection();
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    WriteProfileInt(section, Key("XPos"), corner.x() - 1);
    WriteProfileInt(section, Key("YPos"), corner.y() - 1);
    // A bar without tabs has only its corner saved, and RestoreState likewise returns at once for
    // it.
    if (!m_place.tabbed)
        return;
    WriteProfileInt(section, Key("Min"), IsExpanded() ? 0 : 1);
    WriteProfileInt(section, Key("FocusedTab"), GetFocusedTab());
    WriteProfileInt(section, Key("Mag_Parent"), GetParentLink());
    WriteProfileInt(section, Key("Mag_Child"), GetChildLink());
    for (size_t i = 0; i < m_pages.size(); ++i) {
        const QString pageSection = section + m_subsections[i];
        WriteProfileInt(pageSection, Key("Width"), m_pages[i]->GetRememberedSize().cx);
        WriteProfileInt(pageSection, Key("Height"), m_pages[i]->GetRememberedSize().cy);
    }
}
