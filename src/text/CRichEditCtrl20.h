#pragma once

// The rich edit of the text dialog: a text edit whose text goes in and
// out as the RTF that text layers keep. Pasted text comes in plain, in
// the format at the caret, since the RTF of a text layer holds only
// faces, sizes, styles, colours and alignment.

#include <QString>
#include <QTextEdit>

#include "platform/WinTypes.h"

class CRichEditCtrl20 : public QTextEdit {
public:
    explicit CRichEditCtrl20(QWidget* parent = nullptr);

    // Runs without a face of their own are written with this face.
    void SetFallbackFace(const QString& face) { m_fallbackFace = face; }
    QString StreamOutRtf() const;
    // FALSE, with the edit empty, for text that is no RTF.
    BOOL StreamInRtf(const QString& rtf);
    // The width the edit's lines wrap at.
    qreal WrapWidth() const;

private:
    QString m_fallbackFace;
};
