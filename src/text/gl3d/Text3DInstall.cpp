#include "text/gl3d/Text3DInstall.h"

#include "model/edits/DocumentImport.h"
#include "text/gl3d/Text3DFile.h"

namespace text3d {

void Install()
{
    SetText3DFileReader(&Read3DTextFile);
}

} // namespace text3d
