#pragma once

// Edit > Fill: the colour source (foreground, background, black, white or a
// pattern picture), the blend mode and the opacity, remembered in the
// profile ("Dialog Section"). OK is enabled only while the source can fill:
// a pattern source needs a pattern that loaded.

#include <QDialog>
#include <QString>

#include "kit/KitBitmapHandle.h"
#include "platform/UserMessage.h"

class CBlendModeButton;
class COwnerDrawWnd;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace imageops {

class CFillDlg : public QDialog, public CMessageTarget {
public:
    enum : int {
        IDD = 323,
        IDC_SOURCE = 1275,
        IDC_PATTERN = 1277,
        IDC_MODE = 1198,
        IDC_OPACITY = 1278,
        IDC_PREVIEW = 1280,
    };
    enum Source : int { kForeground, kBackground, kBlack, kWhite, kPattern };
    static constexpr UINT kModeMenu = 239;
    static constexpr UINT kFirstModeCommand = 32835;

    explicit CFillDlg(QWidget* parent = nullptr);
    ~CFillDlg() override;

    int GetSource() const { return m_nSource; }
    int GetOpacity() const { return m_nOpacity; }
    int GetBlendMode() const { return m_nBlendMode; }
    const QString& GetPatternPath() const { return m_strPatternPath; }
    // The pattern picture, nullptr when none is loaded.
    const KitBitmapHandle* GetPattern() const;
    const CBlendModeButton* GetModeButton() const { return m_mode; }

    // A mode menu command: the mode 100..116 and its name on the button.
    void SetBlendMode(int mode);
    // The pattern from a file; an unreadable file leaves none.
    void LoadPattern(const QString& path);
    void ChoosePattern();
    void ShowBlendModeMenu();
    // OK: the choices are read and remembered.
    void accept() override;

    LRESULT OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnSourceChanged();

    int m_nSource = 0;
    int m_nOpacity = 100;
    int m_nBlendMode = 100;
    QString m_strPatternPath;
    KitBitmapHandle m_bmPattern;
    QComboBox* m_source;
    QPushButton* m_patternButton;
    CBlendModeButton* m_mode;
    QSpinBox* m_opacity;
    COwnerDrawWnd* m_preview;
    QPushButton* m_ok = nullptr;
};

} // namespace imageops
