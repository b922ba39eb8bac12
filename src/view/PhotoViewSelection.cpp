// The Select menu's commands: select all, none and invert, the amounts by
// which the selection grows, shrinks, becomes a border or is feathered, and
// saving and loading it as a file.

#include <QFileDialog>
#include <QGuiApplication>

#include <algorithm>
#include <iterator>

#include "model/dialogs/CLoadSelectionDlg.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/selection/CRegion.h"
#include "model/selection/RegionFile.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/UndoActions.h"
#include "platform/CommandIds.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/widgets/ModalDialog.h"
#include "view/CFeatherDlg.h"
#include "view/CPhotoView.h"
#include "view/CSelectModifyDlg.h"

namespace {

const char* const kRegionFolder = "Region";
const QString kDialogSection = QStringLiteral("Dialog Section");
constexpr int kDefaultFeather = 20;

// The amount commands: the dialog's kind, the remembered amount, the change
// and its undo step.
struct SelectModifyCommand {
    UINT id;
    int kind;
    const char* key;
    BOOL (CRegion::*change)(int);
    UndoActionCode undo;
};

// The amount offered while the profile holds none under the command's key.
constexpr int kDefaultAmount = 5;
// Each row drives both the command mapping and ModifySelection, so a further amount command needs
// only a row here and a CRegion method that takes an int. Feather stays outside the table because
// its radius is fractional.
const SelectModifyCommand kSelectModifyCommands[] = {
    {32796, CSelectModifyDlg::KIND_EXPAND, "Select Expand Value", &CRegion::Expand, UNDO_EXPAND_REGION},
    {32797, CSelectModifyDlg::KIND_CONTRACT, "Select Reduce Value", &CRegion::Contract, UNDO_REDUCE_REGION},
    {32977, CSelectModifyDlg::KIND_BORDER, "Select Border Value", &CRegion::Border, UNDO_REGION_BORDER},
};

// The selection files' dialog; saving may name a file that is not there yet.
QString ChooseRegionFile(QWidget* parent, bool save)
{
    QFileDialog dialog(parent, QString::fromUtf8(save ? "保存" : "開く"), QString::fromLatin1(kRegionFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Added to a typed name that has no suffix, so "sky" is returned as "sky.rgn".
    dialog.setDefaultSuffix(QStringLiteral("rgn"));
    dialog.setNameFilter(QStringLiteral("Region Files (*.rgn)"));
    // An empty string stands for a cancelled dialog, and both callers test for it before they
    // touch the document.
    if (DoModal(&dialog) != IDOK || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

} // namespace

void CPhotoView::MapSelectionCommands()
{
    MapCommand(32792, &CPhotoView::OnSelectAll);
    MapCommand(32793, &CPhotoView::OnSelectNone);
    MapCommand(32794, &CPhotoView::OnSelectInverse);
    MapCommand(32968, &CPhotoView::OnSelectSave);
    MapCommand(32970, &CPhotoView::OnSelectLoad);
    MapCommand(32795, &CPhotoView::OnSelectFeather);
    // The lambda keeps a copy of the id alone; ModifySelection finds the row again when the
    // command runs.
    for (const SelectModifyCommand& command : kSelectModifyCommands)
        MapCommand(command.id, [this, id = command.id] { ModifySelection(id); });
    MapCommand(ID_EDIT_COPY, [this] { CopyToClipboard(); });
    MapCommand(32780, &CPhotoView::CopyMergedToClipboard);
    MapCommand(ID_EDIT_CUT, &CPhotoView::Cut);
    MapCommand(ID_EDIT_PASTE, &CPhotoView::PasteFromClipboard);
    MapCommand(ID_EDIT_CLEAR, &CPhotoView::OnEditClear);
}

void CPhotoView::OnEditClear()
{
    // Asks the window system for the keys held at this moment instead of relying on the last event
    // Qt delivered.
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    DeleteSelection(keys.testFlag(Qt::ControlModifier), keys.testFlag(Qt::AltModifier));
}

// Call this after the region has changed, not before: HasSelection is read here to decide whether
// the ants timer runs, so an earlier call would leave the timer set for the old selection.
void CPhotoView::SelectionChanged()
{
    Invalidate(FALSE);
    SetAntsTimer(HasSelection());
}

void CPhotoView::OnSelectAll()
{
    DocumentEdit edit(*m_pDoc);
    // An undo step is recorded only when SelectAll reports success; the composite is refreshed
    // either way.
    if (edit.Region().SelectAll()) {
        SelectionChanged();
        m_undo->RecordAction(UNDO_SELECT_ALL);
    }
    RefreshComposite();
}

void CPhotoView::OnSelectNone()
{
    if (!HasSelection())
        return;
    DocumentEdit edit(*m_pDoc);
    m_undo->RecordAction(UNDO_DESELECT);
    edit.Region().Deselect();
    SelectionChanged();
    RefreshComposite();
}

void CPhotoView::OnSelectInverse()
{
    DocumentEdit edit(*m_pDoc);
    // The floating selection goes before the region is changed, the same order as in
    // ModifySelection and OnSelectFeather.
    DropFloatingSelection();
    edit.Region().Invert();
    SelectionChanged();
    m_undo->RecordAction(UNDO_INVERT_REGION);
    RefreshComposite();
}

// Finds the table row for the id, asks for an amount starting from the one last confirmed, then
// applies the row's change and records its undo step. An id without a row, or a document without a
// selection, ends it before a dialog appears.
void CPhotoView::ModifySelection(UINT id)
{
    const auto* command = std::find_if(std::begin(kSelectModifyCommands), std::end(kSelectModifyCommands),
                                       [id](const SelectModifyCommand& c) { return c.id == id; });
    if (command == std::end(kSelectModifyCommands) || !HasSelection())
        return;
    const QString key = QString::fromLatin1(command->key);
    CSelectModifyDlg dialog(command->kind, this);
    dialog.m_nValue = GetProfileInt(kDialogSection, key, kDefaultAmount);
    if (dialog.DoModal() != IDOK)
        return;
    // Opened only after the dialog is confirmed, so a cancel leaves the region, the stored amount
    // and the undo list as they were.
    DocumentEdit edit(*m_pDoc);
    DropFloatingSelection();
    WriteProfileInt(kDialogSection, key, dialog.m_nValue);
    (edit.Region().*(command->change))(dialog.m_nValue);
    SelectionChanged();
    m_undo->RecordAction(command->undo);
    RefreshComposite();
}

void CPhotoView::OnSelectFeather()
{
    if (!HasSelection())
        return;
    const QString key = QStringLiteral("Select Feather Value");
    CFeatherDlg dialog(GetProfileInt(kDialogSection, key, kDefaultFeather), nullptr);
    if (DoModal(&dialog) == IDOK) {
        DocumentEdit edit(*m_pDoc);
        DropFloatingSelection();
        // The profile keeps whole numbers, so the radius is rounded for the next time while
        // Feather gets it unrounded: 2.5 is stored as 3, 2.4 as 2.
        WriteProfileInt(kDialogSection, key, int(dialog.m_dRadius + 0.5));
        edit.Region().Feather(dialog.m_dRadius);
        SelectionChanged();
        m_undo->RecordAction(UNDO_FEATHER_REGION);
        RefreshComposite();
    }
    // Reached after a cancel too, so the view is repainted whichever way the dialog ended.
    Invalidate(FALSE);
}

void CPhotoView::OnSelectSave()
{
    if (!HasSelection())
        return;
    const QString path = ChooseRegionFile(this, true);
    if (path.isEmpty())
        return;
    // A selection that did not reach the file must not look saved.
    DocumentEdit edit(*m_pDoc);
    if (!SaveSelectionFile(edit.Region(), path))
        AfxMessageBox(QString::fromUtf8("選択範囲を保存できませんでした。\n%1").arg(path), MB_OK | MB_ICONEXCLAMATION);
}

void CPhotoView::OnSelectLoad()
{
    const QString path = ChooseRegionFile(this, false);
    if (path.isEmpty())
        return;
    // Without a selection there is nothing to combine the file with, so the mode question is
    // skipped and the loaded region becomes the selection.
    int mode = REGION_NEW;
    if (HasSelection()) {
        CLoadSelectionDlg dialog(this);
        if (dialog.DoModal() != IDOK)
            return;
        // A mode outside REGION_NEW to REGION_INTERSECT falls back to REGION_NEW, so
        // LoadSelectionFile receives only modes in that range.
        mode = dialog.m_nMode >= REGION_NEW && dialog.m_nMode <= REGION_INTERSECT ? dialog.m_nMode : REGION_NEW;
    }
    DocumentEdit edit(*m_pDoc);
    // A failed load records no undo step and leaves the ants timer alone.
    if (LoadSelectionFile(edit.Region(), path, mode)) {
        SelectionChanged();
        Invalidate(TRUE);
        m_undo->RecordAction(UNDO_LOAD_REGION);
    }
    RefreshComposite();
}
