// Every action code that the model can drive goes through the same round
// trip: apply, undo to the start, redo to the edited state.

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "model/document/DocumentEdit.h"
#include "model/undo/UndoRoundTrip.h"
#include "model/undo/UndoActions.h"

using undotest::UndoDocument;

namespace {

// Starts a record by hand for the edits whose undo data the caller has to supply. The caller
// stores a block, a layer, a name or a packed number in m_Extra, then hands the pointer to the
// manager's AddRecord; the other cases call RecordAction with just the code. The layer may be null
// at first: ReplaceAllLayers does that and fills in m_pLayer once its copies exist.
CUndoRecord* Built(int code, const CLayer* layer)
{
    auto* record = new CUndoRecord;
    record->m_nAction = code;
    record->m_pLayer = layer;
    return record;
}

// A copy of layer with its colours inverted, added above it, as the
// replacing commands make them.
CLayer* AddInvertedCopy(CPhotoDoc& doc, CLayer* layer)
{
    auto* copy = new CLayer;
    copy->CopyFrom(layer, layer->GetName());
    // Three bytes per pixel, so the loop covers the colour bytes of the row and no padding after
    // them. A byte of 200 becomes 55, which makes the copy easy to tell from its source. Coverage
    // is not written here.
    for (int y = 0; y < copy->GetHeight(); ++y)
        for (int x = 0; x < copy->GetWidth() * 3; ++x)
            copy->Image()->Row(y)[x] = BYTE(255 - copy->GetImage()->Row(y)[x]);
    // The source has to be current before the add, because AddLayer gets only -1 and no word of
    // which layer the copy belongs above. This also means that the current layer changes on each
    // call, so callers set it again when they are done.
    DocumentEdit(doc).SetCurrentLayer(layer);
    doc.AddLayer(copy, -1);
    return copy;
}

// Replaces every user layer by an inverted copy and records the code with
// a layer-set block; the canvas becomes width x height.
void ReplaceAllLayers(UndoDocument& f, int code, int width, int height)
{
    auto* record = Built(code, nullptr);
    UndoLayerSetBlock set;
    // Read before SetResolution below overwrites it; the block carries both values.
    set.resolutionBefore = f.doc.GetResolution();
    std::vector<CLayer*> old;
    // The layers are gathered first, since AddInvertedCopy inserts into the same list that this
    // loop walks. Replacing them on the way could bring the fresh copies into the walk.
    for (auto pos = f.doc.GetHeadPosition(); const CLayer* layer = f.doc.GetNextUserLayer(pos);)
        old.push_back(DocumentEdit(f.doc).Layer(layer));
    for (CLayer* layer : old) {
        CLayer* copy = AddInvertedCopy(f.doc, layer);
        // The original is only excluded and stays allocated, so the pointer kept in the block
        // remains usable for undo. The two lists grow together: oldLayers[i] is the source of
        // newLayers[i].
        layer->SetExcluded(TRUE);
        set.oldLayers.push_back(layer);
        set.newLayers.push_back(copy);
    }
    // The canvas size is held in several places. The mask channel, the region, the tool layer and
    // the display cache must all follow the new width and height, or they would disagree with the
    // document.
    DocumentEdit(f.doc).SetCanvasSize(width, height);
    DocumentEdit(f.doc).SetResolution(144);
    DocumentEdit(f.doc).MaskChannel().ResizeMaskCanvas(width, height);
    DocumentEdit(f.doc).Region().SetDocumentSize(width, height);
    DocumentEdit(f.doc).ToolLayer().ResizeBuffer(width, height);
    f.doc.GetDisplayCache().Resize(width, height);
    set.resolutionAfter = 144;
    // Must come before the move below, which takes the list away from set. It also needs at least
    // one user layer, as back() on an empty vector is undefined.
    record->m_pLayer = set.newLayers.back();
    record->m_Extra = std::move(set);
    DocumentEdit(f.doc).SetCurrentLayer(record->m_pLayer);
    ASSERT_TRUE(f.manager.AddRecord(record));
}

// Merges the listed layers into a new one above them (codes 56-58, 75-81).
void MergeInto(UndoDocument& f, int code, std::vector<CLayer*> sources)
{
    // Only the last source is copied, as the round trip needs a distinct result and not a true
    // merge: {background, layerL, layerM} gives an inverted layerM. The list must not be empty.
    CLayer* merged = AddInvertedCopy(f.doc, sources.back());
    for (CLayer* layer : sources)
        layer->SetExcluded(TRUE);
    DocumentEdit(f.doc).SetCurrentLayer(merged);
    auto* record = Built(code, merged);
    record->m_Extra = UndoLayers(sources);
    ASSERT_TRUE(f.manager.AddRecord(record));
}

// A text layer of that kind above the current one, with its first state recorded.
template <class TextLayer>
TextLayer* AddTextLayer(UndoDocument& f, int createCode, const QString& text = QString())
{
    // The layer covers columns 5 to 16 and rows 4 to 11 of the document. It is selected before
    // recording, because RecordAction is given no layer. The if constexpr drops the branch that
    // does not fit the type, so each text class needs only its own setter.
    auto* layer = new TextLayer;
    layer->Create(12, 8, FILL_TRANSPARENT, 0);
    layer->SetPosition(5, 4);
    layer->SetName(QStringLiteral("文字"));
    f.doc.AddLayer(layer, -1);
    f.doc.SelectLayer(layer);
    if constexpr (std::is_same_v<TextLayer, CTextLayer>)
        layer->SetRTF(text);
    else
        layer->Settings().text = text;
    // EXPECT and not ASSERT, since the ASSERT macros return without a value and this function has
    // to return the layer.
    EXPECT_TRUE(f.manager.RecordAction(createCode));
    return layer;
}

// One row of the table. The label names the test, because a code can occur twice, as 3 does for
// the layer and for the channel. The apply function makes the edit and leaves a record with this
// code as the newest one.
struct CodeCase {
    const char* label;
    int code;
    std::function<void(UndoDocument&)> apply;
    // Optional preparation that runs before the round trip begins. Left out, it is an empty
    // function, which the test checks for before calling.
    std::function<void(UndoDocument&)> setUp = {};
};

// Gives a case a selection of 5 x 5 pixels, recorded as an action of its own. The bucket and
// delete cases paint exactly this rectangle, so their change stays within the selection.
void SelectAndRecord(UndoDocument& f)
{
    f.Select(CRect(9, 7, 14, 12));
    ASSERT_TRUE(f.manager.RecordAction(29));
}
// GoogleTest finds this by argument lookup and prints the label in messages in place of the raw
// bytes of the struct.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.label; }

// The stroke is the same for each tool, so these cases differ only in the recorded code and do not
// test what the tool draws.
void StrokeM(UndoDocument& f, int code) { f.Stroke(f.layerM, CRect(4, 4, 12, 9), RGB(1, 2, 3), code); }

const CodeCase kCases[] = {
    {"Brush", 3, [](UndoDocument& f) { StrokeM(f, 3); }},
    {"EraseStroke", 6, [](UndoDocument& f) { StrokeM(f, 6); }},
    {"EraseLayer", 7, [](UndoDocument& f) { StrokeM(f, 7); }},
    {"Pencil", 10, [](UndoDocument& f) { StrokeM(f, 10); }},
    {"Smudge", 18, [](UndoDocument& f) { StrokeM(f, 18); }},
    {"BrushOnTheChannel",
     3,
     [](UndoDocument& f) {
         // Channel mode goes on before the paint is recorded, as the code is the same as for a
         // brush stroke on a layer and only the document's state tells them apart.
         f.doc.SetChannelMode(TRUE);
         undotest::Paint(&DocumentEdit(f.doc).MaskChannel(), CRect(1, 1, 6, 5), 0, 200);
         ASSERT_TRUE(f.manager.RecordAction(3));
     }},
    {"BucketInSelection",
     13,
     [](UndoDocument& f) {
         undotest::Paint(f.layerM, CRect(9, 7, 14, 12), RGB(9, 9, 9));
         ASSERT_TRUE(f.manager.RecordAction(13));
     },
     SelectAndRecord},
    {"FillWithoutSelection",
     82,
     [](UndoDocument& f) {
         undotest::Paint(f.layerM, f.layerM->GetRect(), RGB(7, 7, 7));
         ASSERT_TRUE(f.manager.RecordAction(82));
     }},
    {"DeleteInSelection",
     83,
     [](UndoDocument& f) {
         undotest::Paint(f.layerM, CRect(9, 7, 14, 12), 0, 0);
         ASSERT_TRUE(f.manager.RecordAction(83));
     },
     SelectAndRecord},
    {"MoveTool",
     4,
     [](UndoDocument& f) {
         f.layerM->Offset(-3, 2);
         ASSERT_TRUE(f.manager.RecordAction(4));
     }},
    {"LayerResize",
     65,
     [](UndoDocument& f) {
         f.layerM->ResizeCanvas(10, 5, 0, 0);
         ASSERT_TRUE(f.manager.RecordAction(65));
     }},
    {"LayerMirror",
     73,
     [](UndoDocument& f) {
         undotest::Paint(f.layerM, CRect(8, 6, 12, 22), RGB(0, 255, 0));
         ASSERT_TRUE(f.manager.RecordAction(73));
     }},
    {"LayerCreate",
     45,
     [](UndoDocument& f) {
         ASSERT_TRUE(f.doc.NewLayer(-1, nullptr));
         ASSERT_TRUE(f.manager.RecordAction(45));
     }},
    {"Duplicate",
     46,
     [](UndoDocument& f) {
         ASSERT_TRUE(f.doc.CopyLayer());
         ASSERT_TRUE(f.manager.RecordAction(46));
     }},
    {"LayerDelete",
     53,
     [](UndoDocument& f) {
         // Recorded before the edit, unlike the other cases, while the layer is still in the
         // document's list.
         ASSERT_TRUE(f.manager.RecordAction(53));
         f.doc.DeleteLayer(f.doc.GetUserLayerIndex(f.layerM), FALSE);
     }},
    {"LayerOrder",
     54,
     [](UndoDocument& f) {
         f.doc.MoveLayer(0, 2);
         auto* record = Built(54, f.doc.GetCurrentLayer());
         // Packs the two indices into one number, the source in the low 16 bits and the
         // destination in the high ones: 0 and 2 give 0x20000. The cast fixes the type stored in
         // m_Extra.
         record->m_Extra = std::uint32_t(0 | (2 << 16));
         ASSERT_TRUE(f.manager.AddRecord(record));
     }},
    {"LayerRename",
     59,
     [](UndoDocument& f) {
         f.layerL->SetName(QStringLiteral("新しい名前"));
         auto* record = Built(59, f.layerL);
         // The layer already has its new name here, so the record carries the earlier one.
         record->m_Extra = QStringLiteral("L");
         ASSERT_TRUE(f.manager.AddRecord(record));
     }},
    {"Opacity",
     63,
     [](UndoDocument& f) {
         f.layerM->SetOpacity(40);
         ASSERT_TRUE(f.manager.RecordAction(63));
     }},
    {"BlendMode",
     64,
     [](UndoDocument& f) {
         f.layerM->SetBlendMode(105);
         ASSERT_TRUE(f.manager.RecordAction(64));
     }},
    {"RectSelection",
     29,
     [](UndoDocument& f) {
         f.Select(CRect(3, 3, 11, 9));
         ASSERT_TRUE(f.manager.RecordAction(29));
     }},
    {"InvertSelection",
     42,
     [](UndoDocument& f) {
         DocumentEdit(f.doc).Region().Invert();
         ASSERT_TRUE(f.manager.RecordAction(42));
     },
     SelectAndRecord},
    {"Deselect",
     36,
     [](UndoDocument& f) {
         DocumentEdit(f.doc).Region().Deselect();
         ASSERT_TRUE(f.manager.RecordAction(36));
     },
     SelectAndRecord},
    {"Paste",
     19,
     [](UndoDocument& f) {
         // Fetched before the pasted layer becomes current; afterwards the document would return
         // the pasted one.
         CLayer* previous = DocumentEdit(f.doc).CurrentLayer();
         CLayer* pasted = doctest::AddPlainLayer(f.doc, "貼り付け", CRect(0, 0, 5, 5), RGB(1, 1, 1));
         DocumentEdit(f.doc).SetCurrentLayer(pasted);
         auto* record = Built(19, pasted);
         record->m_Extra = previous;
         ASSERT_TRUE(f.manager.AddRecord(record));
     }},
    {"DragLayer",
     20,
     [](UndoDocument& f) {
         CLayer* previous = DocumentEdit(f.doc).CurrentLayer();
         undotest::Paint(previous, CRect(8, 6, 12, 10), RGB(0, 0, 0));
         auto* record = Built(20, previous);
         // No layer is added here, so the record's layer and the extra one are the same.
         record->m_Extra = previous;
         ASSERT_TRUE(f.manager.AddRecord(record));
     }},
    {"TextLayerCreate",
     47,
     [](UndoDocument& f) { AddTextLayer<CTextLayer>(f, 47, QStringLiteral("{\\rtf1 あ}")); }},
    {"TextLayerEdit",
     49,
     [](UndoDocument& f) {
         // Relies on setUp having left a CTextLayer current; for another type the cast gives null.
         auto* text = dynamic_cast<CTextLayer*>(DocumentEdit(f.doc).CurrentLayer());
         text->SetRTF(QStringLiteral("{\\rtf1 いう}"));
         undotest::Paint(text, CRect(5, 4, 9, 8), RGB(0, 0, 0));
         ASSERT_TRUE(f.manager.RecordAction(49));
     },
     [](UndoDocument& f) { AddTextLayer<CTextLayer>(f, 47, QStringLiteral("{\\rtf1 あ}")); }},
    {"MoveTextLayer",
     48,
     [](UndoDocument& f) {
         // Two moves make two records: the layer goes from (5, 4) to (7, 5) and then to (10, 6),
         // so the round trip has to pass through both.
         for (int dx : {2, 3}) {
             DocumentEdit(f.doc).CurrentLayer()->Offset(dx, 1);
             ASSERT_TRUE(f.manager.RecordAction(48));
         }
     },
     [](UndoDocument& f) { AddTextLayer<CTextLayer>(f, 47); }},
    {"Edit3DText",
     51,
     [](UndoDocument& f) {
         auto* text = dynamic_cast<C3DTextLayer*>(DocumentEdit(f.doc).CurrentLayer());
         text->Settings().text = QStringLiteral("立体");
         text->Settings().rotateX = 30.0f;
         undotest::Paint(text, CRect(5, 4, 9, 8), RGB(0, 0, 0));
         ASSERT_TRUE(f.manager.RecordAction(51));
     },
     [](UndoDocument& f) { AddTextLayer<C3DTextLayer>(f, 50, QStringLiteral("平面")); }},
    {"Create3DText", 50, [](UndoDocument& f) { AddTextLayer<C3DTextLayer>(f, 50); }},
    {"FlattenText",
     61,
     [](UndoDocument& f) {
         CLayer* text = DocumentEdit(f.doc).CurrentLayer();
         CLayer* flat = AddInvertedCopy(f.doc, text);
         text->SetExcluded(TRUE);
         DocumentEdit(f.doc).SetCurrentLayer(flat);
         auto* record = Built(61, flat);
         record->m_Extra = text;
         ASSERT_TRUE(f.manager.AddRecord(record));
     },
     [](UndoDocument& f) { AddTextLayer<CTextLayer>(f, 47); }},
    {"MergeAll", 56, [](UndoDocument& f) { MergeInto(f, 56, {f.background, f.layerL, f.layerM}); }},
    {"MergeDown", 57, [](UndoDocument& f) { MergeInto(f, 57, {f.layerM, f.layerL}); }},
    {"InvertColor", 78, [](UndoDocument& f) { MergeInto(f, 78, {f.layerM}); }},
    {"CanvasFlip", 71, [](UndoDocument& f) { ReplaceAllLayers(f, 71, UndoDocument::kWidth, UndoDocument::kHeight); }},
    {"ImageResize", 66, [](UndoDocument& f) { ReplaceAllLayers(f, 66, 40, 30); }},
    {"Crop", 8, [](UndoDocument& f) { ReplaceAllLayers(f, 8, 20, 12); }},
    {"RotateCanvas", 70, [](UndoDocument& f) { ReplaceAllLayers(f, 70, UndoDocument::kHeight, UndoDocument::kWidth); }},
    {"CanvasResize",
     67,
     [](UndoDocument& f) {
         // The layers are resized in place, so one list is enough and the walk can edit them as it
         // goes, with nothing inserted.
         UndoCanvasBlock block;
         for (auto pos = f.doc.GetHeadPosition(); const CLayer* shown = f.doc.GetNextUserLayer(pos);) {
             CLayer* layer = DocumentEdit(f.doc).Layer(shown);
             layer->ResizeCanvasAnchored(32, 24, 36, 28, RGB(255, 255, 255), 0);
             block.layers.push_back(layer);
         }
         DocumentEdit(f.doc).SetCanvasSize(36, 28);
         DocumentEdit(f.doc).MaskChannel().ResizeMaskCanvas(36, 28);
         DocumentEdit(f.doc).Region().SetDocumentSize(36, 28);
         auto* record = Built(67, f.layerM);
         record->m_Extra = std::move(block);
         ASSERT_TRUE(f.manager.AddRecord(record));
     }},
    {"ToIndexed8",
     26,
     [](UndoDocument& f) {
         ColorModeUndoData data;
         InitColorModeUndoData(&data);
         data.hasLayerLists = true;
         data.oldColorMode = f.doc.GetColorMode();
         data.newColorMode = 5;
         // The old mode and palette are saved before the document's own are overwritten further
         // down.
         std::memcpy(data.oldPalette, f.doc.GetPalette(), sizeof data.oldPalette);
         // RGBQUAD runs blue, green, red, so entry 10 is blue 10, green 245, red 9, and no two
         // entries are equal.
         for (int i = 0; i < 256; ++i)
             data.newPalette[i] = RGBQUAD{BYTE(i), BYTE(255 - i), 9, 0};
         // Three layers give way to a single converted one. It is reached through the record's
         // layer, and newLayers stays empty, unlike in the grayscale case, which pairs each old
         // layer with a copy.
         CLayer* converted = AddInvertedCopy(f.doc, f.layerM);
         for (CLayer* layer : {f.background, f.layerL, f.layerM}) {
             data.oldLayers.push_back(layer);
             layer->SetExcluded(TRUE);
         }
         DocumentEdit(f.doc).SetColorMode(5);
         std::memcpy(DocumentEdit(f.doc).Palette(), data.newPalette, sizeof data.newPalette);
         DocumentEdit(f.doc).SetCurrentLayer(converted);
         auto* record = Built(26, converted);
         record->m_Extra = std::move(data);
         ASSERT_TRUE(f.manager.AddRecord(record));
     }},
    {"Grayscale",
     25,
     [](UndoDocument& f) {
         ColorModeUndoData data;
         InitColorModeUndoData(&data);
         data.hasLayerLists = true;
         data.oldColorMode = f.doc.GetColorMode();
         data.newColorMode = 3;
         for (CLayer* layer : {f.background, f.layerL, f.layerM}) {
             data.newLayers.push_back(AddInvertedCopy(f.doc, layer));
             data.oldLayers.push_back(layer);
             layer->SetExcluded(TRUE);
         }
         DocumentEdit(f.doc).SetColorMode(3);
         DocumentEdit(f.doc).SetCurrentLayer(data.newLayers.back());
         // Takes the last copy before data is moved into the record on the next line.
         auto* record = Built(25, data.newLayers.back());
         record->m_Extra = std::move(data);
         ASSERT_TRUE(f.manager.AddRecord(record));
     }},
};

class UndoCode : public testing::TestWithParam<CodeCase> {};

TEST_P(UndoCode, UndoesAndRedoesExactly)
{
    UndoDocument f;
    if (GetParam().setUp)
        GetParam().setUp(f);
    // The second function checks the newest record, at index count - 1. Its name is compared with
    // the action table, so a code without an entry there cannot be used in a case.
    undotest::ExpectRoundTrip(f, [&] { GetParam().apply(f); },
                              [&] {
                                  const CUndoRecord* newest = f.manager.GetRecord(f.manager.GetUndoCount() - 1);
                                  ASSERT_NE(newest, nullptr);
                                  EXPECT_EQ(newest->m_nAction, GetParam().code);
                                  EXPECT_EQ(newest->m_strName.toStdString(), FindUndoAction(GetParam().code)->name);
                              });
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Codes, UndoCode, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
