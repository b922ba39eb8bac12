#pragma once

// What every change a page makes to its view's document does first: the
// render stops (it reads the layers and the channel) and the view's history
// stores its pending snapshot (its worker copies them).

class CPhotoView;

void BeginPanelChange(CPhotoView* view);

class CMainFrame;

// The view of the main window's active document window, nullptr for none.
CPhotoView* ActivePhotoView(const CMainFrame* frame);
