/*
 * Shows a picture with a version line, two links and a strip of scrolling credits. DoModal runs
 * OnInitDialog first, because the window size and the link positions come from the loaded picture.
 * After that each timer tick advances the scroller, redraws m_strip off screen and requests a
 * repaint of that area, while paintEvent just puts the finished images and the version on the
 * window.
 */
#include "app/CAboutDlg.h"

#include "app/CHyperLink.h"
#include "model/dialogs/DialogItems.h"
#include "model/formats/FileHelpers.h"
#include "platform/MessageBox.h"
#include "platform/ResStrings.h"
#include "platform/widgets/ModalDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

namespace {

constexpr UINT IDS_ABOUT_CAPTION = 59445;
constexpr UINT IDS_ABOUT_UNREADABLE = 59446;
const QSize kLinkSize(198, 15);

CHyperLink* CreateLink(int id, const QString& target, QWidget* parent)
{
    auto* link = new CHyperLink(parent);
    SetDlgCtrlID(link, id);
    link->SetTarget(target);
    link->SetLinkColours(RGB(0, 0, 255), RGB(255, 0, 255));
    link->SetUnderlined(TRUE);
    return link;
}

} // namespace

CAboutDlg::CAboutDlg(const QString& programFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_strFolder(programFolder),
      m_strip(kTextArea.size(), QImage::Format_RGB32),
      m_mailLink(CreateLink(IDC_MAIL_LINK, QStringLiteral("mailto:support@example.com"), this)),
      m_webLink(CreateLink(IDC_WEB_LINK, QStringLiteral("https://www.example.com/merphoto/"), this))
{
    // A new QImage has undefined pixels, and the strip can be painted before the first tick.
    m_strip.fill(Qt::white);
}

int CAboutDlg::DoModal()
{
    if (!OnInitDialog())
        return IDCANCEL;
    // The :: is needed to reach the free function, as the member of the same name would hide it.
    return ::DoModal(this);
}

bool CAboutDlg::OnInitDialog()
{
    // The file name is appended as it is, so m_strFolder must end with a separator.
    if (!m_picture.load(m_strFolder + QStringLiteral("About.png"))) {
        MessageBoxWithCaption(LoadResString(IDS_ABOUT_UNREADABLE), LoadResString(IDS_ABOUT_CAPTION), MB_OK | MB_ICONSTOP);
        return false;
    }
    m_picture = m_picture.convertToFormat(QImage::Format_RGB32);
    // The picture is drawn at (1, 1), so the two extra pixels leave a one-pixel border on every
    // side.
    setFixedSize(m_picture.width() + 2, m_picture.height() + 2);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QString version;
    if (GetFileVersionString(QCoreApplication::applicationFilePath(), &version))
        m_strVersion = QStringLiteral("Version : ") + version;
    m_mailLink->setGeometry(QRect(QPoint(m_picture.width() - 160, 80), kLinkSize));
    m_webLink->setGeometry(QRect(QPoint(m_picture.width() - 177, 100), kLinkSize));
    // Started last, so a picture that fails to load leaves no timer running.
    m_timer.start(kTickMs, this);
    return true;
}

void CAboutDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer.timerId())
        OnTimer();
    else
        QDialog::timerEvent(event);
}

void CAboutDlg::OnTimer()
{
    m_scroller.Tick();
    PaintScroller();
    update(kTextArea);
}

// The area's content moves up one pixel and the current line is drawn at
// its new place; a new line starts on a cleared area.
void CAboutDlg::PaintScroller()
{
    if (m_scroller.NewLine()) {
        m_strip.fill(Qt::white);
    } else {
        // The copy keeps source and target apart, since they overlap in the same image. The shift
        // painter ends with this block, before the next one opens on m_strip; an image takes one
        // painter at a time.
        const QImage moved = m_strip.copy(0, 1, m_strip.width(), m_strip.height() - 1);
        QPainter shift(&m_strip);
        shift.drawImage(0, 0, moved);
        shift.fillRect(0, m_strip.height() - 1, m_strip.width(), 1, Qt::white);
    }
    const int line = m_scroller.CurrentLine();
    // No line has started during the first ticks, and -1 must not reach the table.
    if (line < 0)
        return;
    const AboutLineStyle style = AboutScroller::LineStyle(line);
    QPainter painter(&m_strip);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(style.pixelHeight);
    font.setWeight(QFont::Weight(style.weight));
    painter.setFont(font);
    painter.setPen(style.colour);
    // At offset 1 just the line's top pixel row lies inside the strip; a 21-pixel line is fully
    // visible at offset 21. The part below the edge is clipped.
    const QRect box(0, m_strip.height() - m_scroller.Offset(), m_strip.width(), style.pixelHeight);
    // Wipes the shifted copy of this line, so that smoothed glyph edges are not blended over
    // themselves at every tick.
    painter.fillRect(box, Qt::white);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, AboutScroller::LineText(line));
}

void CAboutDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(1, 1, m_picture);
    painter.drawImage(kTextArea.topLeft(), m_strip);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(Qt::red);
    // The version stays empty if it could not be read, and then nothing is drawn here.
    painter.drawText(QPoint(30, height() - 27), m_strVersion);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event)
{
    // The window is frameless and has no close button of its own, so a left click closes it.
    if (event->button() == Qt::LeftButton)
        accept();
}

// QDialog's accept and reject both end here, so the timer stops whichever way the box closes.
void CAboutDlg::done(int result)
{
    m_timer.stop();
    QDialog::done(result);
}
