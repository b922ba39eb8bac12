#pragma once

// The page of the brush bar: the brush list with its scroll bar and the
// create and delete buttons below it, the brush menu (new standard or image
// brush, initialise, open, edit and save libraries), and "Current.PBL" read
// when the page is made and written when it goes. It follows the active
// view, so that the presets switch to their hard-edged tips in the palette
// colour modes, and for the pencil.

#include "panels/CBarPageDlg.h"
#include "panels/CBrushList.h"
#include "panels/CGlyphButton.h"
#include "panels/IBrushListPage.h"
#include "platform/CommandRouter.h"

#include <QPointer>
#include <QString>

class CMainFrame;
class CPhotoView;
class QScrollBar;

class CBrushBarDlg : public CBarPageDlg, public IBrushListPage {
    Q_OBJECT
public:
    enum : UINT {
        IDD = 223,
        IDC_BRUSH_LIST = 1011,
        IDC_SCROLL = 1013,
        IDC_CREATE = 1348,
        IDC_DELETE = 1350,
        ID_BRUSH_NEW_STANDARD = 32927,
        ID_BRUSH_NEW_IMAGE = 32928,
        ID_BRUSH_RESET = 32872,
        ID_BRUSH_OPEN = 32873,
        ID_BRUSH_SAVE = 32874,
        ID_BRUSH_EDIT = 32875,
    };
    static constexpr UINT kMenuResource = 234;

    // frame: the tools the presets go to (may be null in tests); folder:
    // where "Current.PBL" lives.
    CBrushBarDlg(CMainFrame* frame, const QString& brushFolder, QWidget* parent = nullptr);
    ~CBrushBarDlg() override;

    BOOL Create(const QString& title, QWidget* parent, int maxWidth, int maxHeight, int minWidth, int minHeight,
                int width, int height, BOOL shownDocked, BOOL resizable, BOOL expanded, BOOL optionButton,
                int tabIndex, UINT iconId) override;

    // The active view changed (nullptr: none), or its colour mode did.
    void OnDocumentChanged(CPhotoView* view);
    void SetHardEdged(BOOL hardEdged) { m_wndBrushList.SetHardEdged(hardEdged); }
    void ResetToDefaults() { m_wndBrushList.ResetToDefaults(); }
    CBrushList& GetBrushList() { return m_wndBrushList; }
    CGlyphButton& GetCreateButton() { return m_btnCreate; }
    CGlyphButton& GetDeleteButton() { return m_btnDelete; }
    QScrollBar* GetScrollBar() const { return m_wndScrollBar; }

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // IBrushListPage
    bool HasIndexedView() const override;
    void ApplyToTools(CBrushInfo* brush, int index, BOOL hardEdged) override;
    void SetScrollBar(int rows, int position) override;
    void OnPresetDrag(UINT message, CPoint point) override;

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    enum class LibraryCommand { Open, Edit, Save };

    void MapPageCommands();
    void ShowPageMenu(CPoint screen);
    void NewBrushOfCurrentKind();
    void OnNewStandardBrush();
    void OnNewImageBrush();
    void OnResetBrushes();
    void RunLibraryCommand(LibraryCommand command);
    void AfterLibraryChange();
    bool PointIn(const QWidget& button, CPoint listPoint) const;

    QScrollBar* m_wndScrollBar;
    CBrushList m_wndBrushList;
    CGlyphButton m_btnCreate;
    CGlyphButton m_btnDelete;
    QPointer<CPhotoView> m_pView;
    CMainFrame* m_pFrame;
    QString m_strBrushFolder;
    // The page's own commands: its menu and buttons reach only it.
    CommandRouter m_router;
};
