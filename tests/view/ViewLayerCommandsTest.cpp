/*
 * Runs layer commands on a small document and checks the layer order, the number of history steps
 * and that one Undo restores the saved bytes. Each case starts from the background, a, b and c
 * with b current, and the message box hook answers a question the command may ask.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/undo/CUndoManager.h"
#include "platform/MessageBoxHook.h"
#include "platform/ProfileSandbox.h"
#include "ViewTestSupport.h"

namespace {

using viewtest::ViewWindow;

struct LayerCase {
    const char* name;
    std::function<void(CPhotoView*)> command;
    // Bottom first, after the command, from background, a, b, c with b current.
    std::vector<std::string> after;
    // The answer to a message box the command raises. DeleteDeclined sets IDNO and expects an
    // unchanged list.
    int answer = IDYES;
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class LayerCommand : public testing::TestWithParam<LayerCase> {};

TEST_P(LayerCommand, ChangesTheLayerListAsOneStepThatUndoesByteForByte)
{
    ProfileSandbox sandbox;
    MessageBoxHook boxes;
    boxes.SetDefaultAnswer(GetParam().answer);
    ViewWindow w{30, 20, 120, 90};
    CLayer* b = nullptr;
    // Added from bottom to top; b is kept so that it can be made current with one added layer
    // above it and one below.
    for (const char* name : {"a", "b", "c"}) {
        CLayer* layer = doctest::AddPlainLayer(w.doc, QString::fromLatin1(name), CRect(2, 2, 12, 9), RGB(9, 90, 200));
        if (std::string(name) == "b")
            b = layer;
    }
    w.doc.SetCurrentLayer(b);
    w.Init();
    const QByteArray before = doctest::SaveToBytes(w.doc);
    w.view->GetUndoManager()->WaitForSave();
    const int steps = w.view->GetUndoManager()->GetUndoCount();

    GetParam().command(w.view);
    w.view->GetUndoManager()->WaitForSave();
    EXPECT_EQ(doctest::UserLayerNames(w.doc), GetParam().after);
    // Derived from the expected list: a case that leaves the order alone must add no step, and the
    // undo part is skipped for it.
    const bool changed = GetParam().after != std::vector<std::string>{"背景", "a", "b", "c"};
    EXPECT_EQ(w.view->GetUndoManager()->GetUndoCount(), steps + (changed ? 1 : 0));
    if (!changed)
        return;
    EXPECT_TRUE(w.doc.IsModified());
    ASSERT_TRUE(w.view->GetUndoManager()->Undo());
    EXPECT_EQ(doctest::SaveToBytes(w.doc), before);
}

// With b second from the top, BringToFront and BringForward give the same order. SendBackward
// passes a alone, while SendToBack goes below the background too. New and Duplicate put their
// layer right above b, not on top.
INSTANTIATE_TEST_SUITE_P(
    View, LayerCommand,
    testing::Values(
        LayerCase{"New", [](CPhotoView* v) { v->AddLayer(-1, nullptr); }, {"背景", "a", "b", "ﾚｲﾔー 1", "c"}},
        LayerCase{"Duplicate", [](CPhotoView* v) { v->DuplicateLayer(); }, {"背景", "a", "b", "bの複写 1", "c"}},
        LayerCase{"DeleteConfirmed", [](CPhotoView* v) { v->DeleteLayer(true); }, {"背景", "a", "c"}},
        LayerCase{"DeleteDeclined", [](CPhotoView* v) { v->DeleteLayer(true); }, {"背景", "a", "b", "c"}, IDNO},
        LayerCase{"BringToFront", [](CPhotoView* v) { v->OnCommand(32804); }, {"背景", "a", "c", "b"}},
        LayerCase{"BringForward", [](CPhotoView* v) { v->OnCommand(32805); }, {"背景", "a", "c", "b"}},
        LayerCase{"SendBackward", [](CPhotoView* v) { v->OnCommand(32806); }, {"背景", "b", "a", "c"}},
        LayerCase{"SendToBack", [](CPhotoView* v) { v->OnCommand(32807); }, {"b", "背景", "a", "c"}},
        LayerCase{"MergeDown", [](CPhotoView* v) { v->OnCommand(32808); }, {"背景", "a", "c"}},
        LayerCase{"MergeVisible", [](CPhotoView* v) { v->OnCommand(32934); }, {"背景"}},
        LayerCase{"MergeAll", [](CPhotoView* v) { v->OnCommand(32809); }, {"背景"}}),
    [](const testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

} // namespace
