// Editing one preset of the brush list: the standard brush dialog for a
// standard brush, the options dialog (name and spacing) for an image brush.

#include "panels/CBrushList.h"

#include "panels/CBrushOptionDlg.h"
#include "panels/CStandardBrushDlg.h"
#include "platform/widgets/ModalDialog.h"

namespace {

bool EditStandard(CBrushInfo* brush, QWidget* parent)
{
    CStandardBrushDlg dialog(brush, parent);
    if (DoModal(&dialog) != IDOK)
        return false;
    dialog.CopyTo(brush);
    brush->CreateStandardImages(BrushPresetList::kThumbSide, BrushPresetList::kThumbSide);
    return true;
}

bool EditImage(CBrushInfo* brush, QWidget* parent)
{
    CBrushOptionDlg dialog(parent);
    dialog.m_strName = brush->m_strName;
    dialog.m_fSpacing = brush->m_fSpacing;
    dialog.m_bSpacing = brush->m_bSpacing;
    if (DoModal(&dialog) != IDOK)
        return false;
    brush->m_strName = dialog.m_strName;
    brush->m_fSpacing = dialog.m_fSpacing;
    brush->m_bSpacing = dialog.m_bSpacing;
    brush->m_nType = 1;
    return true;
}

} // namespace

void CBrushList::EditBrush(int index)
{
    CBrushInfo* brush = m_list.GetAt(index);
    if (!brush)
        return;
    const bool changed = brush->m_nType == 0 ? EditStandard(brush, this) : EditImage(brush, this);
    if (!changed)
        return;
    Render(index);
    Invalidate(FALSE);
}
