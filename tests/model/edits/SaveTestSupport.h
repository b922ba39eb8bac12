#pragma once

// Saving without windows: a save host whose file dialog answers from a
// script, documents with a known picture, and files read back.

#include <deque>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include "model/document/DocumentTestSupport.h"
#include "kit/KitFile.h"
#include "model/edits/DocumentSaver.h"
#include "model/edits/IDocumentSaveHost.h"

namespace savetest {

class ScriptedSaveHost : public IDocumentSaveHost {
public:
    // The next dialogs choose these paths (an empty one cancels).
    void Choose(const QString& path, int filterIndex = 1) { m_script.push_back({path, filterIndex}); }

    bool RunSaveDialog(const SaveFileRequest& request, SaveFileChoice* choice) override
    {
        dialogs.push_back(request);
        if (m_script.empty() || m_script.front().path.isEmpty()) {
            if (!m_script.empty())
                m_script.pop_front();
            return false;
        }
        *choice = m_script.front();
        m_script.pop_front();
        return true;
    }
    // Stands in for the option dialog: writes the bitmap as it is, at the
    // format's plain code, or gives optionsAnswer when set.
    int RunExportOptions(const ExportOptionsRequest& request) override
    {
        options.push_back(request);
        if (optionsAnswer)
            return *optionsAnswer;
        static constexpr int kCodes[] = {0, KIT_FORMAT_BMP, KIT_FORMAT_JPEG, KIT_FORMAT_GIF, KIT_FORMAT_TGA,
                                         KIT_FORMAT_TIF};
        return request.writer(request.path, request.bitmap, kCodes[int(request.kind)], 0, 0, nullptr);
    }
    void AddToRecentFileList(const QString& path) override { recent.push_back(path); }
    void BeginWaitCursor() override { ++waits; }
    void EndWaitCursor() override { --waits; }

    std::vector<SaveFileRequest> dialogs;
    std::vector<ExportOptionsRequest> options;
    std::vector<QString> recent;
    std::optional<int> optionsAnswer;
    int waits = 0;

private:
    std::deque<SaveFileChoice> m_script;
};

// A document of one opaque layer of colour, opened from path and edited.
inline void MakeOpenedDocument(CPhotoDoc& doc, const QString& path, int width = 8, int height = 6,
                               COLORREF colour = RGB(200, 40, 90))
{
    doctest::SetUpCanvas(doc, width, height);
    doctest::AddPlainLayer(doc, QStringLiteral("a"), CRect(0, 0, width, height), colour);
    DocumentEdit(doc).Layer(doc.GetUserLayerAt(0))->SetFillKind(FILL_COLOR);
    if (!path.isEmpty())
        doc.SetPathName(path);
    doc.SetModifiedFlag(TRUE);
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The file's pixels as 24 bits; an empty handle when it cannot be read.
struct Loaded {
    KitBitmapHandle h;
    int result;
    explicit Loaded(const QString& path, int bits = 24)
    {
        InitBitmapHandle(&h);
        result = KitLoadFile(path, &h, bits);
    }
    ~Loaded() { KitFreeBitmap(&h); }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
};

} // namespace savetest
