/*
 * Checks the conversion between RGB and HSB in whole numbers, then the colour picker's mapping
 * between marker positions and colours. Hue is in degrees and the other components run from 0 to
 * 255. Small value types wrap the functions that write through pointers, so that results can be
 * compared whole. The picker tests place markers for a colour, read the colour back, and compare
 * the field with the strip.
 */
#include "panels/ColorPickerModes.h"
#include "panels/HsbConversion.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct Hsb {
    int h, s, b;
    friend bool operator==(const Hsb&, const Hsb&) = default;
};
struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

Rgb ToRgb(Hsb in)
{
    Rgb out{};
    HSBtoRGB(in.h, in.s, in.b, &out.r, &out.g, &out.b);
    return out;
}

Hsb ToHsb(Rgb in)
{
    Hsb out{};
    RGBtoHSB(in.r, in.g, in.b, &out.h, &out.s, &out.b);
    return out;
}

TEST(HsbConversion, EdgeValuesToRgb)
{
    // Fractions are cut off: hue 359 gives blue 255 / 60 = 4.25, so 4, and hue 61 gives red
    // 250.75, so 250. Hue 360 is accepted and equals 0.
    const std::pair<Hsb, Rgb> cases[] = {
        {{120, 255, 255}, {0, 255, 0}},  {{60, 255, 255}, {255, 255, 0}},   {{0, 0, 200}, {200, 200, 200}},
        {{359, 255, 255}, {255, 0, 4}},  {{360, 255, 255}, {255, 0, 0}},    {{0, 255, 255}, {255, 0, 0}},
        {{240, 255, 255}, {0, 0, 255}},  {{180, 255, 255}, {0, 255, 255}},  {{300, 255, 255}, {255, 0, 255}},
        {{61, 255, 255}, {250, 255, 0}}, {{179, 255, 255}, {0, 255, 250}},  {{30, 255, 0}, {0, 0, 0}},
        {{210, 128, 255}, {127, 191, 255}},
    };
    for (const auto& [hsb, rgb] : cases) {
        EXPECT_EQ(ToRgb(hsb), rgb) << hsb.h << " " << hsb.s << " " << hsb.b;
    }
}

TEST(HsbConversion, EdgeValuesToHsb)
{
    // Greys have no hue and report 0. For (255, 0, 1) the hue is about 359.8 and becomes 359, not
    // 360.
    const std::pair<Rgb, Hsb> cases[] = {
        {{255, 0, 0}, {0, 255, 255}},     {{0, 0, 0}, {0, 0, 0}},         {{128, 128, 128}, {0, 0, 128}},
        {{255, 0, 1}, {359, 255, 255}},   {{0, 255, 0}, {120, 255, 255}}, {{0, 0, 255}, {240, 255, 255}},
        {{255, 255, 255}, {0, 0, 255}},   {{1, 0, 0}, {0, 255, 1}},       {{255, 128, 0}, {30, 255, 255}},
    };
    for (const auto& [rgb, hsb] : cases) {
        EXPECT_EQ(ToHsb(rgb), hsb) << rgb.r << " " << rgb.g << " " << rgb.b;
    }
}

TEST(HsbConversion, PureHuesRoundTripWithinOne)
{
    for (int h = 0; h < 360; ++h) {
        const Hsb back = ToHsb(ToRgb({h, 255, 255}));
        // The difference is not taken around the circle, so hue 359 coming back as 0 would fail.
        EXPECT_LE(std::abs(back.h - h), 1) << h;
        EXPECT_EQ(back.s, 255);
        EXPECT_EQ(back.b, 255);
    }
}

TEST(ColorPickerModes, HueStripEndsBothGiveHueZero)
{
    EXPECT_EQ(PickerValuesAt(PICKER_MODE_HUE, {0, 255, 0}).h, 0);
    EXPECT_EQ(PickerValuesAt(PICKER_MODE_HUE, {255, 255, 0}).h, 0);
    EXPECT_EQ(PickerStripColor(PICKER_MODE_HUE, 0, 0, 255), RGB(255, 0, 0));
}

TEST(ColorPickerModes, MarkersPickTheColourTheyWerePlacedFor)
{
    // The flag tells which half is given: true fills in HSB from RGB, false RGB from HSB. Orange
    // has a hue of about 30.1, kept as 30, so a trip through HSB could lose its exact green of
    // 128; the loop below covers the RGB modes.
    const PickerValues orange = CompletePickerValues({0, 0, 0, 255, 128, 0}, true);
    for (int mode = PICKER_MODE_RED; mode <= PICKER_MODE_BLUE; ++mode) {
        EXPECT_EQ(PickerValuesAt(mode, PickerMarkersFor(mode, orange)), orange) << mode;
    }
    const PickerValues grey = CompletePickerValues({0, 0, 200, 0, 0, 0}, false);
    for (int mode = PICKER_MODE_HUE; mode <= PICKER_MODE_BLUE; ++mode) {
        EXPECT_EQ(PickerValuesAt(mode, PickerMarkersFor(mode, grey)), grey) << mode;
    }
}

TEST(ColorPickerModes, FieldAndStripShowTheMarkedColour)
{
    // The field at its marker and the strip at its row show one colour.
    const PickerMarkers at{40, 100, 30};
    for (int mode = PICKER_MODE_SATURATION; mode <= PICKER_MODE_BLUE; ++mode) {
        EXPECT_EQ(PickerFieldColor(mode, at.x, at.y, at.p), PickerStripColor(mode, at.p, at.x, at.y)) << mode;
    }
    // Components fall as the row numbers rise: row 0 is full and row 255 is none, while x rises to
    // the right.
    EXPECT_EQ(PickerFieldColor(PICKER_MODE_RED, 255, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(PickerFieldColor(PICKER_MODE_BLUE, 0, 255, 255), RGB(0, 0, 0));
    EXPECT_EQ(PickerFieldColor(99, 10, 10, 10), RGB(0, 0, 0));
}

} // namespace
