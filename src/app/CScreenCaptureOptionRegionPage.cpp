/*
 * Edits a selection shape, two colours and a line style held in public members. OnInitDialog()
 * shows them, and picking an item or a colour writes it back at once; OnOK() reads the two lists
 * once more. Colours pass between COLORREF and QColor through ColourOf() and RGB().
 */
#include "app/CScreenCaptureOptionRegionPage.h"

#include "app/CLineStyleComboBox.h"
#include "model/dialogs/DialogItems.h"
#include "platform/widgets/ModalDialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QPixmap>
#include <QPushButton>

namespace {

QColor ColourOf(COLORREF colour)
{
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

QPushButton* Swatch(int id, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text));
    SetDlgCtrlID(button, id);
    // Keeps Enter in a surrounding dialog from pressing a colour button just because it has the
    // focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CScreenCaptureOptionRegionPage::CScreenCaptureOptionRegionPage(QWidget* parent)
    : QWidget(parent),
      m_type(CreateComboBox(IDC_TYPE, {"Triangle", "Rectangluar", "Corner-rounded rectangular", "Circle", "Polygon",
                                       "Free hand"})),
      m_lineStyle(new CLineStyleComboBox), m_line(Swatch(IDC_LINE_COLOR, "線の色")),
      m_fill(Swatch(IDC_FILL_COLOR, "塗り潰しの色"))
{
    setWindowTitle(QStringLiteral("選択範囲"));
    SetDlgCtrlID(m_lineStyle, IDC_LINE_STYLE);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("線の種類 :"), m_type);
    form->addRow(QStringLiteral("ﾌﾘｰﾊﾝﾄﾞ線の色"), m_line);
    form->addRow(QStringLiteral("塗り潰し :"), m_fill);
    form->addRow(QStringLiteral("ﾗｲﾝｽﾀｲﾙ"), m_lineStyle);
    // Region types count from 1, list items from 0.
    connect(m_type, &QComboBox::activated, this, [this](int index) { m_nRegionType = index + 1; });
    connect(m_lineStyle, &QComboBox::activated, this,
            [this](int index) { m_nLineStyle = CLineStyleComboBox::IndexToLineStyle(index); });
    connect(m_line, &QPushButton::clicked, this, [this] { OnChooseColour(&m_crLine, m_line); });
    connect(m_fill, &QPushButton::clicked, this, [this] { OnChooseColour(&m_crFill, m_fill); });
}

void CScreenCaptureOptionRegionPage::OnInitDialog()
{
    // A stored type outside 1 to 6 shows as the nearest item, 9 as item 5, and OnOK() then stores
    // what is shown.
    m_type->setCurrentIndex(std::clamp(m_nRegionType, 1, 6) - 1);
    m_lineStyle->setCurrentIndex(CLineStyleComboBox::LineStyleToIndex(m_nLineStyle));
    ShowSwatches();
}

void CScreenCaptureOptionRegionPage::OnOK()
{
    m_nLineStyle = CLineStyleComboBox::IndexToLineStyle(m_lineStyle->currentIndex());
    m_nRegionType = m_type->currentIndex() + 1;
}

// Repaints both icons, so the caller need not say which colour changed.
void CScreenCaptureOptionRegionPage::ShowSwatches()
{
    for (const auto& [button, colour] : {std::pair{m_line, m_crLine}, std::pair{m_fill, m_crFill}}) {
        QPixmap swatch(24, 12);
        swatch.fill(ColourOf(colour));
        button->setIcon(swatch);
    }
}

void CScreenCaptureOptionRegionPage::OnChooseColour(COLORREF* colour, QPushButton*)
{
    QColorDialog picker(ColourOf(*colour), this);
    picker.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling leaves the colour as it was.
    if (::DoModal(&picker) != IDOK)
        return;
    // selectedColor() is invalid until the picker has accepted a choice; in that case
    // currentColor() stands in.
    const QColor chosen = picker.selectedColor().isValid() ? picker.selectedColor() : picker.currentColor();
    *colour = RGB(chosen.red(), chosen.green(), chosen.blue());
    ShowSwatches();
}
