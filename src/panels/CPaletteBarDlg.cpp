/*
 * Runs a page with a colour grid, a scroll bar and buttons to add and delete colours. The colours
 * live in the grid's palette: OnInitDialog loads them from the current file and the destructor
 * saves them back. The popup menu and the page's WM_COMMAND messages meet in OnCommand, which runs
 * the handlers mapped in the constructor. After a change to the number of colours the scroll bar
 * has to be updated, either through Redraw or directly.
 */
#include "panels/CPaletteBarDlg.h"

#include "model/dialogs/DialogItems.h"
#include "model/document/IPaintColors.h"
#include "panels/CColorPickerDlg.h"
#include "panels/CGlyphButton.h"
#include "panels/CPaletteGrid.h"
#include "platform/CPen.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/ResStrings.h"
#include "platform/SysColors.h"
#include "platform/UserMessages.h"
#include "platform/widgets/ModalDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QScrollBar>
#include <QStandardPaths>

namespace {

constexpr UINT IDS_CONFIRM_INIT = 59417;
constexpr UINT IDS_CANNOT_OPEN = 59418;
constexpr UINT IDS_DAMAGED = 59419;
constexpr UINT IDS_EXTENSION = 59423;
constexpr UINT IDS_CANNOT_SAVE = 59466;
constexpr UINT IDB_NEW_GLYPH = 337;
constexpr UINT IDB_DELETE_GLYPH = 338;

struct MenuItem {
    UINT id;
    const char* text;
};

constexpr MenuItem kPaletteMenu[] = {
    {CPaletteBarDlg::ID_PALETTE_NEW, "ﾊﾟﾚｯﾄの新規作成(&N)..."},
    {CPaletteBarDlg::ID_PALETTE_INIT, "ﾊﾟﾚｯﾄの初期化(&I)"},
    {CPaletteBarDlg::ID_PALETTE_OPEN, "ﾊﾟﾚｯﾄを開く(&O)..."},
    {CPaletteBarDlg::ID_PALETTE_EDIT, "ﾊﾟﾚｯﾄの編集(&M)..."},
    {CPaletteBarDlg::ID_PALETTE_SAVE, "ﾊﾟﾚｯﾄの保存(&S)..."},
};

void StopBox(UINT stringId)
{
    MessageBoxWithCaption(LoadResString(stringId), LoadResString(IDS_APP_TITLE), MB_OK | MB_ICONSTOP);
}

QString DefaultCurrentFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("Current.ppl"));
}

} // namespace

CPaletteBarDlg::CPaletteBarDlg(IPaintColors* colors, QWidget* parent)
    : CBarPageDlg(IDD, parent), m_pColors(colors), m_pGrid(new CPaletteGrid(this)), m_pScrollBar(new QScrollBar(Qt::Vertical, this)),
      m_pNew(new CGlyphButton), m_pDelete(new CGlyphButton), m_currentFile(DefaultCurrentFile())
{
    m_pGrid->SetDlgCtrlID(IDC_GRID);
    ::SetDlgCtrlID(m_pScrollBar, int(IDC_SCROLL));
    m_pScrollBar->setPageStep(1);
    m_pGrid->SetPaintColors(colors);
    m_pGrid->SetOwner(this, m_pScrollBar);
    m_pNew->Create(CRect(), this, IDC_NEW, IDB_NEW_GLYPH, QString::fromUtf8("新規作成"));
    m_pDelete->Create(CRect(), this, IDC_DELETE, IDB_DELETE_GLYPH, QString::fromUtf8("削除"));
    // Qt emits actionTriggered when sliderPosition has already moved but value() has not, so the
    // handler reads sliderPosition. The signal does not fire for setValue, so UpdateScrollBar
    // cannot send a scroll back to the grid.
    connect(m_pScrollBar, &QScrollBar::actionTriggered, this, [this](int action) {
        static const std::pair<int, UINT> kCodes[] = {
            {QAbstractSlider::SliderSingleStepSub, SB_LINEUP}, {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
            {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},   {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
            {QAbstractSlider::SliderMove, SB_THUMBPOSITION},
        };
        for (const auto& [qt, code] : kCodes)
            if (qt == action)
                m_pGrid->OnParentVScroll(code, UINT(m_pScrollBar->sliderPosition()));
    });
    MapCommand(ID_PALETTE_NEW, [this] { OnNewColor(); });
    MapCommand(IDC_NEW, [this] { OnNewColor(); });
    MapCommand(ID_PALETTE_INIT, [this] { OnInitPalette(); });
    // Opening and editing share one path and differ just in the append flag that reaches Load.
    MapCommand(ID_PALETTE_OPEN, [this] { OnOpenFile(true); });
    MapCommand(ID_PALETTE_EDIT, [this] { OnOpenFile(false); });
    MapCommand(ID_PALETTE_SAVE, [this] { OnSaveFile(); });
}

CPaletteBarDlg::~CPaletteBarDlg()
{
    // Without this test a page whose OnInitDialog never ran would write a palette it had not
    // loaded over the user's file.
    if (!m_bLoaded)
        return;
    // Nothing to say when the folder cannot take the file at all.
    if (m_pGrid->Palette().Save(m_currentFile) == PaletteColors::FileResult::Damaged)
        StopBox(IDS_CANNOT_SAVE);
}

void CPaletteBarDlg::OnInitDialog()
{
    // The folder may not exist yet, and the destructor needs it to save the file.
    QDir().mkpath(QFileInfo(m_currentFile).absolutePath());
    // A missing file is normal and gets the initial palette without a message; a damaged one is
    // reported first. An empty result is accepted as it stands.
    switch (m_pGrid->Palette().Load(m_currentFile, false)) {
    case PaletteColors::FileResult::NoFile:
        m_pGrid->InitPalette();
        break;
    case PaletteColors::FileResult::Damaged:
        StopBox(IDS_DAMAGED);
        m_pGrid->InitPalette();
        break;
    case PaletteColors::FileResult::Empty:
    case PaletteColors::FileResult::Done:
        break;
    }
    m_bLoaded = true;
    Redraw();
}

void CPaletteBarDlg::Redraw()
{
    m_pGrid->PaletteChanged();
    // Follows the grid's own update because it reads the grid's first row.
    UpdateScrollBar();
}

void CPaletteBarDlg::UpdateScrollBar()
{
    // Rows of 16 colours, rounded up: 40 colours give 2 + 1 = 3 rows, 32 give exactly 2.
    const int rows = m_pGrid->Palette().Count() / 16 + (m_pGrid->Palette().Count() % 16 ? 1 : 0);
    m_pScrollBar->setRange(0, rows);
    m_pScrollBar->setValue(m_pGrid->GetFirstRow());
}

// Redraws just when the load is done. An empty result passes without a message, unlike a missing
// or damaged file.
void CPaletteBarDlg::OpenFile(const QString& path, bool append)
{
    switch (m_pGrid->Palette().Load(path, append)) {
    case PaletteColors::FileResult::Done:
        Redraw();
        break;
    case PaletteColors::FileResult::NoFile:
        StopBox(IDS_CANNOT_OPEN);
        break;
    case PaletteColors::FileResult::Damaged:
        StopBox(IDS_DAMAGED);
        break;
    case PaletteColors::FileResult::Empty:
        break;
    }
}

void CPaletteBarDlg::SaveFile(const QString& path)
{
    // The user chose this path, so any failure is reported, whereas the destructor stays silent
    // for some.
    if (m_pGrid->Palette().Save(path) != PaletteColors::FileResult::Done)
        StopBox(IDS_CANNOT_SAVE);
}

// Returns an empty string when the dialog is cancelled, which the callers take as nothing to do.
QString CPaletteBarDlg::ChooseFile(bool save)
{
    const QString extension = LoadResString(IDS_EXTENSION);
    QFileDialog dialog(this, QString(), m_paletteFolder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(extension.toLower());
    // Lists the suffix both in lower case and as the resource spells it, which matters where file
    // names are case-sensitive.
    dialog.setNameFilter(QStringLiteral("%1 Files (*.%2 *.%1)").arg(extension, extension.toLower()));
    if (DoModal(&dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void CPaletteBarDlg::OnNewColor()
{
    // The picker starts at the current foreground colour, or at black when the page has no colour
    // source.
    CColorPickerDlg picker(m_pColors ? m_pColors->GetForegroundColor() : RGB(0, 0, 0));
    if (picker.DoModal() != IDOK)
        return;
    m_pGrid->AddColor(picker.GetColor());
    m_pGrid->Render();
    m_pGrid->Invalidate(FALSE);
    // The new colour may have started another row: going from 32 to 33 colours raises the count
    // from 2 to 3.
    UpdateScrollBar();
}

void CPaletteBarDlg::OnInitPalette()
{
    if (AfxMessageBox(IDS_CONFIRM_INIT, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_pGrid->InitPalette();
    Redraw();
}

void CPaletteBarDlg::OnOpenFile(bool append)
{
    if (const QString path = ChooseFile(false); !path.isEmpty())
        OpenFile(path, append);
}

void CPaletteBarDlg::OnSaveFile()
{
    if (const QString path = ChooseFile(true); !path.isEmpty())
        SaveFile(path);
}

void CPaletteBarDlg::ShowPaletteMenu(CPoint screenPoint)
{
    QMenu menu(this);
    for (const MenuItem& item : kPaletteMenu)
        menu.addAction(QString::fromUtf8(item.text))->setData(item.id);
    // exec returns null when the menu is dismissed, and then no command runs.
    if (QAction* chosen = menu.exec(QPoint(screenPoint.x, screenPoint.y)))
        OnCommand(chosen->data().toUInt());
}

bool CPaletteBarDlg::OverDelete(LPARAM gridPoint) const
{
    // The point is relative to the grid, while the button is a separate widget with its own
    // origin, so both are compared in screen coordinates.
    const QPoint inGrid(int(LOWORD(gridPoint)), int(HIWORD(gridPoint)));
    const QPoint screen = m_pGrid->mapToGlobal(inGrid);
    return QRect(m_pDelete->mapToGlobal(QPoint(0, 0)), m_pDelete->size()).contains(screen);
}

LRESULT CPaletteBarDlg::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case UM_PAGE_MENU:
        // The casts to short keep the sign of screen coordinates, which are negative on a monitor
        // left of or above the primary one: 0xFFF6 becomes -10.
        ShowPaletteMenu(CPoint(short(LOWORD(lParam)), short(HIWORD(lParam))));
        return 0;
    case UM_SWATCH_DRAG_OVER:
        // Evaluated on each drag message, so the button pops up again once the swatch leaves it.
        m_pDelete->SetPressed(OverDelete(lParam));
        return 0;
    case UM_SWATCH_DROP:
        if (OverDelete(lParam)) {
            m_pDelete->SetPressed(FALSE);
            // A negative source means there is no swatch to remove.
            if (m_pGrid->GetDragSource() >= 0) {
                m_pGrid->RemoveAt(m_pGrid->GetDragSource());
                UpdateScrollBar();
            }
        }
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    default:
        return CBarPageDlg::OnUserMessage(msg, wParam, lParam);
    }
}

void CPaletteBarDlg::OnSize(UINT type, int cx, int cy)
{
    CBarPageDlg::OnSize(type, cx, cy);
    m_pScrollBar->setGeometry(cx - 17, 2, 15, cy - 31);
    m_pGrid->setGeometry(4, 2, cx - 20, cy - 31);
    // The two buttons share cx - 10 pixels, and the second takes the odd one: with cx = 201 they
    // are 95 and 96 wide.
    const int left = int((cx - 10) * 0.5);
    m_pNew->setGeometry(5, cy - 25, left, 20);
    m_pDelete->setGeometry(5 + left, cy - 25, int((cx - 10 + 1.0) * 0.5), 20);
}

void CPaletteBarDlg::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    dc->SelectObject(&shadow);
    DrawSunkenFrame(dc, client.left, client.top, client.right, client.bottom);
    // Replaces the local pen in the device context before that pen is destroyed on return.
    dc->SelectStockObject(BLACK_PEN);
    // Frames the button row from OnSize with one pixel to spare: in a client 300 high the strip
    // spans 274 to 296 and the buttons 275 to 295.
    const CRect strip(4, client.bottom - 26, client.right - 4, client.bottom - 4);
    dc->Draw3dRect(&strip, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DDKSHADOW));
}
