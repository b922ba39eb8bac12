/*
 * Lists the installed scalable fonts in a combo box, one entry per face and script, in Japanese
 * sort order. InstalledFonts gathers the records, AddFonts builds the texts and inserts each at
 * its sorted place, and FillFonts then restores the earlier selection. Each entry carries its
 * FontRecord as item data, so the plain face and character set remain available when the text also
 * names the script. A delegate paints the entries with a sign in front.
 */
#include "panels/CFontComboBox.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QFontDatabase>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/Gdi.h"

namespace {

// Ties a Qt writing system to the character set number stored in the record and the name shown in
// brackets.
struct ScriptEntry {
    QFontDatabase::WritingSystem system;
    BYTE charSet;
    const char* name;
};

// The scripts a face can be listed under, as the character sets of the
// font dialogs know them; writing systems outside these add no entry.
const ScriptEntry kScripts[] = {
    {QFontDatabase::Latin, 0, "欧文"},
    {QFontDatabase::Symbol, 2, "記号"},
    {QFontDatabase::Japanese, 128, "日本語"},
    {QFontDatabase::Korean, 129, "ハングル"},
    {QFontDatabase::SimplifiedChinese, 134, "中国語 (簡体字)"},
    {QFontDatabase::TraditionalChinese, 136, "中国語 (繁体字)"},
    {QFontDatabase::Greek, 161, "ギリシャ語"},
    {QFontDatabase::Vietnamese, 163, "ベトナム語"},
    {QFontDatabase::Hebrew, 177, "ヘブライ語"},
    {QFontDatabase::Arabic, 178, "アラビア語"},
    {QFontDatabase::Cyrillic, 204, "キリル言語"},
    {QFontDatabase::Thai, 222, "タイ語"},
};

constexpr int kSignWidth = 16;
constexpr int kSignHeight = 15;
constexpr int kTextLeft = 24;
constexpr int kTextTop = 2;
const QColor kSelectedFill(223, 223, 223);

const QCollator& JapaneseCollator()
{
    // Built at the first call and shared afterwards, since the sorted insertion compares many
    // times per entry.
    static const QCollator collator(QLocale(QLocale::Japanese, QLocale::Japan));
    return collator;
}

class FontItemDelegate : public QStyledItemDelegate {
public:
    // Loads the sign once and cuts it to 16 x 15, so painting an item reads no resource.
    explicit FontItemDelegate(QObject* parent)
        : QStyledItemDelegate(parent),
          m_sign(QImage(QStringLiteral(":/bitmaps/%1.png").arg(CFontComboBox::kSignResource))
                     .copy(0, 0, kSignWidth, kSignHeight))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() < 0)
            return;
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? QBrush(kSelectedFill) : option.palette.base());
        // The sign's white ground keeps the item's colour under it.
        painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter->drawImage(option.rect.topLeft(), m_sign);
        // Under the AND, a white 255 leaves the selected fill at 255 & 223 = 223 and black stays
        // 0. The normal mode has to return before the text, or its colour would be mixed with the
        // ground too.
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter->setPen(selected ? QColor(Qt::black) : option.palette.text().color());
        painter->setFont(option.font);
        const QRect text = option.rect.adjusted(kTextLeft, kTextTop, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Only the width comes from the text; the height is the same for each item.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), CFontComboBox::kItemHeight);
    }

private:
    QImage m_sign;
};

// A face under a second script makes every entry of that face carry its
// script, so the entries can be told apart.
QHash<QString, bool> RepeatedFaces(const std::vector<FontRecord>& records)
{
    // The value is false after a face's first record and true from the second on.
    QHash<QString, bool> repeated;
    for (const FontRecord& r : records) {
        auto it = repeated.find(r.face);
        if (it == repeated.end())
            repeated.insert(r.face, false);
        else
            *it = true;
    }
    return repeated;
}

// Windows marks the variants for vertical writing with a leading @.
bool IsVerticalFace(const QString& face) { return face.startsWith(u'@'); }

} // namespace

CFontComboBox::CFontComboBox(QWidget* parent) : QComboBox(parent)
{
    // The combo box does not take ownership of a delegate; passing it as the parent gets the
    // delegate deleted with it.
    setItemDelegate(new FontItemDelegate(this));
}

void CFontComboBox::FillFonts(bool reset)
{
    // Read before the clearing, which would lose it. The text is looked up as a prefix, so "Arial"
    // also finds an entry that now reads "Arial" with a script after it.
    const QString shown = GetSelectedFace();
    if (reset)
        clear();
    AddFonts(InstalledFonts());
    SelectFace(shown, false);
}

void CFontComboBox::AddFonts(const std::vector<FontRecord>& records)
{
    std::vector<FontRecord> kept;
    for (const FontRecord& r : records) {
        if (!IsVerticalFace(r.face))
            kept.push_back(r);
    }
    // Repeats are counted within this batch, after the vertical faces are gone.
    const QHash<QString, bool> repeated = RepeatedFaces(kept);
    // The first insertion into an empty combo box selects that item and would signal a change. The
    // block ends with this method, so the selection made afterwards by FillFonts can signal.
    const QSignalBlocker quiet(this);
    for (const FontRecord& r : kept) {
        QString text = r.face;
        if (repeated.value(r.face) && !r.script.isEmpty())
            text += QStringLiteral(" (") + r.script + u')';
        // The position search is only right on a list already in this order, so each record goes
        // in at its sorted place, not at the end.
        insertItem(SortedPosition(text), text, QVariant::fromValue(r));
    }
}

int CFontComboBox::SortedPosition(const QString& text) const
{
    // After equal entries, as a sorted list box adds them.
    int low = 0;
    // Halves the range until low is the first entry that sorts after the text. For B in A, B, B,
    // C: mid 2 is equal, so low is 3; mid 3 is greater, so high is 3, and B goes in before C.
    int high = count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (JapaneseCollator().compare(itemText(mid), text) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

QString CFontComboBox::GetSelectedFace() const
{
    // Gives the entry as shown, with any script in brackets; GetSelectedFaceName reads the bare
    // face from the record instead.
    if (currentIndex() >= 0)
        return itemText(currentIndex());
    return isEditable() ? currentText() : QString();
}

QString CFontComboBox::GetSelectedFaceName() const
{
    if (currentIndex() < 0)
        return GetSelectedFace();
    return itemData(currentIndex()).value<FontRecord>().face;
}

// The first hit in list order wins. An empty face is a prefix of any text, so without exact it
// selects the first entry.
void CFontComboBox::SelectFace(const QString& face, bool exact)
{
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i) {
        const QString text = itemText(i);
        const bool hit = exact ? text.compare(face, Qt::CaseInsensitive) == 0
                               : text.startsWith(face, Qt::CaseInsensitive);
        if (hit)
            found = i;
    }
    setCurrentIndex(found);
    // An editable box still shows a face that is not listed. This follows the index change,
    // because selecting nothing empties the edit field.
    if (found < 0 && isEditable())
        setEditText(face);
}

// An integer second argument, a BYTE included, chooses this overload, and a bool chooses the text
// search. If no entry has both the character set and the face, the prefix search decides.
void CFontComboBox::SelectFace(const QString& face, int charSet)
{
    for (int i = 0; i < count(); ++i) {
        const FontRecord record = itemData(i).value<FontRecord>();
        if (record.charSet == charSet && record.face.compare(face, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return;
        }
    }
    SelectFace(face, false);
}

std::vector<FontRecord> CFontComboBox::InstalledFonts()
{
    std::vector<FontRecord> records;
    for (const QString& family : QFontDatabase::families()) {
        // Faces that do not scale smoothly, such as bitmap fonts, are left out.
        if (!QFontDatabase::isSmoothlyScalable(family))
            continue;
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        const BYTE pitch = QFontDatabase::isFixedPitch(family) ? FIXED_PITCH : VARIABLE_PITCH;
        for (const ScriptEntry& s : kScripts) {
            // A family with Latin and Greek yields two records, and one with none of the listed
            // systems yields none and so does not appear.
            if (systems.contains(s.system))
                records.push_back({family, QString::fromUtf8(s.name), s.charSet, pitch});
        }
    }
    return records;
}

void CFontComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    const bool plain = !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
    // With the list closed, a plain arrow opens it instead of changing the selection. Once it is
    // open, or with Alt or Ctrl held, the key takes Qt's usual path; Shift still counts as plain.
    if (arrow && plain && !view()->isVisible()) {
        showPopup();
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
