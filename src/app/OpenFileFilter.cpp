/*
 * Holds two tables of file types and turns them into filter text. OpenFileFilterString joins the
 * open table into one bar-separated string, while FileDialogFilters makes a dialog list from
 * whichever table it is given. Both keep the table's order, so an entry's index is also its place
 * in the result.
 */
#include "app/OpenFileFilter.h"

// The profile stores an index into this table, so reordering entries changes what a saved choice
// selects. The size is fixed here and in the header; with fewer initialisers the last entries
// would hold null pointers.
const OpenFilterEntry kOpenFilterEntries[24] = {
    {"All Formats   (*.*)  ",
     "*.KPT;*.BMP;*.JPG;*.GIF;*.PNG;*.PSD;*.TGA;*.TIF;*.ICO;*.CUR;*.PCX;*.DCX;*.FPX;*.EPS;*.WMF;*.EMF;*.SGI;*.WPG;"
     "*.XWD;*.RAS;*.PCT;*.CLP;*.K3D"},
    {"KPT Files (*.KPT)", "*.KPT"},
    {"BMP Files  (*.BMP)", "*.BMP"},
    {"JPEG Files (*.JPG)", "*.JPG"},
    {"GIF Files (*.GIF)", "*.GIF"},
    {"PNG Files (*.PNG)", "*.PNG"},
    {"PhotoShop Files (*.PSD)", "*.PSD"},
    {"TARGA Files  (*.TGA)", "*.TGA"},
    {"TIFF Files (*.TIF)", "*.TIF"},
    {"ICO Files  (*.ICO)", "*.ICO"},
    {"CUR Files  (*.CUR)", "*.CUR"},
    {"PCX Files  (*.PCX)", "*.PCX"},
    {"DCX Files  (*.DCX)", "*.DCX"},
    {"FPX Files  (*.FPX)", "*.FPX"},
    {"EPS Files  (*.EPS)", "*.EPS"},
    {"WMF Files  (*.WMF)", "*.WMF"},
    {"EMF Files  (*.EMF)", "*.EMF"},
    {"SGI Files  (*.SGI)", "*.SGI"},
    {"WPG Files  (*.WPG)", "*.WPG"},
    {"XWD Files  (*.XWD)", "*.XWD"},
    {"RAS Files  (*.RAS)", "*.RAS"},
    {"PCT Files  (*.PCT)", "*.PCT"},
    {"CLP Files  (*.CLP)", "*.CLP"},
    {"K3D Files  (*.K3D)", "*.K3D"},
};

const OpenFilterEntry kPictureFilterEntries[12] = {
    {"BMP Files  (*.BMP)", "*.BMP"},
    {"AI  Files  (*.AI) ", "*.AI"},
    {"EPS Files  (*.EPS)", "*.EPS"},
    {"JPEG Files (*.JPG)", "*.JPG"},
    {"GIF Files (*.GIF)", "*.GIF"},
    {"PCD Files (*.PCD)", "*.PCD"},
    {"PCX Files  (*.PCX)", "*.PCX"},
    {"PNG Files (*.PNG)", "*.PNG"},
    {"PhotoShop 3.0 Files (*.PSD)", "*.PSD"},
    {"TARGA Files  (*.TGA)", "*.TGA"},
    {"TIFF Files (*.TIF)", "*.TIF"},
    {"WMF Files  (*.WMF)", "*.WMF"},
};

QString OpenFileFilterString()
{
    QString filter;
    for (const OpenFilterEntry& entry : kOpenFilterEntries)
        filter += QString::fromLatin1(entry.description) + u'|' + QString::fromLatin1(entry.patterns) + u'|';
    // Each entry already ends in a bar, so this one makes the closing pair.
    return filter + u'|';
}

QStringList OpenFileDialogFilters()
{
    return FileDialogFilters(kOpenFilterEntries);
}

QStringList FileDialogFilters(std::span<const OpenFilterEntry> entries)
{
    QStringList filters;
    for (const OpenFilterEntry& entry : entries) {
        const QStringList upper = QString::fromLatin1(entry.patterns).split(u';');
        QStringList both = upper;
        // The loop reads upper while both grows, so it never runs over its own additions.
        for (const QString& pattern : upper)
            both << pattern.toLower();
        // Trimming drops the padding at the ends of a description, so "BMP Files  (*.BMP)" becomes
        // "BMP Files  (*.BMP) (*.BMP *.bmp)".
        filters << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(entry.description).trimmed(), both.join(u' '));
    }
    return filters;
}
