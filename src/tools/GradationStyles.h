#pragma once

// The named gradients of the gradient tool and their file "GradStyle.cfg".
// The file is read when the editor first needs it and written at shut-down
// when the styles were changed.

#include "tools/CGradation.h"

#include <QString>

#include <memory>
#include <vector>

class CArchive;

class GradationStyles {
public:
    static constexpr const char* kFileName = "GradStyle.cfg";

    // FALSE for a missing, foreign or damaged file; the styles are then as
    // they were. An empty file holds no styles.
    BOOL Read(const QString& path);
    // Writes the styles whole or not at all, making the folder and its
    // parent if need be; a failure leaves no folder behind and is silent.
    void Write(const QString& path) const;
    void Store(CArchive& ar) const;
    // As Read, from an archive.
    BOOL Load(CArchive& ar);

    int Count() const { return int(m_styles.size()); }
    const CGradation& At(int index) const { return *m_styles[size_t(index)]; }
    // The first style of that name, letters of either case alike; -1 for none.
    int Find(const QString& name) const;
    void Append(const CGradation& style);
    void Replace(int index, const CGradation& style);
    void Remove(int index);

    BOOL IsModified() const { return m_bModified; }

private:
    std::vector<std::unique_ptr<CGradation>> m_styles;
    BOOL m_bModified = FALSE;
};
