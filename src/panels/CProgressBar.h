#pragma once

// The progress of a long operation in the first pane of the main window's
// status bar: the operation's label in the pane and a progress control
// right of it. Made on the stack for one operation, or kept as the
// document's progress sink and begun and ended for each one. Without a
// status bar nothing is shown and the operation runs on.

#include "model/document/IProgressSink.h"
#include "platform/WinTypes.h"

#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QString>

class CCustomStatusBar;
class QLabel;

class CProgressBar : public QObject, public IProgressSink {
public:
    static constexpr int kControlId = 1;

    CProgressBar();
    CProgressBar(const QString& text, int sizePercent, int maxValue);
    ~CProgressBar() override;
    CProgressBar(const CProgressBar&) = delete;
    CProgressBar& operator=(const CProgressBar&) = delete;

    // Shows the control (range 0 to maxValue, step 1) in the main window's
    // status bar, taking sizePercent of the pane right of the label. FALSE
    // without a status bar.
    BOOL Create(const QString& text, int sizePercent, int maxValue);
    // Hides the control and puts the idle text ("準備完了") back.
    void Clear();
    // The main window's status bar, nullptr when there is none.
    static CCustomStatusBar* GetStatusBar();
    // Puts the label in the pane and the control right of it.
    void Resize();

    // The progress control's own messages; each answers the position before.
    int SetPos(int position);
    int StepIt();
    int SetStep(int step);
    int GetPos() const;
    // The control window, nullptr when none was created.
    QProgressBar* GetControl() const { return m_control; }

    void BeginProgress(const QString& text, int maxValue) override;
    void StepProgress() override;
    void EndProgress() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* MessagePane() const;
    // How many pixels of the control the position fills.
    int FilledWidth() const;
    void DestroyControl();

    int m_nSize = 100;
    QString m_strMessage;
    CRect m_rectOld;
    int m_nStep = 1;
    // The status bar owns the control; either may go first when the main
    // window closes during an operation.
    QPointer<CCustomStatusBar> m_statusBar;
    QPointer<QProgressBar> m_control;
};
