#pragma once

// The gradient editor's opacity strip: stops of 0 ... 100 percent, drawn as
// grey markers pointing right (100 black, 0 white).

#include "panels/CGradientStopStrip.h"

class CAlphaButton : public CGradientStopStrip {
public:
    explicit CAlphaButton(QWidget* parent = nullptr);

    void SetStopValue(int value) { SetSelectedValue(DWORD(value)); }
    int GetStopValue() const { return int(GetSelectedValue()); }
    // The grey a stop of that opacity is drawn in.
    static COLORREF MarkerColor(DWORD value);
};
