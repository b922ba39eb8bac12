/*
 * Keeps the number box and the slider of each row in step and passes user changes to one callback.
 * Create comes first and fills three vectors that share the row index. Typing reaches OnEdit
 * through a Qt signal, while slider messages arrive only if the owner forwards them to
 * OnSliderMessage.
 */
#include "imageops/CSliderRows.h"

#include <algorithm>

#include <QLineEdit>

#include "model/dialogs/DialogItems.h"
#include "platform/Numbers.h"

namespace imageops {

void CSliderRows::Create(QWidget* dialog, std::span<const Row> rows, Changed changed)
{
    m_rows.assign(rows.begin(), rows.end());
    m_changed = std::move(changed);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        auto* edit = new QLineEdit(FormatInt(0), dialog);
        SetDlgCtrlID(edit, row.editId);
        edit->setGeometry(row.edit.left, row.edit.top, row.edit.Width(), row.edit.Height());
        // textEdited fires for typing but not for setText, so the rewrites below cannot loop back.
        // The lambda keeps this, so the object must not move or die before the edit boxes.
        QObject::connect(edit, &QLineEdit::textEdited, edit,
                         [this, i](const QString& text) { OnEdit(int(i), text); });
        m_edits.push_back(edit);
        auto slider = std::make_unique<CCustomSlider>();
        const RECT rc{row.slider.left, row.slider.top, row.slider.right, row.slider.bottom};
        if (slider->Create(rc, dialog, UINT(row.sliderId))) {
            slider->SetRange(row.minimum, row.maximum);
            slider->SetPos(0);
        }
        // Stored even when Create failed, or later rows would pair with the wrong slider.
        m_sliders.push_back(std::move(slider));
    }
}

void CSliderRows::Show(int row, int value)
{
    m_sliders[std::size_t(row)]->SetPos(value);
    m_edits[std::size_t(row)]->setText(FormatInt(value));
}

LRESULT CSliderRows::OnSliderMessage(UINT msg, int position, LPARAM slider)
{
    const auto* sender = WindowFromParam<CCustomSlider>(slider);
    for (std::size_t i = 0; i < m_sliders.size(); ++i) {
        if (sender != m_sliders[i].get())
            continue;
        m_edits[i]->setText(FormatInt(position));
        m_changed(int(i), position, msg == UM_SLIDER_RELEASED);
        return 1;
    }
    return 0;
}

void CSliderRows::OnEdit(int i, const QString& text)
{
    const Row& row = m_rows[std::size_t(i)];
    const int typed = StrToInt(text);
    const int value = std::clamp(typed, row.minimum, row.maximum);
    // In a row of -100..100, 250 becomes 100 in the box too, while 25 leaves the text alone.
    if (typed != value)
        m_edits[std::size_t(i)]->setText(FormatInt(value));
    m_sliders[std::size_t(i)]->SetPos(value);
    m_changed(i, value, true);
}

} // namespace imageops
