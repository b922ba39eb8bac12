// Drawing a text layer again after one character of its text changed: a
// 200-character text that makes a 1000 x 400 layer, hard-edged and
// anti-aliased. Goal: under 30 ms a change.

#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextDocument>

#include "model/layers/CTextLayer.h"
#include "text/TextLayerDrawing.h"
#include "text/TextLayout.h"

namespace {

// Measures a redraw as the whole chain that follows an edit: replace one character in the middle
// of the document, lay the text out anew, resize the layer to the layout, then paint it hard-edged
// or anti-aliased. The document and the layer persist between rounds, and a first render before
// the loop means that no round starts from an empty layer.
constexpr int kCharacters = 200;
constexpr qreal kWrapWidth = 1020;

void MakeText(QTextDocument& doc)
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("IPAGothic")});
    format.setFontPointSize(34);
    const QString line = QStringLiteral("テキストレイヤーの文字を一つ変えて描き直す。Text layer ");
    QString text;
    // Whole lines are appended until there is enough text, and the cut below brings it to exactly
    // 200 characters.
    while (text.size() < kCharacters)
        text += line;
    QTextCursor(&doc).insertText(text.left(kCharacters), format);
}

void ChangeOneCharacter(QTextDocument& doc, int round)
{
    QTextCursor cursor(&doc);
    cursor.setPosition(kCharacters / 2);
    cursor.setPosition(kCharacters / 2 + 1, QTextCursor::KeepAnchor);
    // Typing over the one selected character keeps the length at 200. Odd and even rounds insert
    // different characters, so each round really changes the text.
    cursor.insertText(round % 2 ? QStringLiteral("字") : QStringLiteral("文"));
}

void BM_TextLayerRedraw(benchmark::State& state)
{
    const bool antiAliased = state.range(0) != 0;
    QTextDocument doc;
    MakeText(doc);
    CTextLayer layer;
    textdraw::RenderText(layer, TextLayout(doc, kWrapWidth));
    int round = 0;
    for (auto _ : state) {
        ChangeOneCharacter(doc, ++round);
        const TextLayout text(doc, kWrapWidth);
        if (!textdraw::ResizeToText(layer, text))
            state.SkipWithError("the layer could not be sized");
        antiAliased ? textdraw::PaintTextAntiAliased(layer, text) : textdraw::PaintText(layer, text);
        benchmark::DoNotOptimize(layer.GetMask()->Bits());
    }
    state.counters["width"] = layer.GetWidth();
    state.counters["height"] = layer.GetHeight();
}
BENCHMARK(BM_TextLayerRedraw)->ArgName("antialiased")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
