#pragma once

#include "view/CScrollDlgBar.h"

// The scroll bar along the bottom of the document window.
class CHorzScrollDlgBar : public CScrollDlgBar {
public:
    static constexpr UINT kBarId = 135;
    static constexpr UINT kScrollId = 1000;

    explicit CHorzScrollDlgBar(QWidget* parent) : CScrollDlgBar(Qt::Horizontal, kBarId, kScrollId, parent) {}
};
