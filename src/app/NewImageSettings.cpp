/*
 * Prepares the new-image dialog's starting values and stores its answer in the profile. Size and
 * resolution come from the clipboard image when there is one, otherwise from the last answer,
 * while the background is read from the profile in both cases. Reader and writer share their keys
 * and value kinds, text for sizes and resolution and integers for the rest, so they must change
 * together.
 */
#include "app/NewImageSettings.h"

#include "platform/Numbers.h"
#include "platform/Profile.h"

namespace {

const QString kSection = QStringLiteral("New File");
constexpr int kDefaultResolution = 72;

// A missing key already yields 500 through the caller's default; this covers a key stored with
// empty text.
int SizeFromText(const QString& text) { return text.isEmpty() ? 500 : StrToInt(text); }

void ReadLastAnswer(NewImageSettings& s)
{
    s.width = SizeFromText(GetProfileString(kSection, QStringLiteral("LastImageWidth"), QStringLiteral("500")));
    s.height = SizeFromText(GetProfileString(kSection, QStringLiteral("LastImageHeight"), QStringLiteral("500")));
    s.resolution = StrToInt(GetProfileString(kSection, QStringLiteral("LastImageResolution"), QStringLiteral("72")));
    s.widthUnit = GetProfileInt(kSection, QStringLiteral("LastImageWidthUnit"), 0);
    s.heightUnit = GetProfileInt(kSection, QStringLiteral("LastImageHeightUnit"), 0);
    // The writer spells this key the same way; changing only one of them would lose the stored
    // unit.
    const int resolutionUnit = GetProfileInt(kSection, QStringLiteral("LastImgageResolutionUnit"), 1);
    // A stored 5, for example, becomes 1.
    s.resolutionUnit = resolutionUnit == 0 || resolutionUnit == 1 ? resolutionUnit : 1;
}

} // namespace

NewImageSettings ReadNewImageSettings(int openDocuments, const KitBitmapHandle* clipboardImage)
{
    NewImageSettings s;
    if (clipboardImage) {
        // The units keep the structure's defaults here, not those of the last answer.
        s.width = clipboardImage->Width;
        s.height = clipboardImage->Height;
        s.resolution = clipboardImage->XResolution;
    } else {
        ReadLastAnswer(s);
    }
    if (s.resolution <= 0)
        s.resolution = kDefaultResolution;
    s.background = GetProfileInt(kSection, QStringLiteral("LastImageBackgroundType"), 0);
    // The number follows the open count, so 2 open documents give Photo3.
    s.title = QStringLiteral("Photo%1").arg(openDocuments + 1);
    return s;
}

// The title is not stored, as it is made afresh for each proposal.
void WriteNewImageSettings(const NewImageSettings& s)
{
    WriteProfileString(kSection, QStringLiteral("LastImageWidth"), FormatInt(s.width));
    WriteProfileString(kSection, QStringLiteral("LastImageHeight"), FormatInt(s.height));
    WriteProfileString(kSection, QStringLiteral("LastImageResolution"), FormatInt(s.resolution));
    WriteProfileInt(kSection, QStringLiteral("LastImageWidthUnit"), s.widthUnit);
    WriteProfileInt(kSection, QStringLiteral("LastImageHeightUnit"), s.heightUnit);
    WriteProfileInt(kSection, QStringLiteral("LastImgageResolutionUnit"), s.resolutionUnit);
    WriteProfileInt(kSection, QStringLiteral("LastImageBackgroundType"), s.background);
}
