/*
 * Builds a two-tab dialog and carries the pages through its modal run. DoModal sets both pages up
 * before the dialog shows, and OK passes through the accept override so that both pages act before
 * it closes, while Cancel goes straight to reject and skips them.
 */
#include "app/CScreenCaptureOptionSheet.h"

#include "app/CScreenCaptureOptionGeneralPage.h"
#include "app/CScreenCaptureOptionRegionPage.h"
#include "platform/widgets/ModalDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CScreenCaptureOptionSheet::CScreenCaptureOptionSheet(const QString& caption, QWidget* parent)
    : QDialog(parent), m_general(new CScreenCaptureOptionGeneralPage), m_region(new CScreenCaptureOptionRegionPage)
{
    setWindowTitle(caption);
    auto* tabs = new QTabWidget;
    // addTab hands the page to the tab widget, which owns it from here on.
    tabs->addTab(m_general, m_general->windowTitle());
    tabs->addTab(m_region, m_region->windowTitle());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    // accept is virtual, so this connection still reaches the override below.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

int CScreenCaptureOptionSheet::DoModal()
{
    m_general->OnInitDialog();
    m_region->OnInitDialog();
    return ::DoModal(this);
}

void CScreenCaptureOptionSheet::accept()
{
    m_general->OnOK();
    m_region->OnOK();
    QDialog::accept();
}
