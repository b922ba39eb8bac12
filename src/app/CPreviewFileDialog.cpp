/*
 * Adds a preview panel to Qt's file dialog. A new selection, a slider move or the check box leads
 * to RequestPreview, which numbers the request and renders on a pool thread; the result is posted
 * back to ShowPreview in the dialog's own thread, which drops it unless its number is the newest.
 * The worker touches none of the dialog's members and reaches the dialog just through the shared
 * Channel, under its lock. Whether the frame slider is hidden also serves as the record of whether
 * the chosen file is a GIF.
 */
#include "app/CPreviewFileDialog.h"

#include "app/FilePreview.h"
#include "model/dialogs/DialogItems.h"
#include "platform/Numbers.h"
#include "platform/widgets/ModalDialog.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPixmap>
#include <QSlider>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>

// What a worker needs to hand its preview back: the dialog while it lives.
// The dialog clears it under the lock as it goes, so a worker never posts
// to a dialog being destroyed; a posted result dies with the dialog.
struct CPreviewFileDialog::Channel {
    QMutex mutex;
    CPreviewFileDialog* dialog = nullptr;
};

namespace {

// Returns the control with its own type, so that it can be created and given its id within the
// member initializers.
template <class T>
T* WithId(T* control, int id)
{
    SetDlgCtrlID(control, id);
    return control;
}

} // namespace

CPreviewFileDialog::CPreviewFileDialog(BOOL open, const QString& defaultExtension, const QString& fileName,
                                       const QStringList& filters, QWidget* parent)
    : QFileDialog(parent),
      m_previewCheck(WithId(new QCheckBox(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&V)")), IDC_PREVIEW_CHECK)),
      m_preview(WithId(new QLabel, IDC_PREVIEW)), m_info(WithId(new QLabel, IDC_INFO)),
      m_frameText(WithId(new QLineEdit, IDC_FRAME_TEXT)),
      m_frameSlider(WithId(new QSlider(Qt::Horizontal), IDC_FRAME_SLIDER)),
      m_frameFirst(WithId(new QLabel(QStringLiteral("1")), IDC_FRAME_FIRST)),
      m_frameLast(WithId(new QLabel(QStringLiteral("10")), IDC_FRAME_LAST)),
      m_frameLabel(WithId(new QLabel(QStringLiteral("ﾌﾚｰﾑ:")), IDC_FRAME_LABEL)), m_channel(std::make_shared<Channel>())
{
    m_channel->dialog = this;
    // The preview panel needs Qt's own dialog; a native one has no room for it.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setDefaultSuffix(defaultExtension);
    setNameFilters(filters);
    if (!fileName.isEmpty())
        selectFile(fileName);

    m_preview->setFixedSize(kPreviewSize, kPreviewSize);
    m_preview->setFrameShape(QFrame::Panel);
    m_preview->setFrameShadow(QFrame::Sunken);
    m_frameText->setReadOnly(true);
    auto* frames = new QGridLayout;
    frames->addWidget(m_frameLabel, 0, 0);
    frames->addWidget(m_frameText, 0, 1, 1, 2);
    frames->addWidget(m_frameFirst, 1, 0);
    frames->addWidget(m_frameSlider, 1, 1);
    frames->addWidget(m_frameLast, 1, 2);
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->addWidget(m_previewCheck);
    column->addWidget(m_preview);
    column->addWidget(m_info);
    column->addLayout(frames);
    column->addStretch(1);
    // Qt's own dialog is laid out in a grid; the panel takes a new column at its right over the
    // full height.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
    ShowFrameControls(false);

    // Connected last, so the setup above reaches none of the handlers.
    connect(this, &QFileDialog::currentChanged, this, &CPreviewFileDialog::OnFileNameChange);
    connect(m_frameSlider, &QSlider::valueChanged, this, &CPreviewFileDialog::OnHScroll);
    connect(m_previewCheck, &QCheckBox::toggled, this, &CPreviewFileDialog::OnPreviewCheck);
}

// Waits at most while a worker is posting, not while it renders. The locker is released at the end
// of the body, before the member m_channel goes, so the mutex still exists then.
CPreviewFileDialog::~CPreviewFileDialog()
{
    QMutexLocker lock(&m_channel->mutex);
    m_channel->dialog = nullptr;
}

// m_bPreview is read back after Cancel as well, so the switch is kept whatever the answer.
int CPreviewFileDialog::DoModal()
{
    OnInitDialog();
    const int answer = ::DoModal(this);
    m_bPreview = m_previewCheck->isChecked();
    return answer;
}

// Signals are blocked because these are not user actions: raising the range to 1 moves a new
// slider from 0 to 1, which would otherwise run OnHScroll. The upper end of 100 holds until a
// GIF's page count arrives.
void CPreviewFileDialog::OnInitDialog()
{
    m_frameSlider->blockSignals(true);
    m_frameSlider->setRange(1, 100);
    m_frameSlider->blockSignals(false);
    m_strFrame = QStringLiteral("1");
    m_frameText->setText(m_strFrame);
    m_previewCheck->blockSignals(true);
    m_previewCheck->setChecked(m_bPreview);
    m_previewCheck->blockSignals(false);
}

void CPreviewFileDialog::ShowFrameControls(bool show)
{
    for (QWidget* control : {static_cast<QWidget*>(m_frameFirst), static_cast<QWidget*>(m_frameLabel),
                             static_cast<QWidget*>(m_frameLast), static_cast<QWidget*>(m_frameSlider),
                             static_cast<QWidget*>(m_frameText)})
        control->setVisible(show);
}

// A folder or a name that is no existing file leaves m_strPath empty, and RequestPreview then does
// nothing. A GIF is told by the end of its name alone, in upper or lower case.
void CPreviewFileDialog::OnFileNameChange(const QString& path)
{
    m_strPath = QFileInfo(path).isFile() ? path : QString();
    const bool gif = m_strPath.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
    ShowFrameControls(gif);
    if (gif) {
        // Back to the first frame with signals blocked, so the new file is requested once, at the
        // end, and not through OnHScroll as well.
        m_frameSlider->blockSignals(true);
        m_frameSlider->setValue(1);
        m_frameSlider->blockSignals(false);
        m_strFrame = QStringLiteral("1");
        m_frameText->setText(m_strFrame);
    }
    m_preview->clear();
    m_info->clear();
    RequestPreview();
}

// The frame is recorded even with the preview off, since m_strFrame is also the dialog's answer.
// The page count does not depend on the frame, so nothing needs to be read then.
void CPreviewFileDialog::OnHScroll(int position)
{
    m_strFrame = FormatInt(position);
    m_frameText->setText(m_strFrame);
    if (m_previewCheck->isChecked())
        RequestPreview();
}

void CPreviewFileDialog::OnPreviewCheck(bool on)
{
    m_bPreview = on;
    if (on)
        RequestPreview();
    else
        m_preview->clear();
}

// The page count of a GIF is asked for even without a preview, as the frame
// slider needs it; nothing else is read while the preview is off.
void CPreviewFileDialog::RequestPreview()
{
    const bool image = m_previewCheck->isChecked();
    // isHidden reports what ShowFrameControls set, even before the dialog is on the screen, when
    // isVisible would still be false.
    const bool gif = !m_frameSlider->isHidden();
    if (m_strPath.isEmpty() || (!image && !gif))
        return;
    // Both counters are changed in the dialog's thread alone, here and in ShowPreview, so they
    // need no lock.
    const int request = ++m_nRequest;
    ++m_nPending;
    const QString path = m_strPath;
    const int frame = StrToInt(m_strFrame);
    // An empty size tells the worker to read the page count and render nothing.
    const QSize size = image ? m_preview->contentsRect().size() : QSize();
    // The worker gets copies of what it needs, and its share of the channel keeps the mutex alive
    // even if the dialog is gone first.
    QThreadPool::globalInstance()->start([channel = m_channel, request, path, frame, size] {
        FilePreview preview = size.isEmpty() ? FilePreview{} : RenderFilePreview(path, frame, size);
        if (size.isEmpty())
            preview.pageCount = GifPageCount(path);
        // Held until the call is posted, so the dialog cannot be destroyed between the test and
        // invokeMethod.
        QMutexLocker lock(&channel->mutex);
        if (CPreviewFileDialog* dialog = channel->dialog) {
            // Queued, so ShowPreview runs in the dialog's thread and not on the worker, which may
            // not touch widgets.
            QMetaObject::invokeMethod(
                dialog, [dialog, request, preview] { dialog->ShowPreview(request, preview.image, preview.info, preview.pageCount); },
                Qt::QueuedConnection);
        }
    });
}

// Counts the request as done before anything can return, so dropped results also bring
// PendingPreviews down to 0. If 4 and 5 are under way, 4 arrives while m_nRequest is 5 and is
// dropped.
void CPreviewFileDialog::ShowPreview(int request, const QImage& image, const QString& info, int pageCount)
{
    --m_nPending;
    if (request != m_nRequest)
        return;
    // A count of 12 makes the slider run from 1 to 12. Signals are blocked because a shorter range
    // may move the slider, which would ask for another preview.
    if (pageCount > 0 && !m_frameSlider->isHidden()) {
        m_frameLast->setText(FormatInt(pageCount));
        m_frameSlider->blockSignals(true);
        m_frameSlider->setRange(1, pageCount);
        m_frameSlider->blockSignals(false);
    }
    // With the preview off, just the page count was wanted; this also drops an image that arrives
    // after the box was cleared.
    if (!m_previewCheck->isChecked())
        return;
    m_preview->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    m_info->setText(info);
}

void CPreviewFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    // value(0) gives an empty string when nothing is selected, where indexing the list would be
    // invalid.
    const QString path = chosen.value(0);
    if (path.isEmpty())
        return;
    // A folder is entered as usual; a file must open for reading, otherwise
    // the dialog stays without a word.
    if (!QFileInfo(path).isDir()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
    }
    QFileDialog::accept();
}
