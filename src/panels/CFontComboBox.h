#pragma once

// The list of outline faces of the text dialogs: each entry a small
// TrueType sign and the face name, a face found under several scripts
// listed once per script with the script's name in parentheses. Sorted
// by Japanese collation. Up and Down open the closed list; Tab moves on.

#include <QComboBox>
#include <QMetaType>
#include <QString>

#include <vector>

#include "platform/WinTypes.h"

// One face under one script; the item data of its entry.
struct FontRecord {
    QString face;
    QString script;
    BYTE charSet = 0;
    BYTE pitchAndFamily = 0;
};
Q_DECLARE_METATYPE(FontRecord)

class CFontComboBox : public QComboBox {
public:
    static constexpr int kItemHeight = 15;
    static constexpr int kSignResource = 361;

    explicit CFontComboBox(QWidget* parent = nullptr);

    // Adds the installed outline faces, keeping the face shown before;
    // with reset the list is emptied first.
    void FillFonts(bool reset);
    // Adds entries for these records (one fill): the same face twice gets
    // script suffixes, vertical faces ("@...") are left out.
    void AddFonts(const std::vector<FontRecord>& records);

    // The selected entry's text, or the edit text when nothing is selected.
    QString GetSelectedFace() const;
    // The face name of the selected entry without its script suffix, or
    // GetSelectedFace() when nothing is selected.
    QString GetSelectedFaceName() const;
    // Selects the first entry equal to (exact) or beginning with the face,
    // ignoring case; nothing found leaves no selection.
    void SelectFace(const QString& face, bool exact);
    // Selects the entry of the face under that character set, else as
    // SelectFace does by prefix.
    void SelectFace(const QString& face, int charSet);

    // One record per installed outline family and script it covers.
    static std::vector<FontRecord> InstalledFonts();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int SortedPosition(const QString& text) const;
};
