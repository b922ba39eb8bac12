/*
 * Turns a click, or a request to edit a text layer again, into a run of the text dialog and
 * applies what it returns. EditText is the common path: it converts the point to image
 * coordinates, fills the dialog from the settings in the profile and, after OK, works inside a
 * DocumentEdit. There Apply decides where a new text goes and answers with the undo code; an
 * existing layer has already been changed by the dialog. The undo step is recorded once that edit
 * has ended, and the settings are written back last, so Cancel leaves both alone.
 */
#include "text/CTypeTool.h"

#include <memory>

#include "app/CMainFrame.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/document/IPaintColors.h"
#include "model/layers/CTextLayer.h"
#include "model/layers/LayerBitmaps.h"
#include "model/undo/UndoActions.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "text/CTextInputDlg.h"
#include "tools/IToolView.h"

namespace {

// The tool settings are asked with the trailing backslash, the profile functions with the same
// path without it.
const QString kTypeSection = QStringLiteral("Tool Section\\Type Tool\\");
const QString kTextSection = QStringLiteral("Tool Section\\Type Tool");

// "Font Info" bits.
enum : int { INFO_ANTIALIAS = 1, INFO_STRIKEOUT = 2, INFO_UNDERLINE = 4, INFO_ITALIC = 8, INFO_BOLD = 16 };
// Stands in "Font Color" for no colour chosen yet. An RGB value leaves the top byte zero and so is
// never negative as an int, which keeps -1 free for this.
constexpr int kForegroundColor = -1;

// Read and Remembered build this with braces, by position, so a change in the order of the fields
// has to be made there too.
struct TextSettings {
    QString face;
    int size;
    int info;
    int alignment;
    int color;

    static TextSettings Read()
    {
        return {GetProfileString(kTextSection, QStringLiteral("Font Name"), QStringLiteral("ＭＳ Ｐゴシック")),
                GetProfileInt(kTextSection, QStringLiteral("Font Size"), 10),
                GetProfileInt(kTextSection, QStringLiteral("Font Info"), INFO_ANTIALIAS),
                GetProfileInt(kTextSection, QStringLiteral("Paragraph Alignment"), 0),
                GetProfileInt(kTextSection, QStringLiteral("Font Color"), kForegroundColor)};
    }

    // Remembered supplies the values; after the first write "Font Color" holds a real colour, and
    // the foreground colour is no longer looked up.
    void Write() const
    {
        WriteProfileInt(kTextSection, QStringLiteral("Font Info"), info);
        WriteProfileInt(kTextSection, QStringLiteral("Font Color"), color);
        WriteProfileInt(kTextSection, QStringLiteral("Font Size"), size);
        WriteProfileString(kTextSection, QStringLiteral("Font Name"), face);
        WriteProfileInt(kTextSection, QStringLiteral("Paragraph Alignment"), alignment);
    }
};

void SetUp(CTextInputDlg& dialog, const TextSettings& settings, CPhotoDoc& doc)
{
    // A stored colour is used as it is; the marker takes the foreground colour of the colours
    // panel, or black when the document has no such panel.
    COLORREF color = COLORREF(settings.color);
    if (settings.color == kForegroundColor)
        color = doc.GetPanels().colors ? doc.GetPanels().colors->GetForegroundColor() : RGB(0, 0, 0);
    dialog.m_crColor = doc.MapColorToMode(color);
    dialog.m_pDoc = &doc;
    dialog.m_strFaceName = settings.face;
    dialog.m_nAlignment = settings.alignment;
    dialog.m_nSize = settings.size;
    // Each flag is reduced to 0 or 1; an info of 17, for example, is 16 + 1 and gives bold and
    // anti-aliased.
    dialog.m_bAntiAlias = (settings.info & INFO_ANTIALIAS) != 0;
    dialog.m_bStrikeOut = (settings.info & INFO_STRIKEOUT) != 0;
    dialog.m_bUnderline = (settings.info & INFO_UNDERLINE) != 0;
    dialog.m_bItalic = (settings.info & INFO_ITALIC) != 0;
    dialog.m_bBold = (settings.info & INFO_BOLD) != 0;
}

// What the dialog ended with goes back, but the face: the one picked in
// the dialog applies to its text only.
TextSettings Remembered(const CTextInputDlg& dialog, const QString& face)
{
    // The reverse of the unpacking in SetUp, with the same bits: bold and italic without
    // anti-aliasing give 16 + 8 = 24.
    const int info = (dialog.m_bAntiAlias ? INFO_ANTIALIAS : 0) | (dialog.m_bStrikeOut ? INFO_STRIKEOUT : 0) |
                     (dialog.m_bUnderline ? INFO_UNDERLINE : 0) | (dialog.m_bItalic ? INFO_ITALIC : 0) |
                     (dialog.m_bBold ? INFO_BOLD : 0);
    return {face, dialog.m_nSize, info, dialog.m_nAlignment, int(dialog.m_crColor)};
}

// Modes 0 and 2 can take the text as a layer or in the mask channel; in any other mode Apply
// floats its pixels.
bool IsIndexedMode(int mode) { return mode != 0 && mode != 2; }

// The text's coverage becomes the selection, its top-left corner at (x, y).
void SelectText(DocumentEdit& edit, IToolView* view, const CTextLayer& text, POINT at)
{
    edit.Region().SetFromMask(text.GetMask(), at.x, at.y, 0);
    if (edit.Doc().HasSelection())
        view->InvalidateClient(nullptr, TRUE);
}

void CopyIntoMaskChannel(DocumentEdit& edit, IToolView* view, const CTextLayer& text, POINT at)
{
    // Only the coverage is copied, the text's colour plays no part. Without a channel in use the
    // call does nothing.
    CMaskLayer& channel = edit.MaskChannel();
    if (!channel.IsInUse() || !channel.HasChannel())
        return;
    layerbits::CopyBlock(channel.Mask(), at.x, at.y, text.GetMask(), 0, 0, text.GetWidth(), text.GetHeight());
    view->InvalidateClient(nullptr, TRUE);
}

// Where a new text goes; the undo code, or 0 for none.
int Apply(DocumentEdit& edit, IToolView* view, std::unique_ptr<CTextLayer> text, POINT at, int type)
{
    // The order of the tests sets the precedence: the selection type wins in every mode, and an
    // indexed document floats the text even while its mask channel is being edited. Except where
    // the text becomes a layer, it is freed on return.
    CPhotoDoc& doc = edit.Doc();
    if (type == CTypeTool::kTypeSelection) {
        SelectText(edit, view, *text, at);
        return UNDO_TEXT_REGION;
    }
    // An unknown type discards the text, and the 0 keeps EditText from recording an undo step.
    if (type != CTypeTool::kTypeLayer)
        return 0;
    if (IsIndexedMode(doc.GetColorMode())) {
        SelectText(edit, view, *text, at);
        // The selection just made from the text is the mask for the floating pixels, so SelectText
        // has to run first.
        doc.FloatSelection(text->GetImage(), doc.HasSelection() ? doc.GetRegion().GetMask() : nullptr, at.x, at.y);
        return UNDO_TEXT_REGION;
    }
    if (doc.GetMaskChannel().IsChannelMode()) {
        CopyIntoMaskChannel(edit, view, *text, at);
        return UNDO_TEXT_MASK;
    }
    // Ownership passes to the document here; the pointer is used afterwards only to move the layer
    // from the origin to the clicked point.
    CTextLayer* layer = text.release();
    doc.AddLayer(layer, -1);
    layer->SetPosition(at.x, at.y);
    doc.RepaintLayerList();
    return UNDO_TEXT_LAYER_CREATE;
}

} // namespace

int CTypeTool::GetType() const
{
    return m_pMainFrame ? m_pMainFrame->GetToolSettings().Get(kTypeSection, QStringLiteral("Type Tool Type"))
                        : kTypeLayer;
}

void CTypeTool::OnLButtonDown(IToolView* view, UINT flags, POINT* point)
{
    CTool::OnLButtonDown(view, flags, point);
    // The dialog takes the mouse from here on.
    CTool::OnLButtonUp(view, flags, point);
    // EditText leaves the modified flag to its callers, so it is set here when the dialog was
    // OK'd.
    if (EditText(view, nullptr, nullptr, point->x, point->y, GetType()))
        view->GetDocument()->SetModifiedFlag(TRUE);
}

BOOL CTypeTool::EditText(IToolView* view, QWidget* parent, const CTextLayer* layer, int x, int y, int type)
{
    CPhotoDoc* doc = view->GetDocument();
    POINT at{x, y};
    view->ClientToImage(&at, FALSE);
    // A new text must start inside the image: at a width of 100, x may be 0 to 99. An edited layer
    // keeps its own place, so its point is not tested.
    if (!layer && (at.x < 0 || at.y < 0 || at.x >= doc->GetWidth() || at.y >= doc->GetHeight()))
        return FALSE;
    const TextSettings settings = TextSettings::Read();
    CTextInputDlg dialog(parent);
    SetUp(dialog, settings, *doc);
    // The dialog changes an existing layer under an edit of its own when it is OK'd.
    dialog.m_pLayer = layer ? DocumentEdit(*doc).Layer(layer) : nullptr;
    // The DocumentEdit that gave the writable layer was a temporary and has already ended, so none
    // is held here while the dialog is open.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    int code = 0;
    {
        DocumentEdit edit(*doc);
        // A region still floating is dropped and its selection cleared first, because the text may
        // bring a selection or floating pixels of its own.
        if (doc->IsFloating()) {
            doc->DropRegionLayer(TRUE);
            doc->ClearSelection();
        }
        edit.SetNeedsNative(TRUE);
        // A layer the dialog made is ours until the document takes it; an
        // edited one is the document's already.
        code = layer ? UNDO_TEXT_LAYER_EDIT
                     : Apply(edit, view, std::unique_ptr<CTextLayer>(dialog.m_pLayer), at, type);
        edit.RenderAfter(view->GetViewSink());
    }
    // Outside the braces on purpose: the DocumentEdit has been destroyed by the time the step is
    // recorded.
    if (code)
        RecordUndo(view, code);
    Remembered(dialog, settings.face).Write();
    return TRUE;
}
