#pragma once

// A gradient: up to 16 colour stops and 16 opacity stops by position in
// percent, the conic centre and angle, the points of the last drag and a
// name. It is one record of the style file.

#include "kit/KitGradient.h"
#include "platform/CObject.h"
#include "platform/WinTypes.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <span>

class CArchive;

// The drawing parameters besides the stops.
struct GradationShape {
    int maxSteps = 255;          // bands per conic segment, 2 ... 255
    int centerX = 50, centerY = 50;  // conic centre, percent of the area
    int angle = 0;               // whole degrees
    POINT start{};               // press point of the last drag
    POINT end{};                 // release point
};

class CGradation : public CObject {
    DECLARE_SERIAL(CGradation)
public:
    static constexpr int kMaxStops = 16;
    static constexpr int kMaxNameBytes = 255;  // in the file's code page

    CGradation() = default;
    CGradation(const CGradation&) = default;
    CGradation& operator=(const CGradation&) = default;
    ~CGradation() override = default;

    // Background at 0, foreground at 100, opaque, under the standard name.
    static CGradation Default(COLORREF background, COLORREF foreground);
    static QString StandardName();

    void Serialize(CArchive& ar) override;
    // The record alone, as the tool settings keep the tool's gradient.
    QByteArray ToBytes() const;
    // FALSE, and nothing changes, for bytes that are no whole record with a
    // colour stop.
    BOOL FromBytes(const QByteArray& bytes);

    std::span<const GradientStop> ColorStops() const { return {m_colors.data(), size_t(m_nColorCount)}; }
    std::span<const GradientStop> OpacityStops() const { return {m_opacities.data(), size_t(m_nOpacityCount)}; }
    // More than 16 stops: FALSE and nothing changes.
    BOOL SetColorStops(std::span<const GradientStop> stops) { return SetStops(stops, m_colors, m_nColorCount); }
    BOOL SetOpacityStops(std::span<const GradientStop> stops) { return SetStops(stops, m_opacities, m_nOpacityCount); }
    // At least two opacity stops and one of them not 100 %.
    BOOL HasTransparency() const;

    const QString& Name() const { return m_strName; }
    // Cut to the longest whole-character start that fits the name's bytes.
    void SetName(const QString& name);

    GradationShape& Shape() { return m_shape; }
    const GradationShape& Shape() const { return m_shape; }

private:
    using Stops = std::array<GradientStop, kMaxStops>;
    static BOOL SetStops(std::span<const GradientStop> stops, Stops& into, int& count);
    static void StoreStops(CArchive& ar, const Stops& stops, int count);
    static void LoadStops(CArchive& ar, Stops& stops, int count, DWORD maxValue);

    GradationShape m_shape;
    Stops m_colors{};
    int m_nColorCount = 0;
    Stops m_opacities{};
    int m_nOpacityCount = 0;
    QString m_strName;
};
