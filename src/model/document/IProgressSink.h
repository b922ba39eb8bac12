#pragma once

// The status bar's progress bar as long document operations drive it
// (reading an image in bands of rows, saving). The main frame implements it;
// without one the document works silently.

#include <QString>

class IProgressSink {
public:
    virtual ~IProgressSink() = default;

    // Shows the bar after the text, with the range 0 to maxValue.
    virtual void BeginProgress(const QString& text, int maxValue) = 0;
    // One step forward.
    virtual void StepProgress() = 0;
    // Hides the bar and restores the idle status text.
    virtual void EndProgress() = 0;
};
