#pragma once

// Saving a document: File > Save, Save As, Save in another format, the
// save of an untitled document and the question when a modified document
// closes; the native save and the flat export by file extension. Every
// write goes to a temporary file beside the target and replaces it only
// once complete, so a failed save leaves the old file as it was and the
// document modified.

#include "model/formats/ExportWriters.h"
#include "model/edits/IDocumentSaveHost.h"
#include "platform/WinTypes.h"

#include <QString>

class CPhotoDoc;

class DocumentSaver {
public:
    DocumentSaver(CPhotoDoc& doc, IDocumentSaveHost& host);

    // Replaces the toolkit's writer for every export (a test's failing disk).
    void SetWriter(SaveWriter writer) { m_writer = std::move(writer); }

    // 0 when the document is one visible, fully opaque, non-transparent
    // layer with the mask channel unused, so a flat file holds all of it.
    BOOL ComputeNeedsNative();

    BOOL OnFileSave();
    BOOL OnFileSaveAs();
    BOOL OnFileSaveCopy();
    BOOL SaveUntitled();
    // FALSE keeps the document open.
    BOOL SaveModified();
    BOOL SaveNative(const QString& path, BOOL addToRecent, BOOL setPath);
    BOOL Export(const QString& path, BOOL addToRecent, BOOL setPath, BOOL askOptions);

    // Whether Export can write a file of this name.
    static bool CanExport(const QString& path);

    // The file dialog's filters: every format, and the native one alone.
    static QString SaveFilter();
    static QString NativeFilter();

    // Profile section and keys.
    static constexpr const char* kSection = "File Path";
    static constexpr const char* kSaveAsFolder = "SaveAs";
    static constexpr const char* kSaveAsFilter = "SaveAsFileter";
    static constexpr const char* kSaveCopyFolder = "SaveAsCopy";
    static constexpr const char* kSaveCopyFilter = "SaveAsCopyFilter";

private:
    struct DialogKeys {
        const char* folder;
        const char* filter;
        bool write;
    };

    // The save dialog until the user picks a usable name; false on Cancel.
    bool AskSaveName(const DialogKeys& keys, const QString& initialFile, const QString& filter,
                     const QString& defaultExt, QString* path);
    // Save As and the untitled save once the name is chosen.
    BOOL SaveToChosenPath(const QString& path);
    BOOL AnswerSaveQuestion(int closeCase, const QString& name);
    int WriteExport(const QString& path, KitBitmapHandle* bitmap, BOOL askOptions);
    bool FlattenCanvas(KitBitmapHandle* bitmap) const;
    QString UntitledName() const;

    CPhotoDoc& m_doc;
    IDocumentSaveHost& m_host;
    SaveWriter m_writer;
};
