#pragma once

// The palette page "ﾊﾟﾚｯﾄ": the swatch grid with its scroll bar, the new and
// delete buttons (a swatch dropped on delete goes), and the page menu's
// commands: a new colour, back to the default palette, open a palette file
// (its colours are added), edit one (its colours replace the palette) and
// save. The palette survives between runs in "Current.ppl".

#include "panels/CBarPageDlg.h"
#include "panels/PaletteColors.h"

class CGlyphButton;
class CPaletteGrid;
class IPaintColors;
class QScrollBar;

class CPaletteBarDlg : public CBarPageDlg {
public:
    static constexpr UINT IDD = 222;
    static constexpr UINT IDC_GRID = 1128;
    static constexpr UINT IDC_SCROLL = 1135;
    static constexpr UINT IDC_NEW = 1342;
    static constexpr UINT IDC_DELETE = 1344;
    // The page menu's commands.
    static constexpr UINT ID_PALETTE_NEW = 32863;
    static constexpr UINT ID_PALETTE_INIT = 32829;
    static constexpr UINT ID_PALETTE_OPEN = 32852;
    static constexpr UINT ID_PALETTE_EDIT = 32861;
    static constexpr UINT ID_PALETTE_SAVE = 32862;

    explicit CPaletteBarDlg(IPaintColors* colors, QWidget* parent = nullptr);
    // Writes the palette back to "Current.ppl".
    ~CPaletteBarDlg() override;

    // Where "Current.ppl" is kept: the user's data folder unless set, as the
    // program's own folder may not be writable.
    void SetCurrentFile(const QString& path) { m_currentFile = path; }
    // The folder the file dialogs open in.
    void SetPaletteFolder(const QString& folder) { m_paletteFolder = folder; }
    // Reads "Current.ppl": the default palette when there is none, or when
    // it is damaged (after saying so).
    void OnInitDialog();
    // The file commands with the file already chosen.
    void OpenFile(const QString& path, bool append);
    void SaveFile(const QString& path);

    CPaletteGrid* Grid() const { return m_pGrid; }
    CGlyphButton* DeleteButton() const { return m_pDelete; }
    QScrollBar* ScrollBar() const { return m_pScrollBar; }

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnDraw(CDC* dc) override;

private:
    void OnNewColor();
    void OnInitPalette();
    void OnOpenFile(bool append);
    void OnSaveFile();
    void UpdateScrollBar();
    void Redraw();
    void ShowPaletteMenu(CPoint screenPoint);
    QString ChooseFile(bool save);
    bool OverDelete(LPARAM gridPoint) const;

    IPaintColors* m_pColors;
    CPaletteGrid* m_pGrid;
    QScrollBar* m_pScrollBar;
    CGlyphButton* m_pNew;
    CGlyphButton* m_pDelete;
    QString m_currentFile;
    QString m_paletteFolder;
    bool m_bLoaded = false;
};
