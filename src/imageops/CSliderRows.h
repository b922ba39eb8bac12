#pragma once

// Values each shown by an edit box and a slider, as the hue/saturation and
// colour balance dialogs have them. A typed value is read like atoi,
// clamped to the row's range (the text rewritten only when it was out of
// range, so a lone sign stays as typed) and moves the slider; a dragged
// thumb rewrites the number. Each change is reported with final = false
// while the thumb moves, true when it is released or a value was typed.

#include <functional>
#include <span>
#include <vector>

#include "panels/CCustomSlider.h"

class QLineEdit;
class QWidget;

namespace imageops {

class CSliderRows {
public:
    struct Row {
        int editId;
        CRect edit;
        int sliderId;
        CRect slider;
        int minimum, maximum;
    };
    using Changed = std::function<void(int row, int value, bool final)>;

    // dialog must be a message target: the sliders notify their parent.
    void Create(QWidget* dialog, std::span<const Row> rows, Changed changed);
    // Slider and text of a row, without a notification.
    void Show(int row, int value);
    const CCustomSlider& Slider(int row) const { return *m_sliders[std::size_t(row)]; }
    QLineEdit* Edit(int row) const { return m_edits[std::size_t(row)]; }
    // 0 when the message is from none of the rows' sliders.
    LRESULT OnSliderMessage(UINT msg, int position, LPARAM slider);

private:
    void OnEdit(int row, const QString& text);

    std::vector<Row> m_rows;
    std::vector<std::unique_ptr<CCustomSlider>> m_sliders;
    std::vector<QLineEdit*> m_edits;
    Changed m_changed;
};

} // namespace imageops
