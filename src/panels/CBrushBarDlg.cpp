/*
 * Ties the brush list to its scroll bar, buttons, menu, library files and the painting tools. The
 * list holds the presets and calls back through IBrushListPage to move the scroll bar, report
 * drags and hand a brush to the tools. Commands from the menu and buttons run through m_router,
 * and end in calls on the list or its Presets(). Presets are loaded in Create and saved in the
 * destructor, so both use the same folder.
 */
#include "panels/CBrushBarDlg.h"

#include "app/CMainFrame.h"
#include "app/CMDIClientWnd.h"
#include "model/formats/ColorModes.h"
#include "panels/CImageBrushDlg.h"
#include "panels/CStandardBrushDlg.h"
#include "platform/MenuDescription.h"
#include "platform/MessageBox.h"
#include "platform/ResStrings.h"
#include "platform/UserMessages.h"
#include "platform/widgets/MenuBuilder.h"
#include "platform/widgets/CPaintDC.h"
#include "platform/widgets/ModalDialog.h"
#include "tools/CBrushTool.h"
#include "tools/PaintingTools.h"
#include "view/CChildFrame.h"
#include "view/CPhotoView.h"
#include "view/CScrollDlgBar.h"

#include <QFileDialog>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>

namespace {

constexpr UINT kCreateGlyph = 337;
constexpr UINT kDeleteGlyph = 338;
constexpr int kThumb = BrushPresetList::kThumbSide;

} // namespace

CBrushBarDlg::CBrushBarDlg(CMainFrame* frame, const QString& brushFolder, QWidget* parent)
    : CBarPageDlg(IDD, parent), m_wndScrollBar(new QScrollBar(Qt::Vertical, this)), m_pFrame(frame),
      m_strBrushFolder(brushFolder)
{
    // The list is a member that also has the page as its Qt parent. Members are destroyed before
    // the base class deletes its children, so it is not deleted twice.
    m_wndBrushList.setParent(this);
    m_router.SetChain([this] { return CommandRouter::Chain{this}; });
    MapPageCommands();
    connect(m_wndScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        // At this signal Qt has moved the slider position but not yet the value, so the position
        // must be read before the next step puts it back. A drag from 3 to 7 gives track 7; the
        // list then clamps it and sets the value through SetScrollBar.
        const int track = m_wndScrollBar->sliderPosition();
        // The list sets the position it means.
        m_wndScrollBar->setSliderPosition(m_wndScrollBar->value());
        m_wndBrushList.Scroll(ScrollCodeOfAction(action), track);
    });
    if (frame) {
        connect(frame->GetMDIClient(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
            // Qt passes a null window when no subwindow is active; the cast keeps it null and the
            // page then follows no view.
            auto* child = dynamic_cast<CChildFrame*>(window);
            OnDocumentChanged(child ? child->GetView() : nullptr);
        });
    }
}

CBrushBarDlg::~CBrushBarDlg()
{
    // Saving has to come before FreeAll, which releases the presets.
    m_wndBrushList.Presets().SaveCurrentLibrary(m_strBrushFolder);
    m_wndBrushList.FreeAll();
}

BOOL CBrushBarDlg::Create(const QString& title, QWidget* parent, int maxWidth, int maxHeight, int minWidth,
                          int minHeight, int width, int height, BOOL shownDocked, BOOL resizable, BOOL expanded,
                          BOOL optionButton, int tabIndex, UINT iconId)
{
    if (!CBarPageDlg::Create(title, parent, maxWidth, maxHeight, minWidth, minHeight, width, height, shownDocked,
                             resizable, expanded, optionButton, tabIndex, iconId))
        return FALSE;
    // The buttons start with empty rectangles; the OnSize call at the end places them.
    m_btnCreate.Create(CRect(), this, IDC_CREATE, kCreateGlyph, QStringLiteral("新規作成"));
    m_btnDelete.Create(CRect(), this, IDC_DELETE, kDeleteGlyph, QStringLiteral("削除"));
    // Presets are loaded before Attach, because Attach renders the cells from the presets present
    // at that moment.
    m_wndBrushList.Presets().LoadCurrentLibrary(m_strBrushFolder);
    m_wndBrushList.Attach(this);
    m_wndBrushList.show();
    CRect client;
    GetClientRect(&client);
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return TRUE;
}

// One map serves both ways in: ShowPageMenu builds its menu on the same router, and a WM_COMMAND
// sent to the page looks its id up through OnCommand.
void CBrushBarDlg::MapPageCommands()
{
    MapCommand(ID_BRUSH_NEW_STANDARD, &CBrushBarDlg::OnNewStandardBrush);
    MapCommand(ID_BRUSH_NEW_IMAGE, &CBrushBarDlg::OnNewImageBrush);
    MapCommand(ID_BRUSH_RESET, &CBrushBarDlg::OnResetBrushes);
    MapCommand(ID_BRUSH_OPEN, [this] { RunLibraryCommand(LibraryCommand::Open); });
    MapCommand(ID_BRUSH_EDIT, [this] { RunLibraryCommand(LibraryCommand::Edit); });
    MapCommand(ID_BRUSH_SAVE, [this] { RunLibraryCommand(LibraryCommand::Save); });
    MapCommand(IDC_CREATE, &CBrushBarDlg::NewBrushOfCurrentKind);
    MapCommand(IDC_DELETE, [this] { m_wndBrushList.DeleteCurrentBrush(); });
    // The list's own refusal stays for a preset dropped on the button.
    MapUpdate(IDC_DELETE, [this](CCmdUI* ui) { ui->Enable(m_wndBrushList.Presets().GetCount() >= 2); });
}

void CBrushBarDlg::OnSize(UINT type, int cx, int cy)
{
    CBarPageDlg::OnSize(type, cx, cy);
    // For a 200 x 300 page half is 95: create spans x 5 to 100, delete 100 to 195, and the list
    // ends at x 182, where the scroll bar begins. At width 201 half stays 95 and delete gets 96,
    // so the odd pixel goes to delete.
    const int half = int((cx - 10) * 0.5);
    m_wndScrollBar->setGeometry(cx - 18, 2, 15, cy - 31);
    m_wndBrushList.setGeometry(4, 2, cx - 22, cy - 31);
    m_btnCreate.setGeometry(5, cy - 25, half, 20);
    m_btnDelete.setGeometry(5 + half, cy - 25, int((cx - 9) * 0.5), 20);
    SetScrollBar(m_wndBrushList.GetRowCount(), m_wndBrushList.GetTopRow());
    m_wndBrushList.UpdateRegion();
}

void CBrushBarDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    DrawSunkenFrame(&dc, client.left, client.top, client.right, client.bottom);
}

LRESULT CBrushBarDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case UM_PAGE_MENU:
        // The casts to short keep the sign. A screen left of or above the primary one has negative
        // coordinates: a low word of 65526 must be read as -10.
        ShowPageMenu(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
        return 0;
    case WM_COMMAND:
        // A command without a handler here falls through to the base class.
        if (OnCommand(LOWORD(wParam)))
            return 1;
        break;
    default:
        break;
    }
    return CBarPageDlg::OnUserMessage(msg, wParam, lParam);
}

void CBrushBarDlg::ShowPageMenu(CPoint screen)
{
    const std::optional<MenuDescription> menu = MenuDescription::Load(kMenuResource);
    if (!menu)
        return;
    for (const MenuEntry& popup : menu->Popups()) {
        if (popup.text != QLatin1String("BrushMenu"))
            continue;
        QMenu* shown = MenuBuilder(m_router).BuildPopup(popup, this);
        // popup() returns at once, so the menu cannot be deleted here; it deletes itself when it
        // closes.
        shown->setAttribute(Qt::WA_DeleteOnClose);
        shown->popup(QPoint(screen.x, screen.y));
        return;
    }
}

bool CBrushBarDlg::HasIndexedView() const
{
    // m_pView is a QPointer and turns null when the view is destroyed, which then counts as not
    // indexed.
    return m_pView && IsIndexedColorMode(m_pView->ColorMode());
}

void CBrushBarDlg::ApplyToTools(CBrushInfo* brush, int index, BOOL hardEdged)
{
    if (m_pFrame)
        ApplyBrushToTools(*m_pFrame, brush, index, hardEdged);
}

void CBrushBarDlg::SetScrollBar(int rows, int position)
{
    // Positions are row indexes: 13 rows give 0 to 12, and an empty list 0 to 0. The range is set
    // first because setValue clamps to it. Neither call emits actionTriggered, so the list is not
    // called back.
    m_wndScrollBar->setRange(0, std::max(rows - 1, 0));
    m_wndScrollBar->setValue(position);
}

void CBrushBarDlg::OnDocumentChanged(CPhotoView* view)
{
    // The view is stored first, since HasIndexedView reads it both here and again inside
    // ApplyBrush.
    m_pView = view;
    const bool pencil = m_pFrame && m_pFrame->GetCurrentToolIndex() == kToolPencil;
    m_wndBrushList.SetHardEdged(HasIndexedView() || pencil ? TRUE : FALSE);
    m_wndBrushList.ApplyBrush(m_wndBrushList.GetCurrentIndex());
}

// Drag points arrive in the list's coordinates, so they go through screen coordinates into the
// button's own.
bool CBrushBarDlg::PointIn(const QWidget& button, CPoint listPoint) const
{
    const QPoint screen = m_wndBrushList.mapToGlobal(QPoint(listPoint.x, listPoint.y));
    return button.rect().contains(button.mapFromGlobal(screen));
}

// Called by the list for every move of a drag and once for the drop. Delete is tested first and
// excludes create, so at most one button looks pressed.
void CBrushBarDlg::OnPresetDrag(UINT message, CPoint point)
{
    const bool onDelete = PointIn(m_btnDelete, point);
    const bool onCreate = !onDelete && PointIn(m_btnCreate, point);
    if (message == UM_PRESET_DRAG_OVER) {
        m_btnDelete.SetPressed(onDelete);
        m_btnCreate.SetPressed(onCreate);
        return;
    }
    if (message != UM_PRESET_DROP)
        return;
    // Both buttons are released before acting, because a new brush opens a modal dialog that would
    // leave one drawn pressed.
    m_btnDelete.SetPressed(FALSE);
    m_btnCreate.SetPressed(FALSE);
    if (onDelete)
        m_wndBrushList.DeleteCurrentBrush();
    else if (onCreate)
        NewBrushOfCurrentKind();
    else
        m_wndBrushList.MoveCurrentBrushTo(point);
}

// Type 1 leads to the image brush dialog; another type, or no current brush, leads to the standard
// one.
void CBrushBarDlg::NewBrushOfCurrentKind()
{
    const CBrushInfo* current = m_wndBrushList.GetCurrentBrush();
    if (current && current->m_nType == 1)
        OnNewImageBrush();
    else
        OnNewStandardBrush();
}

void CBrushBarDlg::OnNewStandardBrush()
{
    CBrushInfo* current = m_wndBrushList.GetCurrentBrush();
    // Only a standard brush can serve as the dialog's starting values; otherwise it gets nullptr.
    CStandardBrushDlg dialog(current && current->m_nType == 0 ? current : nullptr, this);
    if (DoModal(&dialog) != IDOK)
        return;
    auto brush = std::make_unique<CBrushInfo>();
    dialog.CopyTo(brush.get());
    brush->m_nType = 0;
    // On failure the unique_ptr frees the new brush and the list stays as it was.
    if (!brush->CreateStandardImages(kThumb, kThumb))
        return;
    m_wndBrushList.AddBrush(std::move(brush));
}

void CBrushBarDlg::OnNewImageBrush()
{
    CImageBrushDlg dialog(this);
    if (DoModal(&dialog) != IDOK)
        return;
    // A picture that cannot be made into tips adds no brush.
    std::unique_ptr<CBrushInfo> brush = dialog.MakeBrush(kThumb);
    if (!brush)
        return;
    m_wndBrushList.AddBrush(std::move(brush));
}

void CBrushBarDlg::OnResetBrushes()
{
    if (AfxMessageBox(IDS_BRUSH_RESET_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The list's reset replaces the presets but draws no cells, so AfterLibraryChange has to
    // follow.
    m_wndBrushList.ResetToDefaults();
    AfterLibraryChange();
}

// Render rebuilds the cells for the new count. ResetScroll then sets the new scroll range and
// moves the focus frame, which SelectBrush had placed by the old top row.
void CBrushBarDlg::AfterLibraryChange()
{
    // The current place may now hold another preset, or none.
    m_wndBrushList.SelectBrush(m_wndBrushList.GetCurrentIndex());
    m_wndBrushList.Render(-1);
    m_wndBrushList.ResetScroll();
    m_wndBrushList.Invalidate(TRUE);
}

// Open appends the file's presets to the list, Edit replaces the list with them, and Save writes
// the list out. All three share one dialog, which asks for an existing file except when saving.
void CBrushBarDlg::RunLibraryCommand(LibraryCommand command)
{
    using Result = BrushPresetList::FileResult;
    const QString extension = LoadResString(IDS_BRUSH_LIBRARY_EXTENSION);
    const bool save = command == LibraryCommand::Save;
    QFileDialog dialog(this);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("%1 Filse (*.%1)").arg(extension));
    // A name typed without an extension gets this one: "soft" is saved as "soft.PBL".
    dialog.setDefaultSuffix(QStringLiteral("PBL"));
    dialog.setDirectory(m_strBrushFolder);
    if (DoModal(&dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    BrushPresetList& presets = m_wndBrushList.Presets();
    const Result result = save ? presets.SaveLibrary(path)
                               : presets.LoadLibrary(path, command == LibraryCommand::Open
                                                               ? BrushPresetList::LibraryMode::Append
                                                               : BrushPresetList::LibraryMode::Replace);
    // A failed load is only reported; selection, cells and scroll position are refreshed for a
    // completed load alone.
    if (result == Result::CannotOpen)
        ReportLibraryError(IDS_BRUSH_LIBRARY_UNREADABLE);
    else if (result == Result::Damaged)
        ReportLibraryError(IDS_BRUSH_LIBRARY_DAMAGED);
    else if (result == Result::Done && !save)
        AfterLibraryChange();
}
