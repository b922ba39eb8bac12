#pragma once

// Opening a document's window: a child frame in the main window's document
// area with a canvas view on the document, shown at its fit zoom.

class CMerPhotoApp;
class IShellDocument;

namespace photowindows {

// Installs the window step into the application's document template.
void Install(CMerPhotoApp& app);
// The window for one document; false when the document is not an image
// document or the application has no main window.
bool Create(CMerPhotoApp& app, IShellDocument* document, bool makeVisible);

} // namespace photowindows
