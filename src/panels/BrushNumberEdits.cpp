/*
 * Checks the texts of brush number edits against one table of ranges and messages, and converts
 * spacings between fractions and percent. An event filter on each guarded edit catches an empty
 * text at focus loss and, once the focus has settled, calls the same refusal that is used at OK.
 */
#include "panels/BrushNumberEdits.h"

#include "platform/MessageBox.h"
#include "platform/Numbers.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

struct Rule {
    int low;
    int high;
    bool zeroTexts;  // "0" and "00" accepted
    const char* message;
};

// The rows are picked by enum value, so they must stay in the order of BrushNumber.
const Rule& RuleOf(BrushNumber number)
{
    static const Rule kRules[] = {
        {1, 300, false, "ﾌﾞﾗｼの大きさは1～300ピクセルの間で指定してください。"},
        {1, 100, true, "ﾌﾞﾗｼの透明度は0～100%の間で指定してください。"},
        {1, 500, false, "ﾌﾞﾗｼの間隔は1～500%の間で指定してください"},
        {1, 360, true, "ﾌﾞﾗｼの角度は0～360度の間で指定してください"},
        {1, 100, true, "ﾌﾞﾗｼの丸めは0～100%の間で指定してください。"},
    };
    return kRules[int(number)];
}

// Watches one edit's focus loss. The message waits for the focus change to
// finish: a box opened inside it would take the focus in the middle.
class EmptyEditGuard : public QObject {
public:
    EmptyEditGuard(QLineEdit* edit, BrushNumber number, QWidget* cancel)
        : QObject(edit), m_edit(edit), m_number(number), m_cancel(cancel)
    {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // m_pending stops a second check while the message box, which moves the focus itself, is
        // open.
        if (watched == m_edit && event->type() == QEvent::FocusOut && m_edit->text().isEmpty() && !m_pending)
            QTimer::singleShot(0, this, [this] { Check(); });
        return false;
    }

private:
    void Check()
    {
        const QWidget* focus = QApplication::focusWidget();
        // The text, focus or visibility may have changed since the timer was set, so they are
        // tested now.
        if (!m_edit->text().isEmpty() || focus == m_edit || (m_cancel && focus == m_cancel) || !m_edit->isVisible())
            return;
        m_pending = true;
        RefuseEmptyEdit(m_edit, m_number);
        m_pending = false;
    }

    QLineEdit* m_edit;
    BrushNumber m_number;
    QPointer<QWidget> m_cancel;
    bool m_pending = false;
};

} // namespace

std::optional<int> AcceptedBrushNumber(BrushNumber number, const QString& text)
{
    const Rule& rule = RuleOf(number);
    // "000" is not matched here, reads as 0 and is refused by the lower limit of 1.
    if (text.isEmpty() || (rule.zeroTexts && (text == QLatin1String("0") || text == QLatin1String("00"))))
        return 0;
    const int value = StrToInt(text);
    if (value < rule.low || value > rule.high)
        return std::nullopt;
    return value;
}

void ShowBrushNumberMessage(BrushNumber number)
{
    AfxMessageBox(QString::fromUtf8(RuleOf(number).message), MB_OK);
}

// Rounds to the nearest percent: 0.256 gives 26, where OpeningSpacingText gives 25.
QString SpacingText(float spacing)
{
    return FormatInt(int(double(spacing) * 100 + 0.5));
}

QString OpeningSpacingText(float spacing)
{
    // The constants are single-precision values widened to double.
    return FormatInt(int(double(spacing) * double(100.0f) + double(0.1f)));
}

float SpacingOf(int percent)
{
    return float(percent * 0.01);
}

void GuardEmptyEdit(QLineEdit* edit, BrushNumber number, QWidget* cancel)
{
    // The edit is the guard's parent and deletes it.
    new EmptyEditGuard(edit, number, cancel);
}

bool RefuseEmptyEdit(QLineEdit* edit, BrushNumber number)
{
    if (!edit->text().isEmpty())
        return false;
    ShowBrushNumberMessage(number);
    edit->setFocus();
    return true;
}
