#pragma once

// The gradient editor's colour strip: colour stops drawn in their colour as
// markers pointing left; white to black after construction.

#include "panels/CGradientStopStrip.h"

class CColorButton : public CGradientStopStrip {
public:
    explicit CColorButton(QWidget* parent = nullptr);

    void SetStopColor(COLORREF colour) { SetSelectedValue(colour); }
    COLORREF GetStopColor() const { return GetSelectedValue(); }
};
