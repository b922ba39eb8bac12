#pragma once

// The settings file: a text file laid out like a registry export, so every
// value keeps its type.
//
//   [MerPhoto\Tool Section\Brush Tool]
//   "Name"="text with \" and \\ escaped"
//   "Opacity"=dword:00000064
//   "State"=hex:01,ff
//
// Lines that do not read are skipped, so a damaged line costs only itself.

#include <QIODevice>
#include <QSettings>

namespace merphoto {

bool ReadProfileFile(QIODevice& device, QSettings::SettingsMap& map);
bool WriteProfileFile(QIODevice& device, const QSettings::SettingsMap& map);

} // namespace merphoto
