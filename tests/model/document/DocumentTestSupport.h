#pragma once

// Documents built the way opening or creating one leaves them, stand-ins
// for the panels and the document's window, and the native file in memory.

#include <memory>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>

#include "model/document/DocumentEdit.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/IGuideRulers.h"
#include "model/document/ILayerListView.h"
#include "model/document/ICancelProgress.h"
#include "model/document/IPaintColors.h"
#include "model/document/IProgressSink.h"
#include "platform/Archive.h"

namespace doctest {

class FakeRulers : public IGuideRulers {
public:
    std::vector<int> top, left;

    std::vector<int> GetRulerGuides(int ruler) const override { return ruler == 1 ? top : left; }
    void SetRulerGuides(int ruler, const std::vector<int>& positions) override
    {
        (ruler == 1 ? top : left) = positions;
    }
};

class FakeLayerList : public ILayerListView {
public:
    int repaints = 0;
    void RepaintLayerList() override { ++repaints; }
};

class FakeColors : public IPaintColors {
public:
    COLORREF foreground = RGB(0, 0, 0);
    COLORREF background = RGB(255, 255, 255);
    COLORREF GetForegroundColor() const override { return foreground; }
    COLORREF GetBackgroundColor() const override { return background; }
    void SetForegroundColor(COLORREF c) override { foreground = c; }
    void SetBackgroundColor(COLORREF c) override { background = c; }
};

// A progress bar that records what it was told; it asks to cancel once it
// has taken cancelAfterSteps steps, when that is 0 or more.
class ProgressLog : public IProgressSink, public ICancelProgress {
public:
    QString text;
    int maximum = -1;
    int steps = 0;
    int begins = 0;
    int ends = 0;
    int cancelAfterSteps = -1;

    void BeginProgress(const QString& t, int maxValue) override
    {
        text = t;
        maximum = maxValue;
        ++begins;
    }
    void StepProgress() override { ++steps; }
    void EndProgress() override { ++ends; }
    bool IsCancelRequested() const override { return cancelAfterSteps >= 0 && steps >= cancelAfterSteps; }
};

// Canvas, mask channel, display cache and stroke buffer of a document of
// that size, without layers.
inline void SetUpCanvas(CPhotoDoc& doc, int width, int height)
{
    DocumentEdit edit(doc);
    edit.SetCanvasSize(width, height);
    edit.SetResolution(72);
    edit.MaskChannel().CreateMask(width, height);
    doc.GetDisplayCache().Create(width, height);
    edit.ToolLayer().Allocate(width, height);
}

// A plain layer of one colour covering rect, added above the current one.
inline CLayer* AddPlainLayer(CPhotoDoc& doc, const QString& name, CRect rect, COLORREF colour)
{
    auto* layer = new CLayer;
    layer->CreateFromRect(&rect, FILL_COLOR, colour);
    layer->SetName(name);
    doc.AddLayer(layer, -1);
    return layer;
}

// A new document with one white background layer.
inline void MakeNewDocument(CPhotoDoc& doc, int width, int height)
{
    SetUpCanvas(doc, width, height);
    auto* background = new CLayer;
    background->Create(width, height, FILL_WHITE, 0);
    background->SetName(QStringLiteral("背景"));
    doc.AddLayer(background, -1);
}

inline QByteArray SaveToBytes(CPhotoDoc& doc, bool* ok = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        CArchive ar(&buffer, CArchive::store);
        const bool written = doc.SerializeNative(ar);
        if (ok)
            *ok = written;
    }
    return bytes;
}

// Reads bytes as opening a native file does: true when it would open.
inline bool LoadFromBytes(CPhotoDoc& doc, const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    return doc.SerializeNative(ar) && doc.GetLayerCount() > 0;
}

// Names as UTF-8, so that a failing comparison prints them.
inline std::vector<std::string> UserLayerNames(CPhotoDoc& doc)
{
    std::vector<std::string> names;
    for (auto pos = doc.GetHeadPosition(); const CLayer* layer = doc.GetNextUserLayer(pos);)
        names.push_back(layer->GetName().toStdString());
    return names;
}

// Named empty layers, bottom first; the last becomes current.
inline void AddNamedLayers(CPhotoDoc& doc, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const QString text = QString::fromStdString(name);
        doc.NewLayer(-1, &text);
    }
}

} // namespace doctest
