#pragma once

// The program's open dialog: the file dialog with a preview of the chosen
// file beside it (thumbnail, size and colour depth) and, for a GIF, a frame
// slider that picks the frame to preview and to open. Previews are made on
// a worker, so a large file never holds the dialog up; a result that comes
// after the choice has moved on is dropped.

#include "platform/WinTypes.h"

#include <QFileDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;

class CPreviewFileDialog : public QFileDialog {
public:
    enum : int {
        IDD = 143,
        IDC_PREVIEW_CHECK = 1004,
        IDC_PREVIEW = 1139,
        IDC_INFO = 1119,
        IDC_FRAME_TEXT = 1259,
        IDC_FRAME_SLIDER = 1261,
        IDC_FRAME_LAST = 1263,
        IDC_FRAME_FIRST = 1264,
        IDC_FRAME_LABEL = 1265,
    };
    static constexpr int kPreviewSize = 160;

    CPreviewFileDialog(BOOL open, const QString& defaultExtension, const QString& fileName, const QStringList& filters,
                       QWidget* parent = nullptr);
    ~CPreviewFileDialog() override;

    // IDOK or IDCANCEL.
    int DoModal();

    // The preview switch; the caller sets it before and reads it after.
    BOOL m_bPreview = FALSE;
    // The GIF frame chosen, "1" once the dialog is up.
    QString m_strFrame;

    // Previews asked for and not yet shown (tests wait for 0).
    int PendingPreviews() const { return m_nPending; }
    QString CurrentPath() const { return m_strPath; }

    // Selection change, slider and check box; public for the tests' sake.
    void OnFileNameChange(const QString& path);
    void OnHScroll(int position);
    void OnPreviewCheck(bool on);

protected:
    void accept() override;

private:
    struct Channel;
    void OnInitDialog();
    void ShowFrameControls(bool show);
    void RequestPreview();
    void ShowPreview(int request, const class QImage& image, const QString& info, int pageCount);

    QCheckBox* m_previewCheck;
    QLabel* m_preview;
    QLabel* m_info;
    QLineEdit* m_frameText;
    QSlider* m_frameSlider;
    QLabel* m_frameFirst;
    QLabel* m_frameLast;
    QLabel* m_frameLabel;
    QString m_strPath;
    int m_nRequest = 0;
    int m_nPending = 0;
    std::shared_ptr<Channel> m_channel;
};
