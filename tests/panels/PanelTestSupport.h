#pragma once

#include "panels/CPanelWnd.h"

#include <QApplication>
#include <QTest>

#include <vector>

namespace paneltest {

struct Message {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// A parent window that notes every message it hears and gives one answer.
class Recorder : public CPanelWnd {
public:
    Recorder()
    {
        resize(300, 200);
        show();
    }
    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        got.push_back({msg, wParam, lParam});
        return answer;
    }
    int Count(UINT msg) const
    {
        int n = 0;
        for (const Message& m : got)
            n += m.msg == msg;
        return n;
    }
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> list;
        for (const Message& m : got)
            list.push_back(m.msg);
        return list;
    }

    std::vector<Message> got;
    LRESULT answer = 0;
};

// The window's picture after its pending painting.
inline QImage Painted(CWnd& wnd)
{
    wnd.UpdateWindow();
    return wnd.BackBuffer();
}

inline COLORREF PixelAt(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

} // namespace paneltest
