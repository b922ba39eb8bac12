#pragma once

#include "view/CScrollDlgBar.h"

// The scroll bar along the right of the document window.
class CVertScrollDlgBar : public CScrollDlgBar {
public:
    static constexpr UINT kBarId = 137;
    static constexpr UINT kScrollId = 1001;

    explicit CVertScrollDlgBar(QWidget* parent) : CScrollDlgBar(Qt::Vertical, kBarId, kScrollId, parent) {}
};
