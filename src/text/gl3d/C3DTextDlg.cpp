/*
 * Edits a 3D text with a live preview and renders it into a layer on OK. The preview owns the
 * CText3D model, and the controls write to that model and ask for a repaint. Three sliders are
 * shared by the parameter groups: the chosen group's table entry says which model fields they set,
 * and a drag in the preview comes back through OnPreviewChanged to move them. The caller sets the
 * size, and the layer when one is edited, before DoModal; a new layer is fetched afterwards with
 * TakeNewLayer.
 */
#include "text/gl3d/C3DTextDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "app/CPreviewFileDialog.h"
#include "model/document/CPhotoDoc.h"
#include "model/document/DocumentEdit.h"
#include "model/layers/C3DTextLayer.h"
#include "panels/CColorWellButton.h"
#include "panels/CFontComboBox.h"
#include "platform/widgets/ModalDialog.h"
#include "text/gl3d/C3DTextPreview.h"
#include "text/gl3d/Text3DRender.h"
#include "text/gl3d/Text3DSettings.h"

namespace {

// One slider of a parameter group: its range, the model field it sets
// (position x factor) and how the field is shown (field x shown, rounded
// half away from zero; rotations are shown truncated).
struct Axis {
    int minimum;
    int maximum;
    float CText3D::*field;
    // The inverse of shown, so that a slider position survives the way to the model and back:
    // position 50 of a scale axis stores 0.5 and is shown as 50.
    float factor;
    int shown;
    bool truncated;
};

struct GroupKind {
    Axis axes[3];
};

constexpr GroupKind kRotation = {{{-180, 180, &CText3D::m_fRotateX, 1.0f, 1, true},
                                  {-180, 180, &CText3D::m_fRotateY, 1.0f, 1, true},
                                  {-180, 180, &CText3D::m_fRotateZ, 1.0f, 1, true}}};
constexpr GroupKind kScale = {{{-500, 500, &CText3D::m_fScaleX, 0.01f, 100, false},
                               {-500, 500, &CText3D::m_fScaleY, 0.01f, 100, false},
                               {-500, 500, &CText3D::m_fScaleZ, 0.01f, 100, false}}};
constexpr GroupKind kLight = {{{-200, 200, &CText3D::m_fLightX, 0.1f, 10, false},
                               {-200, 200, &CText3D::m_fLightY, 0.1f, 10, false},
                               {-200, 200, &CText3D::m_fLightZ, 0.1f, 10, false}}};
constexpr GroupKind kMove = {{{-500, 500, &CText3D::m_fMoveX, 0.01f, 100, false},
                              {-500, 500, &CText3D::m_fMoveY, 0.01f, 100, false},
                              {-300, 200, &CText3D::m_fDistance, 0.1f, 10, false}}};

// The eleven radio buttons; groups of one kind differ only in what a drag
// in the preview changes (its mode is the group's index + 100).
struct ParameterGroup {
    UINT id;
    const char* text;
    const GroupKind* kind;
};

// A group is known elsewhere by its index here, which also picks the preview's drag mode, so
// reordering the rows changes what a drag does.
const ParameterGroup kGroups[C3DTextDlg::kGroupCount] = {
    {1018, "回転", &kRotation},        {1027, "回転 X軸", &kRotation},  {1036, "回転 Y軸", &kRotation},
    {1043, "回転 Z軸", &kRotation},    {1049, "ｽｹｰﾙ X軸", &kScale},    {1053, "ｽｹｰﾙ Y軸", &kScale},
    {1057, "ｽｹｰﾙ Z軸", &kScale},       {1068, "光源", &kLight},         {1081, "光源の距離", &kLight},
    {1086, "移動", &kMove},            {1090, "距離", &kMove},
};

// Indexed by axis like GroupKind::axes, with X, Y and Z at 0, 1 and 2.
constexpr UINT kSliderIds[3] = {C3DTextDlg::IDC_X_SLIDER, C3DTextDlg::IDC_Y_SLIDER, C3DTextDlg::IDC_Z_SLIDER};
constexpr UINT kValueIds[3] = {C3DTextDlg::IDC_X_EDIT, C3DTextDlg::IDC_Y_EDIT, C3DTextDlg::IDC_Z_EDIT};
constexpr int kFrameWidth = 330;
constexpr int kFrameHeight = 230;
// Taken off once in all, which leaves 5 pixels on either side of the preview.
constexpr int kFrameMargin = 10;

// Pairs of description and pattern separated by bars; the double bar at the end leaves the empty
// part at which DialogFilters stops.
const char* const kTextureFilter =
    "BMP Files  (*.BMP)|*.BMP|JPEG Files (*.JPG)|*.JPG|PCX Files  (*.PCX)|*.PCX|PhotoCD Files (*.PCD)|*.PCD|"
    "PNG Files (*.PNG)|*.PNG|PhotoShop 3.0 Files (*.PSD)|*.PSD|TARGA Files  (*.TGA)|*.TGA|TIFF Files (*.tif)|*.TIF|"
    "GIF Files (*.GIF)|*.GIF|All files (*.*)|*.*||";

int Shown(const Axis& axis, float value)
{
    // Rounding matters for the stored fractions: position 29 is kept as 0.29f, which times 100 is
    // slightly below 29 and would be cut to 28. A rotation of 12.9 is shown as 12.
    const double v = double(value) * axis.shown;
    if (axis.truncated)
        return int(v);
    return v > 0.0 ? int(v + 0.5) : v < 0.0 ? int(v - 0.5) : 0;
}

// The dialog's filter pairs as file-dialog filters; the patterns also in
// lower case, since file names here are case-sensitive.
QStringList DialogFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Takes two parts at a time and stops at an empty description or when a pattern is lacking.
    for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty(); i += 2) {
        const QString lower = parts[i + 1].toLower();
        const QString patterns = lower == parts[i + 1] ? lower : parts[i + 1] + u' ' + lower;
        // The description is cut at its bracket and given the new patterns, so the first pair
        // becomes "BMP Files (*.BMP *.bmp)". A pattern without capitals, such as *.*, is listed
        // once.
        filters << QStringLiteral("%1 (%2)").arg(parts[i].section(u'(', 0, 0).trimmed(), patterns);
    }
    return filters;
}

template <class T>
T* Named(T* widget, UINT id)
{
    // The control id is kept as the object name, and the widget comes back with its own type so
    // that creating and naming it fit in one expression.
    widget->setObjectName(QString::number(id));
    return widget;
}

} // namespace

C3DTextDlg::C3DTextDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("3Dﾃｷｽﾄ"));
    BuildControls();
}

// Defined where C3DTextLayer is a complete type, which the unique_ptr holding a new layer needs in
// order to delete it.
C3DTextDlg::~C3DTextDlg() = default;

UINT C3DTextDlg::GroupId(int group)
{
    // The index is not checked; it must be from 0 to kGroupCount - 1.
    return kGroups[group].id;
}

CText3D& C3DTextDlg::Model()
{
    // The model lives in the preview, so this can be used only once BuildControls has created the
    // preview.
    return m_pPreview->Model();
}

void C3DTextDlg::BuildControls()
{
    auto* effects = new QGroupBox(QStringLiteral("効果"));
    auto* effectsLayout = new QGridLayout(effects);
    for (int g = 0; g < kGroupCount; ++g) {
        m_pGroups[g] = Named(new QRadioButton(QString::fromUtf8(kGroups[g].text)), kGroups[g].id);
        // Fills columns of six: groups 0 to 5 go in the first, 6 to 10 in the second.
        effectsLayout->addWidget(m_pGroups[g], g % 6, g / 6);
        // The clicked signal comes from the user and not from setChecked, which is why
        // OnInitDialog calls OnParameterGroup itself.
        connect(m_pGroups[g], &QRadioButton::clicked, this, [this, g] { OnParameterGroup(g); });
    }

    auto* text = new QGroupBox(QStringLiteral("ﾃｷｽﾄ"));
    auto* textLayout = new QGridLayout(text);
    m_pFontList = Named(new CFontComboBox, IDC_FONT);
    m_pBold = Named(new QCheckBox(QStringLiteral("太字(&B)")), IDC_BOLD);
    m_pItalic = Named(new QCheckBox(QStringLiteral("ｲﾀﾘｯｸ(&I)")), IDC_ITALIC);
    m_pAntiAlias = Named(new QCheckBox(QStringLiteral("ｱﾝﾁｳｨﾘｱｽ(&A)")), IDC_ANTIALIAS);
    m_pColorWell = Named(new CColorWellButton, IDC_COLOR);
    m_pColorWell->setToolTip(QStringLiteral("ﾌｫﾝﾄの色"));
    m_pColorWell->setFixedSize(40, 20);
    m_pTexture = Named(new QCheckBox(QStringLiteral("ﾃｸｽﾁｬ(&T)")), IDC_TEXTURE);
    m_pChooseTexture = Named(new QPushButton(QStringLiteral("選択(&S)...")), IDC_CHOOSE_TEXTURE);
    m_pText = Named(new QLineEdit, IDC_TEXT);
    textLayout->addWidget(new QLabel(QStringLiteral("ﾌｫﾝﾄ")), 0, 0);
    textLayout->addWidget(m_pFontList, 0, 1, 1, 3);
    textLayout->addWidget(m_pBold, 1, 0);
    textLayout->addWidget(m_pItalic, 1, 1);
    textLayout->addWidget(m_pAntiAlias, 1, 2);
    textLayout->addWidget(new QLabel(QStringLiteral("色")), 2, 0);
    textLayout->addWidget(m_pColorWell, 2, 1);
    textLayout->addWidget(m_pTexture, 2, 2);
    textLayout->addWidget(m_pChooseTexture, 2, 3);
    auto* textLabel = new QLabel(QStringLiteral("説明(&C)"));
    textLabel->setBuddy(m_pText);
    textLayout->addWidget(textLabel, 3, 0);
    textLayout->addWidget(m_pText, 3, 1, 1, 3);

    auto* emphasis = new QGroupBox(QStringLiteral("強調"));
    auto* emphasisLayout = new QGridLayout(emphasis);
    for (int a = 0; a < 3; ++a) {
        m_pSliders[a] = Named(new QSlider(Qt::Horizontal), kSliderIds[a]);
        m_pValues[a] = Named(new QLineEdit, kValueIds[a]);
        m_pValues[a]->setReadOnly(true);
        m_pValues[a]->setFixedWidth(50);
        emphasisLayout->addWidget(new QLabel(QString(QChar(u'X' + a))), a, 0);
        emphasisLayout->addWidget(m_pSliders[a], a, 1);
        emphasisLayout->addWidget(m_pValues[a], a, 2);
        // valueChanged also fires when code moves a slider, so code that only shows a value has to
        // block the slider's signals.
        connect(m_pSliders[a], &QSlider::valueChanged, this, [this, a] { OnHScroll(a); });
    }

    m_pFrame = Named(new QFrame, IDC_FRAME);
    static_cast<QFrame*>(m_pFrame)->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFixedSize(kFrameWidth, kFrameHeight);
    // The preview is in no layout; FitPreview gives it its place inside the frame.
    m_pPreview = new C3DTextPreview(m_pFrame);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &C3DTextDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &C3DTextDlg::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(effects);
    left->addWidget(text);
    auto* right = new QVBoxLayout;
    right->addWidget(emphasis);
    right->addWidget(m_pFrame);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addWidget(buttons);

    connect(m_pFontList, &QComboBox::currentIndexChanged, this, [this] { OnFontChange(); });
    connect(m_pBold, &QCheckBox::clicked, this, [this](bool on) {
        Model().SetBold(on);
        RepaintPreview();
    });
    connect(m_pItalic, &QCheckBox::clicked, this, [this](bool on) {
        Model().SetItalic(on);
        RepaintPreview();
    });
    connect(m_pTexture, &QCheckBox::clicked, this, [this] { OnTexture(); });
    connect(m_pChooseTexture, &QPushButton::clicked, this, [this] { OnChooseTexture(); });
    // Fires on setText too. For a new text OnInitDialog thereby writes the model's own text back
    // to it, which changes nothing.
    connect(m_pText, &QLineEdit::textChanged, this, [this](const QString& t) {
        Model().SetText(t);
        RepaintPreview();
    });
    m_pColorWell->SetColorPicked([this](COLORREF colour) { SetTextColor(colour); });
    m_pPreview->SetOwner([this] { OnPreviewChanged(); });
}

int C3DTextDlg::DoModal()
{
    OnInitDialog();
    return ::DoModal(this);
}

void C3DTextDlg::OnInitDialog()
{
    // Fonts come first because FillFonts puts a default face in the model, which the settings of
    // an edited layer must be able to replace.
    FillFonts();
    FitPreview();
    m_pPreview->AttachGL();
    if (m_pLayer)
        TakeLayerSettings();
    else
        m_pText->setText(Model().GetText());
    // Looked at only after the layer's settings are in, so that an edited layer's colour counts
    // here and not the default.
    if (Model().GetTextColor() == RGB(0, 0, 0))
        Model().SetBackColor(RGB(255, 255, 255));
    m_pGroups[0]->setChecked(true);
    OnParameterGroup(0);
    // The same pairing as in OnTexture, repeated because checking the box from code does not run
    // that handler.
    m_pChooseTexture->setEnabled(m_pTexture->isChecked());
    m_pColorWell->setEnabled(!m_pTexture->isChecked());
}

void C3DTextDlg::FillFonts()
{
    // Filling and trimming the list moves its current entry, and each move would otherwise reach
    // OnFontChange.
    const QSignalBlocker quiet(m_pFontList);
    m_pFontList->FillFonts(false);
    // Removes faces beginning with @, the vertical-writing variants on Windows. It stops at the
    // first other face, so it counts on them standing at the top of the list.
    while (m_pFontList->count() > 0 && m_pFontList->itemText(0).startsWith(u'@'))
        m_pFontList->removeItem(0);
    m_pFontList->SelectFace(QStringLiteral("ＭＳ Ｐゴシック"), false);
    // The model draws with the face the list shows, so that the face the
    // layer records is the one its pixels were drawn with.
    if (m_pFontList->currentIndex() >= 0)
        Model().SetFontFace(m_pFontList->GetSelectedFaceName());
}

void C3DTextDlg::FitPreview()
{
    const double aspect = double(m_nWidth) / double(m_nHeight);
    int width, height;
    // The image's proportions decide which side fills the frame. An 800 x 400 image has aspect 2,
    // and 330 < 460, so it becomes 320 x 160 at (5, 35); a square one becomes 220 x 220 at (55,
    // 5).
    if (kFrameWidth < kFrameHeight * aspect) {
        width = kFrameWidth - kFrameMargin;
        height = int(width / aspect);
    } else {
        height = kFrameHeight - kFrameMargin;
        width = int(height * aspect);
    }
    // An extremely narrow or flat image would round to a side of 0, so each side is kept at 1 or
    // more.
    m_pPreview->setGeometry((kFrameWidth - width) / 2, (kFrameHeight - height) / 2, std::max(1, width),
                            std::max(1, height));
}

void C3DTextDlg::TakeLayerSettings()
{
    const C3DTextLayer& layer = *m_pLayer;
    LoadSettingsFromLayer(layer, Model());
    // The model has just been loaded from the layer, so the list and the text field are set
    // without sending their values to it again.
    const QSignalBlocker quietFonts(m_pFontList);
    const QSignalBlocker quietText(m_pText);
    m_pFontList->SelectFace(layer.GetSettings().faceName, true);
    m_pBold->setChecked(layer.GetSettings().bold);
    m_pItalic->setChecked(layer.GetSettings().italic);
    m_pAntiAlias->setChecked(layer.GetSettings().antiAlias);
    m_pTexture->setChecked(layer.GetSettings().textureOn);
    m_pText->setText(layer.GetSettings().text);
    m_pColorWell->SetColor(layer.GetSettings().textColor);
}

void C3DTextDlg::OnParameterGroup(int group)
{
    // Set before OnPreviewChanged below, which looks up the fields to show through this index.
    m_nGroup = group;
    m_pPreview->SetDragMode(C3DTextPreview::kFirstMode + group);
    for (int a = 0; a < 3; ++a) {
        // A new range can clamp the old position and report it as a change. Going from scale at
        // 400 to rotation would then store 180 degrees in the model.
        const QSignalBlocker quiet(m_pSliders[a]);
        const Axis& axis = kGroups[group].kind->axes[a];
        m_pSliders[a]->setRange(axis.minimum, axis.maximum);
    }
    OnPreviewChanged();
}

void C3DTextDlg::ShowAxis(int axis, float value)
{
    m_pValues[axis]->setText(QString::number(Shown(kGroups[m_nGroup].kind->axes[axis], value)));
}

void C3DTextDlg::OnHScroll(int a)
{
    const Axis& axis = kGroups[m_nGroup].kind->axes[a];
    float& field = Model().*(axis.field);
    // The position is turned into the model's unit: -150 on the distance slider stores -15.0.
    field = float(m_pSliders[a]->value()) * axis.factor;
    ShowAxis(a, field);
    RepaintPreview();
}

void C3DTextDlg::OnPreviewChanged()
{
    for (int a = 0; a < 3; ++a) {
        const Axis& axis = kGroups[m_nGroup].kind->axes[a];
        const float field = Model().*(axis.field);
        ShowAxis(a, field);
        // Without the blocker the rounded position would be written back, and a rotation of 12.7
        // dragged in the preview would become 12. A value beyond the slider's range stays in the
        // model too; the slider stops at its end while the field shows the real number.
        const QSignalBlocker quiet(m_pSliders[a]);
        m_pSliders[a]->setValue(Shown(axis, field));
    }
}

void C3DTextDlg::OnFontChange()
{
    // An empty list has no current entry, and the model then keeps its face.
    if (m_pFontList->currentIndex() < 0)
        return;
    Model().SetFontFace(m_pFontList->GetSelectedFaceName());
    RepaintPreview();
}

void C3DTextDlg::OnTexture()
{
    const bool on = m_pTexture->isChecked();
    Model().EnableTexture(on);
    // Colour and texture exclude each other in the controls: the file button works only with the
    // texture on, the colour button only with it off.
    m_pChooseTexture->setEnabled(on);
    m_pColorWell->setEnabled(!on);
    RepaintPreview();
}

void C3DTextDlg::OnChooseTexture()
{
    CPreviewFileDialog dialog(TRUE, QStringLiteral("BMP"), QString(), DialogFilters(QString::fromLatin1(kTextureFilter)),
                              this);
    if (dialog.DoModal() != IDOK || dialog.selectedFiles().isEmpty())
        return;
    // The preview is redrawn only when the file could be loaded.
    if (Model().LoadTexture(dialog.selectedFiles().first()))
        RepaintPreview();
}

void C3DTextDlg::SetTextColor(COLORREF colour)
{
    Model().SetTextColor(colour);
    RepaintPreview();
}

void C3DTextDlg::RepaintPreview()
{
    // update() merely schedules a paint, so several changes in a row can share one redraw.
    m_pPreview->update();
}

std::unique_ptr<C3DTextLayer> C3DTextDlg::TakeNewLayer()
{
    // Hands the layer over, so a second call gives null, as does a call after Cancel or after
    // editing an existing layer.
    return std::move(m_pNewLayer);
}

bool C3DTextDlg::RenderLayer(C3DTextLayer& layer)
{
    // The check box has no handler of its own; its state is read here, at OK, and the same value
    // goes to the render and the stored settings.
    const bool antiAlias = m_pAntiAlias->isChecked();
    if (!RenderText3DLayer(Model(), layer, m_nWidth, m_nHeight, antiAlias))
        return false;
    // Stored only after a successful render, so the recorded settings do not run ahead of the
    // pixels.
    StoreSettingsInLayer(Model(), antiAlias, layer);
    return true;
}

void C3DTextDlg::accept()
{
    bool rendered;
    if (m_pLayer) {
        // The layer is the document's: the render and undo snapshot must
        // not read it meanwhile.
        std::unique_ptr<DocumentEdit> edit = m_pDoc ? std::make_unique<DocumentEdit>(*m_pDoc) : nullptr;
        // The edit ends with this block, before the dialog closes; with no document set, the layer
        // is rendered without one.
        rendered = RenderLayer(*m_pLayer);
    } else {
        auto layer = std::make_unique<C3DTextLayer>();
        // Until it is fully drawn the new layer belongs to this function, so a failure frees it
        // and leaves m_pNewLayer as it was.
        rendered = layer->Create(m_nWidth, m_nHeight, 0, 0) && RenderLayer(*layer);
        if (rendered)
            m_pNewLayer = std::move(layer);
    }
    // A layer that cannot be drawn (no size, no memory, no context) is
    // left as it was, as after Cancel.
    if (!rendered)
        return reject();
    QDialog::accept();
}
