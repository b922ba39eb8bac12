/*
 * Tests the font list: how font records become sorted entries, how a face is selected, how items
 * are painted and how keys act on the list. Most behaviour is checked on a small fixed set of
 * records, while the fill test reads the fonts installed on the machine. An entry's text may carry
 * a script name in brackets; the FontRecord stored as item data still gives the bare face and its
 * character set.
 */
#include "panels/CFontComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QStringList Entries(const CFontComboBox& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

// Covers the special cases: a face with two scripts, a face repeated without a script name, a
// vertical face marked by @ and a lower-case name.
const std::vector<FontRecord> kFixture = {
    {"beta", "Western", 0, 2},   {"Alpha", "Western", 0, 2}, {"Alpha", "Greek", 161, 2},
    {"@Gamma", "Japanese", 128, 2}, {"Gamma", "Japanese", 128, 2}, {"Charlie", "", 0, 1},
    {"Charlie", "", 2, 1},
};

TEST(FontComboBox, ListsRepeatedFacesWithTheirScriptsSortedAndWithoutVerticalFaces)
{
    CFontComboBox list;
    list.AddFonts(kFixture);
    // Collation, not code points: "beta" sorts between the capitals. A
    // repeated face without a script name stays bare.
    EXPECT_EQ(Entries(list), (QStringList{"Alpha (Greek)", "Alpha (Western)", "beta", "Charlie", "Charlie", "Gamma"}));
}

TEST(FontComboBox, SelectsByPrefixOrExactlyIgnoringCaseAndKnowsTheBareFace)
{
    CFontComboBox list;
    list.AddFonts(kFixture);

    // A prefix can match several entries; the first in sorted order wins, here the Greek one.
    list.SelectFace("alpha", false);
    EXPECT_EQ(list.GetSelectedFace(), "Alpha (Greek)");
    EXPECT_EQ(list.GetSelectedFaceName(), "Alpha");
    EXPECT_EQ(list.itemData(list.currentIndex()).value<FontRecord>().charSet, 161);

    list.SelectFace("alpha", true);
    EXPECT_EQ(list.currentIndex(), -1) << "exact search wants the whole entry";
    EXPECT_EQ(list.GetSelectedFace(), "");
    list.SelectFace("ALPHA (WESTERN)", true);
    EXPECT_EQ(list.GetSelectedFaceName(), "Alpha");
    list.SelectFace("Delta", false);
    EXPECT_EQ(list.currentIndex(), -1);

    // By face and character set, else by prefix.
    list.SelectFace(QStringLiteral("alpha"), 0);
    // A number as the second argument is a character set and not the exact flag, so 0 picks the
    // Western record.
    EXPECT_EQ(list.GetSelectedFace(), "Alpha (Western)");
    // No Alpha record has character set 128, so the prefix search decides.
    list.SelectFace(QStringLiteral("Alpha"), 128);
    EXPECT_EQ(list.GetSelectedFace(), "Alpha (Greek)");
}

TEST(FontComboBox, FillsWithTheInstalledOutlineFacesKeepingTheShownFace)
{
    CFontComboBox list;
    list.FillFonts(false);
    ASSERT_GT(list.count(), 0);
    for (const QString& text : Entries(list)) {
        EXPECT_FALSE(text.startsWith(u'@')) << text.toStdString();
        const QString face = list.itemData(list.findText(text)).value<FontRecord>().face;
        EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(face)) << text.toStdString();
    }
    // The Japanese faces of text layers; they cover several scripts.
    list.SelectFace("IPAGothic (日本語)", true);
    // The machine must have this font installed; without it there would be no shown face for the
    // refill to keep.
    ASSERT_GE(list.currentIndex(), 0);

    const int entries = list.count();
    // Filling again must neither add the faces a second time nor lose the selection.
    list.FillFonts(true);
    EXPECT_EQ(list.count(), entries);
    EXPECT_EQ(list.GetSelectedFace(), "IPAGothic (日本語)");
}

TEST(FontComboBox, ItemsAreFifteenPixelsHighAndShowTheSignOverTheirGround)
{
    CFontComboBox list;
    list.AddFonts(kFixture);
    EXPECT_EQ(list.view()->sizeHintForRow(0), CFontComboBox::kItemHeight);

    QImage picture(120, 15, QImage::Format_RGB32);
    for (const bool selected : {true, false}) {
        QStyleOptionViewItem option;
        option.rect = picture.rect();
        option.palette.setColor(QPalette::Base, QColor(10, 200, 30));
        option.state = selected ? QStyle::State_Selected : QStyle::State_None;
        // Magenta would show wherever the delegate left a probed pixel unpainted.
        picture.fill(Qt::magenta);
        QPainter painter(&picture);
        list.itemDelegate()->paint(&painter, option, list.model()->index(0, 0));
        painter.end();
        const QColor ground = selected ? QColor(223, 223, 223) : QColor(10, 200, 30);
        EXPECT_EQ(picture.pixelColor(0, 0), ground) << "white of the sign keeps the ground";
        EXPECT_EQ(picture.pixelColor(9, 10), QColor(Qt::black)) << "dark of the sign is drawn";
        EXPECT_EQ(picture.pixelColor(119, 14), ground);
    }
}

TEST(FontComboBox, DownOpensTheClosedListAndTabMovesOn)
{
    QWidget dialog;
    // The layout and both widgets are children of dialog, which deletes them.
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new CFontComboBox(&dialog);
    auto* next = new QLineEdit(&dialog);
    layout->addWidget(list);
    layout->addWidget(next);
    list->AddFonts(kFixture);
    list->setCurrentIndex(0);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    list->setFocus();
    // focusWidget() gives null while no window of the program is active, so the test waits before
    // it sends keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    // A plain QComboBox usually moves its selection on Down; here the key opens the list instead.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(list->view()->isVisible());
    EXPECT_EQ(list->currentIndex(), 0) << "opening the list does not move the selection";
    list->hidePopup();

    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_FALSE(list->view()->isVisible());

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_EQ(list->currentIndex(), 0);
}

} // namespace
