// File > スクリーンキャプチャ: captures into new documents, their options
// kept in the profile, and the stop of a capture in progress.

#include "app/CMainFrame.h"

#include "app/CMerPhotoApp.h"
#include "app/CScreenCaptureOptionGeneralPage.h"
#include "app/CScreenCaptureOptionRegionPage.h"
#include "app/CScreenCaptureOptionSheet.h"
#include "kit/KitBitmapHandle.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <algorithm>

namespace {

// Runs the six capture commands, opens each result as a new document and keeps the hot key and
// region options in the profile. A command id passes from the menu to OnCapture, through
// RunCapture to the capture object, and then selects the document title. m_captureOptions is
// pushed to the capture object whenever it changes, while m_captureArea is handed over with each
// region capture. SetScreenCapture loads both sets, so m_capture must be set by the time it runs.
constexpr UINT ID_CAPTURE_FIRST = 32888;
constexpr UINT ID_CAPTURE_LAST = 32893;
constexpr UINT ID_CAPTURE_OPTIONS = 32894;
constexpr UINT ID_CAPTURE_STOP = 32895;
const QString kCaptureSection = QStringLiteral("Screen Capture");
const QString kRegionSection = QStringLiteral("Screen Capture\\RegionOption\\");

struct CaptureKind {
    UINT id;
    const char* title;
};

// An id in the command range needs a row here as well as a case in RunCapture, since OnCapture
// opens no document for an id it can't find.
constexpr CaptureKind kCaptureKinds[] = {
    {32888, "ｸﾗｲｱﾝﾄｳｨﾝﾄﾞｳ"}, {32889, "ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳ"}, {32890, "選択領域"},
    {32891, "選択ｳｨﾝﾄﾞｳ"},   {32892, "ﾏｳｽｶｰｿﾙ"},       {32893, "ﾌﾙｽｸﾘｰﾝ"},
};

// The result code is passed back, but OnCapture judges success by the bitmap's width. 32893 has no
// case of its own and is served by the default.
int RunCapture(IKitScreenCapture& capture, UINT id, KitBitmapHandle* bitmap, const KitCaptureAreaOptions& area)
{
    switch (id) {
    case 32888:
        return capture.CaptureClient(bitmap);
    case 32889:
        return capture.CaptureActiveWindow(bitmap);
    case 32890:
        return capture.CaptureArea(bitmap, area);
    case 32891:
        return capture.CaptureSelectedWindow(bitmap);
    case 32892:
        return capture.CaptureCursor(bitmap, RGB(255, 255, 255));
    default:
        return capture.CaptureFullScreen(bitmap);
    }
}

} // namespace

void CMainFrame::MapCaptureCommands()
{
    MapCommandRange(ID_CAPTURE_FIRST, ID_CAPTURE_LAST, [this](UINT id) { OnCapture(id); });
    MapUpdateRange(ID_CAPTURE_FIRST, ID_CAPTURE_LAST, [this](CCmdUI* ui) {
        const bool active = m_capture->IsCaptureActive();
        // The check mark shows only while a capture runs, on the command that started it. During
        // that time all six commands are disabled.
        ui->SetCheck(active && ui->m_nID == m_nLastCapture ? 1 : 0);
        ui->Enable(!active && !IsActiveWindowInPendingEdit());
    });
    MapCommand(ID_CAPTURE_OPTIONS, [this] { OnCaptureOptions(); });
    MapUpdate(ID_CAPTURE_OPTIONS, [this](CCmdUI* ui) { ui->Enable(!IsActiveWindowInPendingEdit()); });
    // Tests for an active capture itself, so the command does nothing when it arrives with none in
    // progress.
    MapCommand(ID_CAPTURE_STOP, [this] {
        if (m_capture->IsCaptureActive())
            m_capture->StopCapture();
    });
    MapUpdate(ID_CAPTURE_STOP, [this](CCmdUI* ui) { ui->Enable(m_capture->IsCaptureActive()); });
}

void CMainFrame::SetScreenCapture(std::unique_ptr<IKitScreenCapture> capture)
{
    // A null argument keeps the present capture object, and the settings are still loaded and
    // pushed to it.
    if (capture)
        m_capture = std::move(capture);
    LoadCaptureSettings();
}

BOOL CMainFrame::LoadCaptureSettings()
{
    // Starting from the capture object's defaults gives a value to the fields that the profile
    // doesn't store.
    m_captureArea = m_capture->GetDefaultCaptureAreaOptions();
    // A stored type outside the list's six would select nothing.
    const int type = GetProfileInt(kRegionSection, QStringLiteral("Region Type"), 2);
    m_captureArea.RegionType = type >= 1 && type <= 6 ? type : 2;
    // Colours are stored as plain integers in COLORREF order, red in the low byte, so the default
    // 255 is pure red and 0 is black.
    m_captureArea.DrawLineColor = COLORREF(GetProfileInt(kRegionSection, QStringLiteral("Draw Line Color"), 255));
    m_captureArea.FillColor = COLORREF(GetProfileInt(kRegionSection, QStringLiteral("Fill Color"), 0));
    m_captureArea.DrawLineStyle = GetProfileInt(kRegionSection, QStringLiteral("Draw Line Style"), 0);
    // Clears bits 4 to 6 and keeps the rest: 0x71 becomes 0x01.
    m_captureArea.Flags &= ~UINT(0x70);
    m_captureArea.CursorId = 271;
    m_captureOptions = m_capture->GetDefaultCaptureOptions();
    m_captureOptions.HotKey = GetProfileInt(kCaptureSection, QStringLiteral("Hot Key"), 121);
    m_captureOptions.HotKeyModifiers = GetProfileInt(kCaptureSection, QStringLiteral("Hot Key Modifiers"), 1);
    m_captureOptions.CancelKey = GetProfileInt(kCaptureSection, QStringLiteral("Cancel Key"), 27);
    m_capture->SetCaptureOptions(m_captureOptions);
    return TRUE;
}

void CMainFrame::SaveCaptureSettings()
{
    WriteProfileInt(kCaptureSection, QStringLiteral("Hot Key"), m_captureOptions.HotKey);
    WriteProfileInt(kCaptureSection, QStringLiteral("Hot Key Modifiers"), m_captureOptions.HotKeyModifiers);
    // The options sheet isn't given the cancel key, so this writes back the value that was loaded.
    WriteProfileInt(kCaptureSection, QStringLiteral("Cancel Key"), m_captureOptions.CancelKey);
    WriteProfileInt(kRegionSection, QStringLiteral("Region Type"), m_captureArea.RegionType);
    WriteProfileInt(kRegionSection, QStringLiteral("Draw Line Color"), int(m_captureArea.DrawLineColor));
    WriteProfileInt(kRegionSection, QStringLiteral("Fill Color"), int(m_captureArea.FillColor));
    WriteProfileInt(kRegionSection, QStringLiteral("Draw Line Style"), m_captureArea.DrawLineStyle);
}

void CMainFrame::OnCapture(UINT id)
{
    KitBitmapHandle bitmap;
    // Set before the capture starts, because the menu update compares against it while the capture
    // is active.
    m_nLastCapture = id;
    RunCapture(*m_capture, id, &bitmap, m_captureArea);
    const auto kind = std::find_if(std::begin(kCaptureKinds), std::end(kCaptureKinds),
                                   [id](const CaptureKind& k) { return k.id == id; });
    // A width of 0 or 1 means nothing was captured.
    if (bitmap.Width > 1 && kind != std::end(kCaptureKinds))
        m_app->OpenDocumentFromBitmap(QString::fromUtf8(kind->title), &bitmap);
    // Reached on every outcome, whether or not a document was opened.
    KitFreeBitmap(&bitmap);
}

void CMainFrame::OnCaptureOptions()
{
    CScreenCaptureOptionSheet sheet(QStringLiteral("Screen Capture Option"), this);
    sheet.General().m_nModifiers = m_captureOptions.HotKeyModifiers;
    sheet.General().m_nHotKey = m_captureOptions.HotKey;
    sheet.Region().m_nRegionType = m_captureArea.RegionType;
    sheet.Region().m_crLine = m_captureArea.DrawLineColor;
    sheet.Region().m_crFill = m_captureArea.FillColor;
    sheet.Region().m_nLineStyle = m_captureArea.DrawLineStyle;
    // Edits live in the sheet's pages until OK. Cancelling leaves the members, the capture object
    // and the profile as they were.
    if (sheet.DoModal() != IDOK)
        return;
    m_captureOptions.HotKeyModifiers = sheet.General().m_nModifiers;
    m_captureOptions.HotKey = sheet.General().m_nHotKey;
    m_captureArea.RegionType = sheet.Region().m_nRegionType;
    m_captureArea.DrawLineColor = sheet.Region().m_crLine;
    m_captureArea.FillColor = sheet.Region().m_crFill;
    m_captureArea.DrawLineStyle = sheet.Region().m_nLineStyle;
    m_capture->SetCaptureOptions(m_captureOptions);
    SaveCaptureSettings();
}
