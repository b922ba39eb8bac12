#pragma once

// The ".k3d" files of the companion 3-D text program: their last 512 bytes
// hold the text image's width and height (two 32-bit integers) and the 3-D
// text record. The block is read into memory; no temporary file is made.

#include <memory>

#include <QByteArray>
#include <QString>

class C3DTextLayer;
class CText3D;

constexpr int k3DTextBlockBytes = 512;

struct Text3DFileContent {
    int width = 0;
    int height = 0;
    std::unique_ptr<CText3D> model;
};

// The block's sizes and record; false for a damaged block or a size out of
// bounds (each side 1 to the program's limit, the area bounded so the
// rendering stays reasonable).
bool Parse3DTextBlock(const QByteArray& block, Text3DFileContent* content);

// The file as a new layer of the text image's size holding its settings
// and their rendering (anti-aliased); nullptr, with the 3-D text message
// shown for a file that cannot be read or is damaged.
std::unique_ptr<C3DTextLayer> Read3DTextFile(const QString& path);
