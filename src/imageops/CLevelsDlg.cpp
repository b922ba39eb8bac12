/*
 * Collects levels settings for four channels and turns them into lookup tables for the preview. A
 * box that is left or confirmed with Enter goes through StoreField, which writes a valid number
 * into the settings of the selected channel. The buttons then ask the base class to recompute, and
 * CurrentAdjustment supplies the work to be done from the settings at that time. The histograms
 * are counted once from the source picture, and both the graph and the automatic levels draw on
 * those counts.
 */
#include "imageops/CLevelsDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "imageops/CHistogramBox.h"
#include "model/dialogs/DialogItems.h"
#include "platform/MessageBox.h"
#include "platform/Numbers.h"

namespace imageops {

namespace {

// One row for each edit box: its control id, its position and the text shown after a reset.
struct FieldPlace {
    int id, x, y;
    const char* resetText;
};

// The rows are indexed by Field, so they must stay in the order of that enum; a swapped row would
// check one box by the rule of another.
const FieldPlace kFields[] = {
    {CLevelsDlg::IDC_INPUT_BLACK, 100, 150, "0"}, {CLevelsDlg::IDC_GAMMA, 150, 150, "1.0"},
    {CLevelsDlg::IDC_INPUT_WHITE, 200, 150, "255"}, {CLevelsDlg::IDC_OUTPUT_BLACK, 100, 178, "0"},
    {CLevelsDlg::IDC_OUTPUT_WHITE, 200, 178, "255"},
};

QString IntRange(int low, int high)
{
    return QStringLiteral("%1 と %2 の間の値で指定して下さい。").arg(FormatInt(low), FormatInt(high));
}

} // namespace

CLevelsDlg::CLevelsDlg(const CorrectionSource& source, QWidget* parent)
    : CCorrectionDlg(source, SelectionMix::TruncatedProducts, "ﾚﾍﾞﾙ", IDC_PREVIEW_CHECK, parent),
      m_histograms(CountLevels(*source.image, *source.mask, source.selection)),
      m_channel(CreateComboBox(IDC_CHANNEL, {"RGB", "Red", "Green", "Blue"})), m_histogram(new CHistogramBox(this))
{
    setFixedSize(378, 440);
    m_channel->setParent(this);
    AddLabel(0, "ﾁｬﾝﾈﾙ(&C):", 13, 13, 65, 15, m_channel);
    Place(m_channel, IDC_CHANNEL, 80, 10, 100, 22);
    Place(m_histogram, IDC_HISTOGRAM, 13, 40, 258, 102);
    for (int f = 0; f < kFieldCount; ++f) {
        m_fields[f] = AddEdit(kFields[f].id, kFields[f].x, kFields[f].y, 45, 21);
        // editingFinished comes when the box loses the focus or Enter is pressed, not with each
        // key, so half-typed numbers are not complained about.
        connect(m_fields[f], &QLineEdit::editingFinished, this, [this, f] { StoreField(f); });
    }
    AddLabel(0, "入力ﾚﾍﾞﾙ(&I):", 13, 153, 85, 15, m_fields[kInputBlack]);
    AddLabel(0, "出力ﾚﾍﾞﾙ(&O):", 13, 181, 85, 15, m_fields[kOutputBlack]);
    QPushButton* apply = AddButton(IDC_APPLY, "適用(&A)", 285, 70, 80, 23);
    QPushButton* autoButton = AddButton(IDC_AUTO, "自動(&U)", 285, 98, 80, 23);
    QPushButton* reset = AddButton(IDC_RESET, "ﾘｾｯﾄ(&R)", 285, 126, 80, 23);
    connect(apply, &QPushButton::clicked, this, &CLevelsDlg::Recompute);
    connect(autoButton, &QPushButton::clicked, this, &CLevelsDlg::OnAuto);
    connect(reset, &QPushButton::clicked, this, &CLevelsDlg::OnReset);
    connect(m_channel, &QComboBox::currentIndexChanged, this, &CLevelsDlg::SelectChannel);
    CreateCommon({CRect(13, 210, 271, 400), CRect(160, 406, 185, 427), CRect(188, 412, 243, 423),
                  CRect(246, 406, 271, 427), CRect(13, 406, 98, 427), CRect(285, 10, 365, 33),
                  CRect(285, 38, 365, 61)});
    // The first channel is set by hand, because currentIndexChanged reports only later changes of
    // the box.
    SelectChannel(0);
    ShowDefaultTexts();
}

// Reads the box as text and stores it only if it is in range. After a complaint the rejected text
// stays in the box while the setting keeps its earlier value.
bool CLevelsDlg::StoreField(int field)
{
    if (m_bChecking)
        return false;
    LevelsChannel& c = m_settings.channels[m_nChannel];
    const QString text = m_fields[field]->text();
    const int v = StrToInt(text);
    QString complaint;
    switch (field) {
    case kGamma: {
        // Both limits belong to the range, so 0.1 and 10.0 themselves are accepted.
        const double g = StrToDouble(text);
        if (g >= 0.1 && g <= 10.0)
            c.gamma = g;
        else
            complaint = QStringLiteral("%1 と %2 の間の値で指定して下さい。")
                            .arg(FormatDouble(0.1, 6), FormatDouble(10.0, 6));
        break;
    }
    case kInputBlack: {
        // The partner is read from its box and not from the settings. Black must stay at least 2
        // below white: with white at 255 the highest black is 253.
        const int white = StrToInt(m_fields[kInputWhite]->text());
        if (v >= 0 && v <= white - 2)
            c.inputBlack = v;
        else
            complaint = IntRange(0, white - 2);
        break;
    }
    case kInputWhite: {
        // The same gap seen from the other side: with black at 100, white may run from 102 to 255.
        const int black = StrToInt(m_fields[kInputBlack]->text());
        if (v >= black + 2 && v < 256)
            c.inputWhite = v;
        else
            complaint = IntRange(black + 2, 255);
        break;
    }
    // The two output levels are tested separately and have no order between them, so black 255
    // with white 0 is accepted.
    default:
        if (v >= 0 && v <= 255)
            (field == kOutputBlack ? c.outputBlack : c.outputWhite) = v;
        else
            complaint = IntRange(0, 255);
    }
    if (complaint.isEmpty())
        return true;
    // The box keeps the focus; a second box leaving it meanwhile is not checked.
    m_bChecking = true;
    AfxMessageBox(complaint, MB_OK);
    m_fields[field]->setFocus();
    m_bChecking = false;
    return false;
}

// Changes the texts alone. setText does not emit editingFinished, so StoreField is not run and the
// settings must be set separately.
void CLevelsDlg::ShowDefaultTexts()
{
    for (int f = 0; f < kFieldCount; ++f)
        m_fields[f]->setText(QString::fromLatin1(kFields[f].resetText));
}

// Replaces the settings of all channels, not just the selected one, before recomputing.
void CLevelsDlg::OnReset()
{
    m_settings = LevelsSettings();
    ShowDefaultTexts();
    Recompute();
}

void CLevelsDlg::OnAuto()
{
    AutoLevels(&m_settings, m_histograms);
    ShowDefaultTexts();
    Recompute();
}

// The index is clamped because a combo box reports -1 when it has no selection; that shows the
// master channel. The histogram box is given a pointer into m_histograms, not a copy.
void CLevelsDlg::SelectChannel(int channel)
{
    m_nChannel = std::clamp(channel, 0, 3);
    m_histogram->SetHistogram(&m_histograms[m_nChannel]);
}

// The tables are built here and captured by value, so the returned function does not see later
// edits and needs nothing from the dialog when it runs.
CAdjustmentPreview::Adjustment CLevelsDlg::CurrentAdjustment() const
{
    return [tables = BuildLevelsTables(m_settings)](const KitBitmapHandle& source, KitBitmapHandle* target) {
        ApplyChannelTables(source, target, tables);
    };
}

} // namespace imageops
