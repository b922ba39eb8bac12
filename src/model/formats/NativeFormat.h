#pragma once

// The constants of the native document file that its writer, its readers
// and the open dialog's preview share.

#include <QString>

#include "kit/KitBitmapHandle.h"

namespace native {

inline constexpr const char* kSignature = "Merovel-Photo 1.0";
inline constexpr const char* kPreviewTag = "Prev_Sec";
inline constexpr const char* kDocumentTag = "Docu_Sec";
inline constexpr const char* kLayersTag = "Layr_Sec";
inline constexpr const char* kGuidesTag = "UIUI_Sec";
inline constexpr const char* kReservedTag = "Rsrv_Sec";

// "ﾌｧｲﾙ形式に誤りがあります。"
QString FormatErrorText();

} // namespace native

// Reads the head of a native file for the open dialog: with which = 0 the
// flattened preview, with which = 1 the mask channel's coverage. FALSE for
// an empty, foreign (the message is shown) or damaged file. A file that
// does not exist raises CArchiveException badSchema; one that cannot be
// opened, CFileException with the cause.
BOOL ReadDocumentPreview(const QString& path, KitBitmapHandle* out, int which);
