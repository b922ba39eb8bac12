// File > TWAIN選択 and TWAIN取り込み: choosing the scanner and scanning into
// a new document.

#include "app/CMainFrame.h"

#include "app/CMerPhotoApp.h"
#include "app/SaneScanner.h"
#include "kit/KitBitmapHandle.h"

namespace {

// Lets the user choose a scanner and opens a scanned image as a new document, with m_scanner doing
// the device work.
constexpr UINT ID_SCAN_SELECT = 32886;
constexpr UINT ID_SCAN_ACQUIRE = 32887;

} // namespace

void CMainFrame::MapScanCommands()
{
    MapCommand(ID_SCAN_SELECT, [this] { m_scanner->SelectTwainSource(); });
    MapCommand(ID_SCAN_ACQUIRE, [this] { OnTwainAcquire(); });
    MapUpdateRange(ID_SCAN_SELECT, ID_SCAN_ACQUIRE, [this](CCmdUI* ui) { ui->Enable(!IsActiveWindowInPendingEdit()); });
}

void CMainFrame::SetScanner(std::unique_ptr<IKitScanner> scanner)
{
    // A null argument keeps the present scanner.
    if (scanner)
        m_scanner = std::move(scanner);
}

void CMainFrame::OnTwainAcquire()
{
    KitBitmapHandle bitmap;
    // The source is asked to acquire only when TWAIN is available, and only a result of 1 opens a
    // document.
    if (m_scanner->TwainAvailable() && m_scanner->TwainAcquire(&bitmap) == 1)
        m_app->OpenDocumentFromBitmap(QString(), &bitmap);
    KitFreeBitmap(&bitmap);
}
