/*
 * Answers a saver's requests with windows: RunSaveDialog fills in a path and a filter number,
 * while RunExportOptions picks the option dialog for the request's kind, runs it and returns its
 * result. Filter numbers count from 1 in both request and choice, whereas the name lists here
 * count from 0. The remaining calls forward to the stored recent-file callback and to Qt's
 * override cursor.
 */
#include "model/dialogs/DocumentSaveUi.h"

#include "model/dialogs/CBmpOptionDlg.h"
#include "model/dialogs/CGifInterlaceDlg.h"
#include "model/dialogs/CGifOptionDlg.h"
#include "model/dialogs/CJpegOptionDlg.h"
#include "model/dialogs/CTgaOptionDlg.h"
#include "model/dialogs/CTiffOptionDlg.h"
#include "platform/widgets/ModalDialog.h"

#include <QFileDialog>
#include <QGuiApplication>

#include <memory>

namespace {

std::unique_ptr<CSaveOptionDlg> MakeOptionDialog(const ExportOptionsRequest& r, QWidget* parent)
{
    switch (r.kind) {
    case ExportOptions::Bmp:
        return std::make_unique<CBmpOptionDlg>(r.path, r.bitmap, r.colorMode, r.palette, parent);
    case ExportOptions::Jpeg:
        return std::make_unique<CJpegOptionDlg>(r.path, r.bitmap, parent);
    case ExportOptions::Gif:
        // Colour mode 0 gets CGifOptionDlg, which takes no palette; other modes pass their mode
        // and palette to CGifInterlaceDlg.
        if (r.colorMode == 0)
            return std::make_unique<CGifOptionDlg>(r.path, r.bitmap, parent);
        return std::make_unique<CGifInterlaceDlg>(r.path, r.bitmap, r.colorMode, r.palette, parent);
    case ExportOptions::Tga:
        return std::make_unique<CTgaOptionDlg>(r.path, r.bitmap, r.coverage, r.channelInUse, r.colorMode, r.palette,
                                               parent);
    case ExportOptions::Tiff:
        return std::make_unique<CTiffOptionDlg>(r.path, r.bitmap, r.coverage, r.channelInUse, r.colorMode,
                                                r.palette, parent);
    case ExportOptions::None:
        break;
    }
    return nullptr;
}

} // namespace

DocumentSaveUi::DocumentSaveUi(QWidget* parent, RecentFileAdder addToRecent)
    : m_parent(parent), m_addToRecent(std::move(addToRecent))
{
}

QStringList DocumentSaveUi::NameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList names;
    // Steps over pairs of description and pattern. "a|*.A|b|*.B||" splits into a, *.A, b, *.B and
    // two empty parts; the empty pair at the end is skipped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            names << parts[i];
    return names;
}

bool DocumentSaveUi::RunSaveDialog(const SaveFileRequest& request, SaveFileChoice* choice)
{
    QFileDialog dialog(m_parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The saver asks about overwriting itself, through the message boxes.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(NameFilters(request.filter));
    // The dialog keeps its filters with runs of blanks made single.
    const QStringList names = dialog.nameFilters();
    // Index 2 selects names[1]; an index out of range leaves the dialog's own choice of filter.
    if (request.filterIndex >= 1 && request.filterIndex <= names.size())
        dialog.selectNameFilter(names[request.filterIndex - 1]);
    if (!request.initialFolder.isEmpty())
        dialog.setDirectory(request.initialFolder);
    if (!request.initialFile.isEmpty())
        dialog.selectFile(request.initialFile);
    if (DoModal(&dialog) != IDOK)
        return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return false;
    choice->path = files.first();
    // indexOf gives -1 for a filter not found, which becomes 0 here and is then raised to 1. The
    // choice is written only once the dialog was accepted with a file.
    choice->filterIndex = int(names.indexOf(dialog.selectedNameFilter())) + 1;
    if (choice->filterIndex < 1)
        choice->filterIndex = 1;
    return true;
}

int DocumentSaveUi::RunExportOptions(const ExportOptionsRequest& request)
{
    const std::unique_ptr<CSaveOptionDlg> dialog = MakeOptionDialog(request, m_parent);
    if (!dialog)
        return KIT_ERROR_INVALID;
    // An empty writer would replace the KitSaveFile default, so it isn't passed on.
    if (request.writer)
        dialog->SetWriter(request.writer);
    return dialog->DoModal();
}

void DocumentSaveUi::AddToRecentFileList(const QString& path)
{
    // Calling an empty std::function throws, and the constructor's default is empty.
    if (m_addToRecent)
        m_addToRecent(path);
}

void DocumentSaveUi::BeginWaitCursor()
{
    // Qt stacks override cursors, so each call needs its own EndWaitCursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void DocumentSaveUi::EndWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}
