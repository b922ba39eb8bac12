/*
 * Puts three pages on tabs above OK and Cancel. The caller fills the pages' public fields, runs
 * DoModal, which loads the controls from them, and reads the fields back after IDOK.
 */
#include "app/CPreferenceSheet.h"

#include "app/CPreferencePageGuide.h"
#include "app/CPreferencePagePlugIn.h"
#include "app/CPreferencePageUndo.h"
#include "platform/widgets/ModalDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CPreferenceSheet::CPreferenceSheet(const QString& caption, QWidget* parent)
    : QDialog(parent), m_tabs(new QTabWidget), m_guide(new CPreferencePageGuide), m_plugIn(new CPreferencePagePlugIn),
      m_undo(new CPreferencePageUndo)
{
    setWindowTitle(caption);
    // The tab texts are the window titles the pages set in their constructors; addTab also takes
    // ownership of the page.
    for (QWidget* page : {static_cast<QWidget*>(m_guide), static_cast<QWidget*>(m_plugIn), static_cast<QWidget*>(m_undo)})
        m_tabs->addTab(page, page->windowTitle());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

int CPreferenceSheet::DoModal(IGuideRulers* rulers, int resolution)
{
    m_guide->OnInitDialog(rulers, resolution);
    m_plugIn->OnInitDialog();
    m_undo->OnInitDialog();
    return ::DoModal(this);
}

// Runs before the dialog closes; on Cancel neither OnOK is called, so the rulers stay untouched.
// The undo page has no call here because its m_nValue is already up to date.
void CPreferenceSheet::accept()
{
    m_guide->OnOK();
    m_plugIn->OnOK();
    QDialog::accept();
}
