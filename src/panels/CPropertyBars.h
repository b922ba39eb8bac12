#pragma once

// The main window's five floating bars (the main tool bar and the four
// tabbed bars) as the main window asks for them: floating them at their
// places, their frames and magnetic links, their states, and the idle
// update of their boxes and pages. The main window owns it.
//
// The command tool bar answers the bar calls under its own id (the
// framework's tool bar id); the main window owns its widget.
//
// The calls that reach into the tool dialog, the option page and the brush
// page go to the bar that holds each (CPropertyBar's virtuals).

#include "app/IFramePanels.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CPropertyBar;
class QWidget;

class CPropertyBars : public IFramePanels {
public:
    // The bar of each place, in the order the main window creates them.
    using BarFactory = std::function<std::unique_ptr<CPropertyBar>(const struct PropertyBarPlace&)>;
    static const std::vector<PropertyBarPlace>& Places();

    // Creates the bars hidden under the main window; a factory may make a
    // bar of its own class for a place, else the plain bar is made.
    explicit CPropertyBars(QWidget* mainWindow, const BarFactory& factory = {});
    ~CPropertyBars() override;

    void SetCommandToolBar(QWidget* toolBar) { m_commandToolBar = toolBar; }
    CPropertyBar* GetBar(UINT id) const;
    CPropertyBar* GetBarByCode(int code) const;
    // Hover of the boxes and the pages' update handlers, at idle time.
    void OnIdle();

    int CurrentSubToolButton() const override;
    void SendToolKey(WPARAM virtualKey, LPARAM keyData) override;
    void ShowToolOptions(int tool) override;
    void SetHardEdged(BOOL hardEdged) override;
    void SelectBrush(int index) override;
    bool HaveTabbedBars() const override;
    int BarCodeOfFrame(const void* frameOrBar) const override;
    MagneticBars ReadMagneticBars() const override;
    void ApplyMagneticBars(const MagneticBars& bars, const std::vector<MagneticBars::FrameMove>& moves) override;
    void HideBar(int code) override;
    void FloatBar(UINT barId, CPoint topLeft) override;
    int FloatingFrameWidth(UINT barId) const override;
    void SetBarLinks(int code, int parentLink, int childLink) override;
    void RestoreTabState(UINT barId) override;
    void SaveBarState(UINT barId) override;
    bool IsBarVisible(UINT barId) const override;
    void ShowBar(UINT barId, bool show) override;
    int GetActivePageIndex(UINT barId) const override;
    void SelectPage(UINT barId, int page) override;

private:
    QWidget* m_pMainWindow;
    std::map<UINT, std::unique_ptr<CPropertyBar>> m_bars;
    QMetaObject::Connection m_idle;
    QPointer<QWidget> m_commandToolBar;
};
