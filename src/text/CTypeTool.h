#pragma once

// The type tool: a click on the canvas runs the text input dialog and
// makes its text a new text layer, the selection, floating pixels in an
// indexed document, or mask-channel pixels, by the tool's type and the
// document's state. EditText is also how an existing text layer is edited
// again. The dialog's settings are remembered under "Tool Section\Type
// Tool"; the type (0 layer, 1 selection) is the option page's, kept in the
// main window's tool settings.

#include "tools/CTool.h"

class CTextLayer;
class QWidget;

class CTypeTool : public CTool {
public:
    static constexpr int kTypeLayer = 0;
    static constexpr int kTypeSelection = 1;

    void OnLButtonDown(IToolView* view, UINT flags, POINT* point) override;

    // Runs the dialog over parent and applies it; (x, y) in scrolled client
    // pixels of view. TRUE when the document changed.
    static BOOL EditText(IToolView* view, QWidget* parent, const CTextLayer* layer, int x, int y, int type);

    // The type the option page last chose.
    int GetType() const;
};
