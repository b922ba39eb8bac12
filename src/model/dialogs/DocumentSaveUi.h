#pragma once

// The windows saving shows: the save file dialog (Qt's own, so the modal
// hook can drive it) and the export option dialog of each format. The
// recent-file list belongs to the application, which hands in the call
// that adds to it.

#include "model/edits/IDocumentSaveHost.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class DocumentSaveUi : public IDocumentSaveHost {
public:
    using RecentFileAdder = std::function<void(const QString& path)>;

    explicit DocumentSaveUi(QWidget* parent = nullptr, RecentFileAdder addToRecent = {});

    bool RunSaveDialog(const SaveFileRequest& request, SaveFileChoice* choice) override;
    int RunExportOptions(const ExportOptionsRequest& request) override;
    void AddToRecentFileList(const QString& path) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    // "a|*.A|b|*.B||" as the file dialog's name filters: {"a", "b"} (each
    // description already names its pattern in brackets).
    static QStringList NameFilters(const QString& filter);

private:
    QWidget* m_parent;
    RecentFileAdder m_addToRecent;
};
