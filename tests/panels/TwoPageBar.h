/*
 * Gives tests a property bar with two pages that note the messages they receive. The bar's
 * CreatePages turns each PageSpec into a page, with the size remembered under its subsection, and
 * adds it to the bar. Tests can then read from a page which messages came and where its menu was
 * asked for.
 */
#pragma once

#include "panels/CBarPageDlg.h"
#include "panels/CPropertyBar.h"

#include <vector>

namespace paneltest {

// A page that notes the sheet's messages before the base acts on them.
class NotingPage : public CBarPageDlg {
public:
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        heard.push_back(msg);
        if (msg == UM_PAGE_MENU)
            menuAt = lParam;
        return CBarPageDlg::OnUserMessage(msg, wParam, lParam);
    }
    std::vector<UINT> heard;
    LPARAM menuAt = 0;
};

struct PageSpec {
    const char* title;
    const char* subsection;
    CSize minimum, maximum;
    bool resizable;
    bool optionButton;
};

// A bar with two pages as the property bars build theirs.
class TwoPageBar : public CPropertyBar {
public:
    static constexpr PropertyBarPlace kPlace{"Layers, Channels", 32906, 32826, "ToolBarState\\LMPropertyBar\\",
                                             235, CSize(206, 163), true};
    TwoPageBar() : CPropertyBar(kPlace) {}

    // The specs are read in CreatePages, so a change to them counts only if it is made before that
    // runs.
    PageSpec specs[2] = {{"レイヤー", "LayerBar\\", CSize(204, 128), CSize(0, 0), true, true},
                         {"", "ChannelBar\\", CSize(204, 100), CSize(204, 100), false, false}};
    // The bar is given the addresses of these pages, so they are members and live in the bar
    // object itself.
    NotingPage pages[2];

protected:
    BOOL CreatePages() override
    {
        for (int i = 0; i < 2; ++i) {
            const PageSpec& s = specs[i];
            const CSize remembered = RememberedPageSize(QString::fromLatin1(s.subsection));
            if (!pages[i].Create(QString::fromUtf8(s.title), GetClientWindow(), s.maximum.cx, s.maximum.cy, s.minimum.cx,
                                 s.minimum.cy, remembered.cx, remembered.cy, FALSE, s.resizable, TRUE, s.optionButton, i,
                                 0))
                return FALSE;
            // A page is added only once it has been created; the first failure ends the loop and
            // fails the whole bar.
            AddPage(&pages[i], QString::fromLatin1(s.subsection));
        }
        return TRUE;
    }
};

} // namespace paneltest
