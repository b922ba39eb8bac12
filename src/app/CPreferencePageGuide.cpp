/*
 * Shows a document's ruler guides as two sorted lists, horizontal and vertical, where the user can
 * add and delete entries and change the unit they are shown in. OnInitDialog fills the lists from
 * the rulers and OnOK hands the pixel positions back; in between, edits touch just the page's own
 * lists. Both lists share the same handlers, which are told the Column to work on. An entry
 * carries its pixel position as item data beside its text. m_nUnit must be set before
 * OnInitDialog, which reads it.
 */
#include "app/CPreferencePageGuide.h"

#include "app/UnitConversion.h"
#include "model/dialogs/DialogItems.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/IGuideRulers.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kDefaultResolution = 72;
// The guide's pixel position, kept with its entry.
constexpr int kPixelsRole = Qt::UserRole;


// 144 pixels at a resolution of 72 give 2 inches or 5.08 cm; a unit other than these two returns
// the pixels unchanged. The resolution must not be 0, which OnInitDialog ensures for the page's
// own calls.
double PixelsToUnit(double pixels, int unit, int resolution)
{
    switch (unit) {
    case CPreferencePageGuide::UNIT_INCH:
        return pixels / resolution;
    case CPreferencePageGuide::UNIT_CM:
        return pixels / resolution * 2.54;
    default:
        return pixels;
    }
}

// 12.50 becomes 12.5 and 12.00 becomes 12.0.
QString CutZeros(QString text)
{
    // The text needs a decimal point: the loop stops at a digit other than 0 or at the first zero
    // after the point, so 0.500000 ends as 0.5.
    while (text.endsWith(u'0') && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return text;
}

QString UnitName(int unit)
{
    return unit == CPreferencePageGuide::UNIT_PIXEL ? QStringLiteral("pixel")
           : unit == CPreferencePageGuide::UNIT_INCH ? QStringLiteral("inch")
                                                     : QStringLiteral("cm");
}

QPushButton* Button(int id, const char* text)
{
    auto* button = new QPushButton(QString::fromUtf8(text));
    SetDlgCtrlID(button, id);
    // Keeps Enter in the dialog from pressing this button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The combo box index is used directly as the unit, so the order of its three entries must match
// the values of Unit. The first field of a Column is the number passed to the rulers: 0 for
// horizontal, 1 for vertical.
CPreferencePageGuide::CPreferencePageGuide(QWidget* parent)
    : QWidget(parent), m_unit(CreateComboBox(IDC_UNIT, {"Pixel", "Inch", "Centimeter"})),
      m_horizontal{0, new QLineEdit, new QListWidget, new QLabel},
      m_vertical{1, new QLineEdit, new QListWidget, new QLabel}
{
    setWindowTitle(QStringLiteral("ﾙｰﾗｰ・ｶﾞｲﾄﾞﾗｲﾝ ﾌﾟﾛﾊﾟﾃｨ"));
    auto* rulerGroup = new QGroupBox(QStringLiteral("ﾙｰﾗｰ"));
    auto* rulerRow = new QGridLayout(rulerGroup);
    rulerRow->addWidget(new QLabel(QStringLiteral("ﾕﾆｯﾄ(&U） :")), 0, 0);
    rulerRow->addWidget(m_unit, 0, 1);

    auto* guides = new QGroupBox(QStringLiteral("ｶﾞｲﾄﾞﾗｲﾝ"));
    auto* grid = new QGridLayout(guides);
    // The two columns differ in ids, texts and shortcut letters. The letters must stay distinct,
    // as both columns are on the page at once.
    const struct {
        Column* column;
        const char* title;
        int textId, listId, labelId;
        int addId, deleteId, deleteAllId;
        const char* add;
        const char* remove;
        const char* removeAll;
    } columns[] = {
        {&m_horizontal, "水平ｶﾞｲﾄﾞﾗｲﾝ", IDC_HORIZONTAL_TEXT, IDC_HORIZONTAL_LIST, IDC_HORIZONTAL_UNIT, IDC_ADD_HORIZONTAL,
         IDC_DELETE_HORIZONTAL, IDC_DELETE_ALL_HORIZONTAL, "追加(&A)", "削除(&E)", "全て削除(&T)"},
        {&m_vertical, "垂直ｶﾞｲﾄﾞﾗｲﾝ", IDC_VERTICAL_TEXT, IDC_VERTICAL_LIST, IDC_VERTICAL_UNIT, IDC_ADD_VERTICAL,
         IDC_DELETE_VERTICAL, IDC_DELETE_ALL_VERTICAL, "追加(&D)", "削除(&R)", "全て削除(&M)"},
    };
    int x = 0;
    for (const auto& c : columns) {
        Column& column = *c.column;
        SetDlgCtrlID(column.text, c.textId);
        SetDlgCtrlID(column.list, c.listId);
        SetDlgCtrlID(column.unitLabel, c.labelId);
        column.list->setSortingEnabled(true);
        QPushButton* add = Button(c.addId, c.add);
        QPushButton* remove = Button(c.deleteId, c.remove);
        QPushButton* removeAll = Button(c.deleteAllId, c.removeAll);
        grid->addWidget(new QLabel(QString::fromUtf8(c.title)), 0, x, 1, 2);
        grid->addWidget(column.text, 1, x);
        grid->addWidget(column.unitLabel, 1, x + 1);
        grid->addWidget(column.list, 2, x, 1, 2);
        grid->addWidget(add, 3, x, 1, 2);
        grid->addWidget(remove, 4, x, 1, 2);
        grid->addWidget(removeAll, 5, x, 1, 2);
        // column refers to m_horizontal or m_vertical, not to the local table, so the lambdas can
        // keep it after the constructor returns.
        connect(add, &QPushButton::clicked, this, [this, &column] { OnAdd(column); });
        connect(remove, &QPushButton::clicked, this, [this, &column] { OnDelete(column); });
        connect(removeAll, &QPushButton::clicked, this, [this, &column] { OnDeleteAll(column); });
        connect(column.list, &QListWidget::currentRowChanged, this, [this, &column] { OnSelchange(column); });
        x += 2;
    }
    // activated comes from the user's choice alone, so setCurrentIndex in OnInitDialog does not
    // run the handler.
    connect(m_unit, &QComboBox::activated, this, &CPreferencePageGuide::OnSelchangeUnit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rulerGroup);
    layout->addWidget(guides);
}

QString CPreferencePageGuide::FormatGuide(int pixels, int unit, int resolution)
{
    return CutZeros(FormatDouble(PixelsToUnit(pixels, unit, resolution)));
}

int CPreferencePageGuide::GuideToPixels(const QString& text, int unit, int resolution)
{
    return UnitToPixels(StrToDouble(text), unit, resolution);
}

// The lists are emptied before they are filled, so the page can be set up again. Without rulers
// they stay empty and OnOK writes nothing. The rulers are kept by pointer and must live until
// OnOK.
void CPreferencePageGuide::OnInitDialog(IGuideRulers* rulers, int resolution)
{
    m_pRulers = rulers;
    m_nResolution = resolution > 0 ? resolution : kDefaultResolution;
    m_bChanged = false;
    m_nPrevUnit = m_nUnit;
    m_unit->setCurrentIndex(m_nUnit);
    for (Column* column : {&m_horizontal, &m_vertical}) {
        column->text->setText(QStringLiteral("0.00"));
        column->list->clear();
        if (!rulers)
            continue;
        for (int pixels : rulers->GetRulerGuides(column->ruler))
            AddGuide(*column, FormatGuide(pixels, m_nUnit, m_nResolution), pixels);
    }
    ShowUnitLabels();
}

void CPreferencePageGuide::ShowUnitLabels()
{
    m_horizontal.unitLabel->setText(UnitName(m_nUnit));
    m_vertical.unitLabel->setText(UnitName(m_nUnit));
}

// An entry whose text is already listed is dropped without a message. The text is what the list
// shows and sorts by; pixels is what OnOK writes back.
void CPreferencePageGuide::AddGuide(Column& column, const QString& text, int pixels)
{
    if (!column.list->findItems(text, Qt::MatchExactly).isEmpty())
        return;
    // The rulers hold at most this many guides; more would be lost at OK.
    if (column.list->count() >= CPhotoDoc::kMaxGuides) {
        AfxMessageBox(QStringLiteral("ｶﾞｲﾄﾞﾗｲﾝは %1 本まで追加できます。").arg(CPhotoDoc::kMaxGuides), MB_OK);
        return;
    }
    auto* item = new QListWidgetItem(text);
    item->setData(kPixelsRole, pixels);
    column.list->addItem(item);
}

// Digits past the third are cut, not rounded: 1.2345 becomes 1234 thousandths and is listed as
// 1.234. The pixel position is then worked out from this shortened text, not from what was typed,
// so the two agree.
void CPreferencePageGuide::OnAdd(Column& column)
{
    // The number as thousandths, written back with its zeros cut.
    const double thousandths = std::trunc(std::clamp(StrToDouble(column.text->text()) * 1000, -1.0e12, 1.0e12));
    const QString text = CutZeros(FormatDouble(thousandths * 0.001, 6));
    AddGuide(column, text, GuideToPixels(text, m_nUnit, m_nResolution));
    m_bChanged = true;
}

void CPreferencePageGuide::OnDelete(Column& column)
{
    const int row = column.list->currentRow();
    if (row < 0)
        return;
    // takeItem gives the item up to the caller, so it has to be deleted here.
    delete column.list->takeItem(row);
    // The entry that moved up into the row becomes current. When the last of three goes, min(2, 1)
    // selects row 1; an emptied list gives -1, no selection.
    column.list->setCurrentRow(std::min(row, column.list->count() - 1));
    // Called directly, so the text field is right whether or not the row change raised a signal.
    OnSelchange(column);
    m_bChanged = true;
}

void CPreferencePageGuide::OnDeleteAll(Column& column)
{
    column.list->clear();
    OnSelchange(column);
    m_bChanged = true;
}

// Also resets the field: without a current entry, as after OnDeleteAll, it shows 0.00.
void CPreferencePageGuide::OnSelchange(Column& column)
{
    const QListWidgetItem* item = column.list->currentItem();
    column.text->setText(item ? item->text() : QStringLiteral("0.00"));
}

void CPreferencePageGuide::OnSelchangeUnit(int unit)
{
    // activated also comes when the same unit is picked again; that must not count as a change.
    if (unit == m_nPrevUnit)
        return;
    m_nUnit = unit;
    for (Column* column : {&m_horizontal, &m_vertical}) {
        for (int row = 0; row < column->list->count(); ++row) {
            QListWidgetItem* item = column->list->item(row);
            // Worked out from the stored pixels, not from the old text, so switching units back
            // and forth adds up no rounding.
            item->setText(FormatDouble(PixelsToUnit(item->data(kPixelsRole).toInt(), unit, m_nResolution)));
        }
        column->list->sortItems();
        column->list->setCurrentRow(column->list->count() > 0 ? 0 : -1);
        OnSelchange(*column);
    }
    ShowUnitLabels();
    m_nPrevUnit = unit;
    m_bChanged = true;
}

// Positions go out in list order, which follows the text and not the number: 100.0 stands before
// 20.0. The chosen unit is not written here; it stays in m_nUnit for the caller.
void CPreferencePageGuide::OnOK()
{
    if (!m_pRulers)
        return;
    for (const Column* column : {&m_horizontal, &m_vertical}) {
        std::vector<int> positions;
        for (int row = 0; row < column->list->count(); ++row)
            positions.push_back(column->list->item(row)->data(kPixelsRole).toInt());
        m_pRulers->SetRulerGuides(column->ruler, positions);
    }
}
