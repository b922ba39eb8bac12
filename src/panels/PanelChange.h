#pragma once

// A page's changes to its view's document go through the document's own
// operations or an open DocumentEdit, which stop the render and store the
// view's pending undo snapshot first.

class CPhotoView;
class CMainFrame;

// The view of the main window's active document window, nullptr for none.
CPhotoView* ActivePhotoView(const CMainFrame* frame);
