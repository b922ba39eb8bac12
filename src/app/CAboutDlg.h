#pragma once

// Help > About: a borderless picture ("About.png" beside the program) with
// the program's version, two links and credits scrolling up inside it.

#include "app/AboutScroller.h"

#include <QBasicTimer>
#include <QDialog>
#include <QImage>

class CHyperLink;

class CAboutDlg : public QDialog {
public:
    enum : int { IDD = 100, IDC_SCROLLER = 1276, IDC_MAIL_LINK = 1546, IDC_WEB_LINK = 1547 };
    static constexpr int kTimerId = 150;
    static constexpr int kTickMs = 40;
    static constexpr QRect kTextArea{194, 289, 301, 114};

    // programFolder ends with a separator.
    explicit CAboutDlg(const QString& programFolder, QWidget* parent = nullptr);

    // IDOK; IDCANCEL when the picture could not be read (after the message).
    int DoModal();

    const AboutScroller& Scroller() const { return m_scroller; }
    const QImage& ScrollerImage() const { return m_strip; }
    QString VersionText() const { return m_strVersion; }
    CHyperLink* MailLink() const { return m_mailLink; }
    CHyperLink* WebLink() const { return m_webLink; }
    void OnTimer();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void done(int result) override;

private:
    bool OnInitDialog();
    void PaintScroller();

    QString m_strFolder;
    QImage m_picture;
    QString m_strVersion;
    AboutScroller m_scroller;
    QImage m_strip;
    QBasicTimer m_timer;
    CHyperLink* m_mailLink;
    CHyperLink* m_webLink;
};
