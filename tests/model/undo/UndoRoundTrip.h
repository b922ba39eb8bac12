#pragma once

// A document with two painted layers under a synchronous undo history, a
// byte-exact picture of everything undo restores, and the round trip every
// undoable edit goes through: apply, check, undo (equal to the start), redo
// (equal to the state after the edit).

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/document/DocumentEdit.h"
#include "model/document/DocumentTestSupport.h"
#include "model/selection/RegionTestSupport.h"
#include "model/layers/C3DTextLayer.h"
#include "model/document/CPhotoDoc.h"
#include "model/layers/CTextLayer.h"
#include "model/undo/CUndoManager.h"
#include "model/undo/IUndoViewHost.h"
#include "model/layers/LayerBitmaps.h"

namespace undotest {

class FakeUndoHost : public IUndoViewHost {
public:
    explicit FakeUndoHost(CPhotoDoc& doc) : m_doc(doc) {}
    CPhotoDoc* GetUndoDocument() override { return &m_doc; }
    bool IsStrokeMerged() const override { return strokeMerged; }
    void BeginWaitCursor() override { ++waitDepth; }
    void EndWaitCursor() override { --waitDepth; }
    void SetAntsTimer(bool on) override { ants = on; }
    void RefreshAfterUndo(unsigned what) override { refreshed |= what; }

    bool strokeMerged = false;
    int waitDepth = 0;
    bool ants = false;
    unsigned refreshed = 0;

private:
    CPhotoDoc& m_doc;
};

// Everything of a document that a step may change, as text and bytes.
struct DocState {
    std::vector<std::pair<std::string, std::string>> parts;
};

inline std::string Bytes(const KitBitmapHandle* bitmap)
{
    if (!bitmap || !bitmap->Bits())
        return "none";
    std::string out = std::to_string(bitmap->Width) + "x" + std::to_string(bitmap->Height) + ":";
    for (int y = 0; y < bitmap->Height; ++y)
        out.append(reinterpret_cast<const char*>(bitmap->Row(y)), std::size_t(bitmap->Width * bitmap->BitsPerPixel / 8));
    return out;
}

// withCurrent: also which layer is current (choosing a layer is no step, so
// a sequence over several layers leaves it out).
inline DocState Capture(CPhotoDoc& doc, bool withCurrent = true)
{
    DocState state;
    auto add = [&](std::string name, std::string value) { state.parts.emplace_back(std::move(name), std::move(value)); };
    add("canvas", std::to_string(doc.GetWidth()) + "x" + std::to_string(doc.GetHeight()) + " res " +
                      std::to_string(doc.GetResolution()) + " mode " + std::to_string(doc.GetColorMode()));
    add("palette", std::string(reinterpret_cast<const char*>(doc.GetPalette()), sizeof doc.GetPalette()));
    int i = 0;
    // Excluded layers stay in the list for undo; the user does not see them.
    for (const CLayer* layer : doc.GetLayers()) {
        if (layer->IsExcluded())
            continue;
        const std::string tag = "layer " + std::to_string(i++) + " ";
        std::ostringstream attrs;
        attrs << layer->GetName().toStdString() << " at " << layer->GetX() << "," << layer->GetY() << " size "
              << layer->GetWidth() << "x" << layer->GetHeight() << " opacity " << layer->GetOpacity() << " blend "
              << layer->GetBlendMode() << " fill " << layer->GetFillKind()
              << (withCurrent && layer == doc.GetCurrentLayer() ? " current" : "");
        if (const auto* text = dynamic_cast<const CTextLayer*>(layer))
            attrs << " text " << text->GetRTF().toStdString();
        if (const auto* text3d = dynamic_cast<const C3DTextLayer*>(layer))
            attrs << " 3d " << text3d->GetSettings().text.toStdString() << " " << text3d->GetSettings().rotateX;
        add(tag + "attributes", attrs.str());
        add(tag + "image", Bytes(layer->GetImage()));
        add(tag + "coverage", Bytes(layer->GetMask()));
    }
    add("channel", Bytes(doc.GetMaskChannel().GetMask()));
    const CPoint offset = doc.GetRegion().GetOffset();
    add("selection", doc.HasSelection() ? std::to_string(offset.x) + "," + std::to_string(offset.y) + " " +
                                              Bytes(doc.GetRegion().GetMask())
                                        : "none");
    add("gate", Bytes(doc.GetRegion().GetGateMask()));
    add("floating", doc.IsFloating() ? Bytes(doc.GetFloatingLayer().GetImage()) + Bytes(doc.GetFloatingLayer().GetMask()) : "none");
    return state;
}

// The first part that differs and where, empty when both are equal.
inline std::string Diff(const DocState& expected, const DocState& actual)
{
    for (std::size_t i = 0; i < std::max(expected.parts.size(), actual.parts.size()); ++i) {
        if (i >= expected.parts.size())
            return "extra part " + actual.parts[i].first;
        if (i >= actual.parts.size())
            return "missing part " + expected.parts[i].first;
        if (expected.parts[i] == actual.parts[i])
            continue;
        const std::string& a = expected.parts[i].second;
        const std::string& b = actual.parts[i].second;
        if (a.size() < 120 && b.size() < 120)
            return expected.parts[i].first + " differs: expected " + a + ", got " + b;
        const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        return expected.parts[i].first + " differs from byte " + std::to_string(at.first - a.begin()) + " (sizes " +
               std::to_string(a.size()) + ", " + std::to_string(b.size()) + ")";
    }
    return {};
}

// Sets the pixels of rect (canvas coordinates) in a layer to a colour and
// full coverage, as a stroke would.
inline void Paint(CLayer* layer, CRect rect, COLORREF colour, BYTE coverage = 255)
{
    rect.OffsetRect(-layer->GetX(), -layer->GetY());
    if (layer->GetImage())
        layerbits::Fill(layer->Image(), colour, rect);
    layerbits::Fill(layer->Mask(), RGB(coverage, coverage, coverage), rect);
}

struct UndoDocument {
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 24;

    explicit UndoDocument(bool synchronous = true, UINT limit = 10) : host(doc), manager(synchronous)
    {
        doctest::MakeNewDocument(doc, kWidth, kHeight);
        regionHost.size = {kWidth, kHeight};
        DocumentEdit(doc).Region().Attach(&regionHost);
        DocumentEdit(doc).Region().SetDocumentSize(kWidth, kHeight);
        background = DocumentEdit(doc).Layer(doc.GetUserLayerAt(0));
        layerL = doctest::AddPlainLayer(doc, "L", CRect(2, 2, 20, 16), RGB(200, 10, 10));
        layerM = doctest::AddPlainLayer(doc, "M", CRect(8, 6, 30, 22), RGB(10, 10, 200));
        doc.SelectLayer(layerM);
        // Opened from a file: the first state holds every layer.
        doc.SetPathName(QStringLiteral("/tmp/undo-test.mpd"));
        manager.SetLimit(limit);
        manager.Attach(&host);
    }

    // A brush stroke over rect on layer, recorded as code.
    void Stroke(CLayer* layer, CRect rect, COLORREF colour, int code = 3)
    {
        manager.WaitForSave();
        doc.SelectLayer(layer);
        Paint(layer, rect, colour);
        DocumentEdit(doc).ToolLayer().SetStrokeRect(rect);
        ASSERT_TRUE(manager.RecordAction(code));
    }

    void Select(CRect rect)
    {
        DocumentEdit(doc).Region().CreateRect(rect.left, rect.top, rect.right, rect.bottom, 0.0, REGION_NEW);
    }

    CPhotoDoc doc;
    regiontest::FakeHost regionHost;
    FakeUndoHost host;
    CUndoManager manager;
    CLayer* background = nullptr;
    CLayer* layerL = nullptr;
    CLayer* layerM = nullptr;
};

// apply edits and records; check looks at the edited document. Undo must
// give the start byte for byte and redo the state after the edit.
inline void ExpectRoundTrip(UndoDocument& f, const std::function<void()>& apply,
                            const std::function<void()>& check = {})
{
    f.manager.WaitForSave();
    const DocState before = Capture(f.doc);
    const int undoCount = f.manager.GetUndoCount();
    apply();
    f.manager.WaitForSave();
    const DocState after = Capture(f.doc);
    ASSERT_NE(Diff(before, after), "") << "the edit changed nothing";
    if (check)
        check();
    ASSERT_EQ(f.manager.GetUndoCount(), undoCount + 1) << "the step was not recorded";
    ASSERT_TRUE(f.manager.Undo());
    EXPECT_EQ(Diff(before, Capture(f.doc)), "") << "after undo";
    ASSERT_TRUE(f.manager.Redo());
    EXPECT_EQ(Diff(after, Capture(f.doc)), "") << "after redo";
    ASSERT_TRUE(f.manager.Undo());
    EXPECT_EQ(Diff(before, Capture(f.doc)), "") << "after a second undo";
}

// The document state at every position of the history, kept in step with
// it: recording drops the redo tail and trimming the oldest states.
struct HistoryMirror {
    explicit HistoryMirror(UndoDocument& f) : f(f) { Recorded(); }

    void Recorded()
    {
        f.manager.WaitForSave();
        states.resize(std::size_t(std::max(0, position)));
        states.push_back(Capture(f.doc, false));
        const std::size_t held = std::size_t(f.manager.GetUndoCount() + f.manager.GetRedoCount());
        while (states.size() > held)
            states.erase(states.begin());
        position = f.manager.GetUndoCount();
    }

    // Undo or redo one step and compare with the state kept for the new position.
    ::testing::AssertionResult Step(bool undo)
    {
        const bool moved = undo ? f.manager.Undo() : f.manager.Redo();
        std::string codes;
        for (int i = 0; const CUndoRecord* record = f.manager.GetRecord(i); ++i)
            codes += std::to_string(record->m_nAction) + " ";
        if (!moved)
            return ::testing::AssertionFailure() << (undo ? "undo" : "redo") << " refused at " << position
                                                 << " in " << codes;
        position = f.manager.GetUndoCount();
        const std::string diff = Diff(states[std::size_t(position - 1)], Capture(f.doc, false));
        if (!diff.empty())
            return ::testing::AssertionFailure() << (undo ? "undo" : "redo") << " to " << position << " in " << codes
                                                 << ": " << diff;
        return ::testing::AssertionSuccess();
    }

    UndoDocument& f;
    std::vector<DocState> states;
    int position = 0;
};

} // namespace undotest
