/*
 * Drives the 3D text dialog through its own controls and checks the model, the preview and the
 * layer that come out. Each test sets the dialog up, lets a ModalDialogHook act as the user inside
 * DoModal, and looks at the result afterwards. Radio buttons choose which group of model values
 * the shared X, Y and Z sliders and edits show. Without a layer to edit, OK leaves a new one to be
 * fetched with TakeNewLayer; with m_pLayer set, OK changes that layer instead.
 */
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

#include "model/layers/C3DTextLayer.h"
#include "panels/CColorWellButton.h"
#include "platform/widgets/ModalDialog.h"
#include "text/gl3d/C3DTextDlg.h"
#include "text/gl3d/C3DTextPreview.h"

namespace {

// Finds a control by its object name, which is its id written in decimal. The result is null if
// there is no such child of type T, and the callers use it unchecked, so T must match the real
// widget.
template <class T>
T* Control(QDialog* dialog, UINT id)
{
    return dialog->findChild<T*>(QString::number(id));
}

// Counts pixels with any coverage at all, faint edges included; the tests use it to tell a drawn
// text from an empty mask.
int Covered(const KitBitmapHandle* mask)
{
    int n = 0;
    for (int y = 0; y < mask->Height; ++y)
        for (int x = 0; x < mask->Width; ++x)
            n += mask->Row(y)[x] > 0;
    return n;
}

} // namespace

TEST(C3DTextDlg, GroupsSetTheSliderRangesAndShowTheirValues)
{
    C3DTextDlg dialog;
    dialog.Model().m_fScaleY = 1.234f;
    dialog.Model().m_fDistance = -2.46f;
    ModalDialogHook user([](QDialog* d) {
        auto* y = Control<QSlider>(d, C3DTextDlg::IDC_Y_SLIDER);
        EXPECT_EQ(y->minimum(), -180);
        Control<QRadioButton>(d, C3DTextDlg::GroupId(5))->click();
        // Scales are shown times 100, so the slider spans -5 to 5 and 1.234 reads 123.
        EXPECT_EQ(y->minimum(), -500);
        EXPECT_EQ(y->maximum(), 500);
        EXPECT_EQ(Control<QLineEdit>(d, C3DTextDlg::IDC_X_EDIT)->text(), QStringLiteral("100"));
        EXPECT_EQ(Control<QLineEdit>(d, C3DTextDlg::IDC_Y_EDIT)->text(), QStringLiteral("123"));
        EXPECT_EQ(static_cast<C3DTextDlg*>(d)->Preview().GetDragMode(), 105);
        // Distance: -300..200, shown x 10 and rounded away from zero.
        Control<QRadioButton>(d, C3DTextDlg::GroupId(10))->click();
        auto* z = Control<QSlider>(d, C3DTextDlg::IDC_Z_SLIDER);
        EXPECT_EQ(z->minimum(), -300);
        EXPECT_EQ(z->maximum(), 200);
        // -2.46 x 10 is -24.6, which is shown as -25. The way back divides by ten: slider 150
        // gives 15.0.
        EXPECT_EQ(Control<QLineEdit>(d, C3DTextDlg::IDC_Z_EDIT)->text(), QStringLiteral("-25"));
        z->setValue(150);
        EXPECT_FLOAT_EQ(static_cast<C3DTextDlg*>(d)->Model().m_fDistance, 15.0f);
        EXPECT_EQ(Control<QLineEdit>(d, C3DTextDlg::IDC_Z_EDIT)->text(), QStringLiteral("150"));
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.TakeNewLayer(), nullptr);
}

TEST(C3DTextDlg, BlackTextIsPreviewedOnWhite)
{
    // Exactly black text turns the background white; a colour one step away, RGB(0, 0, 1), still
    // gets black.
    for (const COLORREF colour : {RGB(0, 0, 0), RGB(0, 0, 1)}) {
        C3DTextDlg dialog;
        dialog.SetTextColor(colour);
        ModalDialogHook user([](QDialog*) { return IDCANCEL; });
        dialog.DoModal();
        EXPECT_EQ(dialog.Model().GetBackColor(), colour == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
}

// OK draws a new layer of the box's size holding the settings; the face it
// records is the one it was drawn with.
TEST(C3DTextDlg, OkDrawsANewLayer)
{
    C3DTextDlg dialog;
    dialog.m_nWidth = 160;
    dialog.m_nHeight = 60;
    ModalDialogHook user([](QDialog* d) {
        Control<QLineEdit>(d, C3DTextDlg::IDC_TEXT)->setText(QStringLiteral("Abc"));
        // This group takes the slider value unscaled: 30 is stored as a rotation of 30.0.
        Control<QRadioButton>(d, C3DTextDlg::GroupId(2))->click();
        Control<QSlider>(d, C3DTextDlg::IDC_Y_SLIDER)->setValue(30);
        return IDOK;
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // The caller takes over ownership, so the layer no longer depends on the dialog.
    std::unique_ptr<C3DTextLayer> layer = dialog.TakeNewLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetRect(), CRect(0, 0, 160, 60));
    EXPECT_EQ(layer->GetName(), QStringLiteral("Abc"));
    EXPECT_EQ(layer->Settings().rotateY, 30.0f);
    EXPECT_EQ(layer->Settings().faceName, dialog.Model().GetFontFace());
    EXPECT_GT(Covered(layer->GetMask()), 100);
}

// Editing: Cancel leaves the layer; OK draws it again at the new size.
TEST(C3DTextDlg, EditingKeepsTheLayerUntilOk)
{
    C3DTextLayer layer;
    ASSERT_TRUE(layer.Create(50, 20, 0, 0));
    layer.Settings().text = QStringLiteral("Edit");
    layer.Settings().scaleX = layer.Settings().scaleY = layer.Settings().scaleZ = 1.0f;
    layer.Settings().distance = 12.0f;
    layer.Settings().extrusion = 1.0f;
    layer.Settings().lightZ = 1.0f;
    layer.Settings().textColor = RGB(0, 200, 0);
    // Both rounds share one layer, so Cancel comes first: it must leave the width at 50 and the
    // mask nearly empty before OK redraws the layer at 120.
    for (const int answer : {IDCANCEL, IDOK}) {
        C3DTextDlg dialog;
        dialog.m_pLayer = &layer;
        dialog.m_nWidth = 120;
        dialog.m_nHeight = 40;
        ModalDialogHook user([&](QDialog* d) {
            EXPECT_EQ(Control<QLineEdit>(d, C3DTextDlg::IDC_TEXT)->text(), QStringLiteral("Edit"));
            EXPECT_EQ(static_cast<C3DTextDlg*>(d)->ColorWell().GetColor(), RGB(0, 200, 0));
            return answer;
        });
        EXPECT_EQ(dialog.DoModal(), answer);
        EXPECT_EQ(layer.GetWidth(), answer == IDOK ? 120 : 50);
        EXPECT_EQ(Covered(layer.GetMask()) > 40, answer == IDOK);
        // Null after OK too, since the drawing went into the layer that was passed in.
        EXPECT_EQ(dialog.TakeNewLayer(), nullptr);
    }
}
