#pragma once

// What the six save option dialogs share: the destination path and the
// export bitmap they convert in place, OK and "ｷｬﾝｾﾙ" below their own
// controls, and the write that ends them. OK (also the modal hook's IDOK)
// runs OnOK; the dialog ends with the writer's result, so DoModal answers 1
// after a successful write, the toolkit's error code after a failed one and
// IDCANCEL when the user cancelled.

#include "kit/KitBitmapHandle.h"
#include "kit/KitFile.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLayout;

class CSaveOptionDlg : public QDialog {
public:
    using Writer = std::function<int(const QString& path, const KitBitmapHandle* bitmap, int format, int bits,
                                     int quality, const KitSaveOptions* options)>;

    // Replaces KitSaveFile as the writer (a caller that writes elsewhere, or
    // a test that records the request).
    void SetWriter(Writer writer) { m_writer = std::move(writer); }

    // Runs the dialog through the platform's modal call.
    int DoModal();

    void accept() override { OnOK(); }

protected:
    CSaveOptionDlg(const QString& path, KitBitmapHandle* bitmap, int templateId, const char* caption,
                   QWidget* parent);

    // The dialog's own controls, placed above the buttons.
    void SetContents(QLayout* contents);

    virtual void OnOK() = 0;
    // Writes the bitmap, or ends with the conversion's failure when convert
    // is not 1; the dialog ends with the result either way.
    void WriteAndEnd(int convert, int format, int bits, int quality, const KitSaveOptions* options);
    void WriteAndEnd(int convert, const KitBitmapHandle* bitmap, int format, int bits, int quality,
                     const KitSaveOptions* options);

    QString m_strPath;
    KitBitmapHandle* m_pBitmap;

private:
    Writer m_writer;
};
