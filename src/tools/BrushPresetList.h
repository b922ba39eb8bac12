#pragma once

// The brush presets the brush bar shows, in order, with the current one, and
// their library files (".PBL"): the header "MerovelPhoto Brush 1.0" and an
// object list of CBrushInfo records. The brush list control draws and edits
// it; the painting tools take the current preset from it.
//
// Once filled (ResetToDefaults or LoadCurrentLibrary) the list never holds
// fewer than one preset: deleting the last one is refused, and a library of
// no presets never replaces it.

#include "tools/CBrushInfo.h"

#include <QString>

#include <memory>
#include <vector>

class CArchive;

class BrushPresetList {
public:
    // The cells of the brush list show thumbnails of this side.
    static constexpr int kThumbSide = 36;

    enum class LibraryMode { Replace, Append };
    enum class FileResult {
        Done,
        Empty,       // a file of no bytes: valid, and holds nothing
        CannotOpen,  // the file cannot be opened (or, saving, created)
        Damaged,     // a read or write failed, or the file is not a library
    };

    BrushPresetList();
    ~BrushPresetList();
    BrushPresetList(const BrushPresetList&) = delete;
    BrushPresetList& operator=(const BrushPresetList&) = delete;

    int GetCount() const { return int(m_presets.size()); }
    // nullptr outside the list.
    CBrushInfo* GetAt(int index) const;
    // -1 until a preset is selected.
    int GetCurrentIndex() const { return m_nCurrent; }
    // Clamps the index into the list and makes it current; answers it.
    int SelectBrush(int index);
    // The current preset, or the first when the current index is outside.
    CBrushInfo* GetCurrentBrush() const;

    // The ten default standard brushes in place of every preset.
    void ResetToDefaults();
    void FreeAll();
    // Appends a preset whose images exist.
    void AddBrush(std::unique_ptr<CBrushInfo> brush);
    // Removes the current preset and selects the one in its place (the new
    // last one when it was the last). With one preset left it shows the
    // refusal and answers false.
    bool DeleteCurrentBrush();
    // Moves a preset to another place; the current preset stays current.
    bool MoveBrush(int from, int to);

    // Stores the header and every preset, or loads them. A load that fails
    // (another header, a damaged record, a replace by a library of no
    // presets) leaves the list as it was and answers FALSE.
    BOOL SerializeLibrary(CArchive& ar, LibraryMode mode);
    FileResult LoadLibrary(const QString& path, LibraryMode mode);
    // Writes beside the file and replaces it only once the whole library is
    // written, so a failed save keeps the previous file.
    FileResult SaveLibrary(const QString& path) const;

    // "Current.PBL" in the brush-preset folder, found whatever the case of
    // its name; the path to create when there is none.
    static QString CurrentLibraryPath(const QString& folder);
    // Loads "Current.PBL" into an empty list. A missing or empty file, or
    // one of no presets, gives the defaults; a damaged one is reported and
    // gives the defaults too.
    void LoadCurrentLibrary(const QString& folder);
    // Writes "Current.PBL" (creating the folder); a failure is reported.
    void SaveCurrentLibrary(const QString& folder) const;

private:
    void StoreLibrary(CArchive& ar) const;

    std::vector<std::unique_ptr<CBrushInfo>> m_presets;
    int m_nCurrent = -1;
};

// The error boxes of the library operations: the text of the string table
// with the application title and the stop icon.
void ReportLibraryError(UINT stringId);

constexpr UINT IDS_BRUSH_RESET_QUESTION = 59420;
constexpr UINT IDS_BRUSH_LIBRARY_UNREADABLE = 59421;
constexpr UINT IDS_BRUSH_LIBRARY_DAMAGED = 59422;
constexpr UINT IDS_BRUSH_LIBRARY_EXTENSION = 59424;
