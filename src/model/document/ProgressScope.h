#pragma once

// The status bar's progress bar for the length of one operation: begun with
// the operation's step count, ended however the operation ends. Without a
// sink it does nothing.

#include "model/document/IProgressSink.h"

#include <QString>

class ProgressScope {
public:
    ProgressScope(IProgressSink* sink, const QString& text, int steps) : m_sink(sink)
    {
        if (m_sink)
            m_sink->BeginProgress(text, steps);
    }
    ~ProgressScope()
    {
        if (m_sink)
            m_sink->EndProgress();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    void Step(int count) const
    {
        for (int i = 0; m_sink && i < count; ++i)
            m_sink->StepProgress();
    }

    // "進行状況", the label of loading and saving.
    static QString Label() { return QStringLiteral("進行状況"); }

private:
    IProgressSink* m_sink;
};
