#include "text/CRichEditCtrl20.h"

#include "platform/Cp932.h"
#include "text/rtf/RtfReader.h"
#include "text/rtf/RtfWriter.h"

CRichEditCtrl20::CRichEditCtrl20(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
}

QString CRichEditCtrl20::StreamOutRtf() const
{
    // The writer's RTF is 7-bit: the string holds it unchanged.
    return QString::fromLatin1(rtf::WriteRtf(*document(), m_fallbackFace));
}

BOOL CRichEditCtrl20::StreamInRtf(const QString& rtf)
{
    // A document keeps the string in code page 932; its bytes are the RTF's.
    return rtf::ReadRtf(ToCp932(rtf), document()) ? TRUE : FALSE;
}

qreal CRichEditCtrl20::WrapWidth() const
{
    return document()->textWidth() - 2 * document()->documentMargin();
}
