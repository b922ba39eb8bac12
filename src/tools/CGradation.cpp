// A style file may come from anywhere: a record whose counts, positions,
// opacities or name do not fit the object is an archive error, never cut
// into it.

#include "tools/CGradation.h"

#include "platform/Archive.h"
#include "platform/Cp932.h"
#include "platform/ResStrings.h"

#include <QBuffer>

#include <algorithm>

IMPLEMENT_SERIAL(CGradation, CObject, 1)

namespace {

constexpr UINT IDS_STANDARD_STYLE = 130;

int ReadInt(CArchive& ar)
{
    int value = 0;
    ar >> value;
    return value;
}

// Bounds the count before it is used to index the stop arrays, so a bad record throws and nothing
// is written past their end.
int ReadCount(CArchive& ar)
{
    const int count = ReadInt(ar);
    if (count < 0 || count > CGradation::kMaxStops)
        throw CArchiveException(CArchiveException::badSchema);
    return count;
}

void ReadPoint(CArchive& ar, POINT& point)
{
    point.x = ReadInt(ar);
    point.y = ReadInt(ar);
}

} // namespace

// Runs from the background colour at position 0 to the foreground colour at 100, fully opaque
// throughout. A stop's value is a colour in one list and a percentage in the other.
CGradation CGradation::Default(COLORREF background, COLORREF foreground)
{
    CGradation g;
    const std::array<GradientStop, 2> colors{{{background, 0}, {foreground, 100}}};
    const std::array<GradientStop, 2> opacities{{{100, 0}, {100, 100}}};
    g.SetColorStops(colors);
    g.SetOpacityStops(opacities);
    g.m_strName = StandardName();
    return g;
}

QString CGradation::StandardName() { return LoadResString(IDS_STANDARD_STYLE); }

// Too many stops are refused whole, leaving the old stops and count as they were. Entries beyond a
// smaller new count keep old values but are out of use.
BOOL CGradation::SetStops(std::span<const GradientStop> stops, Stops& into, int& count)
{
    if (stops.size() > size_t(kMaxStops))
        return FALSE;
    std::copy(stops.begin(), stops.end(), into.begin());
    count = int(stops.size());
    return TRUE;
}

// Fewer than two opacity stops count as opaque, so a single stop of 50 gives FALSE.
BOOL CGradation::HasTransparency() const
{
    const auto opacities = OpacityStops();
    return opacities.size() >= 2 &&
           std::any_of(opacities.begin(), opacities.end(), [](const GradientStop& s) { return s.value != 100; });
}

QByteArray CGradation::ToBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    // Serialize is not const because it also loads, but its storing branch changes no member.
    const_cast<CGradation*>(this)->Serialize(ar);
    // The archive buffers its output, so it must be flushed before the bytes are returned.
    ar.Flush();
    return bytes;
}

BOOL CGradation::FromBytes(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // Reading into a separate object leaves this one unchanged when the bytes are bad or hold no
    // colour stop.
    CGradation read;
    try {
        CArchive ar(&buffer, CArchive::load);
        read.Serialize(ar);
    } catch (const CException&) {
        return FALSE;
    }
    if (read.m_nColorCount < 1)
        return FALSE;
    *this = read;
    return TRUE;
}

void CGradation::SetName(const QString& name)
{
    QString cut = name;
    // The limit counts CP932 bytes, not characters, because loading refuses longer names. A
    // surrogate pair is removed as a whole, so no half character remains at the end.
    while (ToCp932(cut).size() > kMaxNameBytes)
        cut.chop(cut.size() >= 2 && cut.back().isLowSurrogate() ? 2 : 1);
    m_strName = cut;
}

void CGradation::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // This order is the file format and the loading branch must match it exactly: each count
        // stands apart from its stops, and the end point comes before the start point.
        ar << m_strName << m_nOpacityCount << m_shape.angle << m_nColorCount << m_shape.maxSteps;
        ar << m_shape.centerX << m_shape.centerY;
        ar << m_shape.end.x << m_shape.end.y << m_shape.start.x << m_shape.start.y;
        StoreStops(ar, m_opacities, m_nOpacityCount);
        StoreStops(ar, m_colors, m_nColorCount);
        return;
    }
    // The length is checked on the raw bytes, before they are decoded.
    const QByteArray name = ar.ReadStringBytes();
    if (name.size() > kMaxNameBytes)
        throw CArchiveException(CArchiveException::badSchema);
    const int opacityCount = ReadCount(ar);
    m_shape.angle = ReadInt(ar);
    const int colorCount = ReadCount(ar);
    m_shape.maxSteps = ReadInt(ar);
    m_shape.centerX = ReadInt(ar);
    m_shape.centerY = ReadInt(ar);
    ReadPoint(ar, m_shape.end);
    ReadPoint(ar, m_shape.start);
    LoadStops(ar, m_opacities, opacityCount, 100);
    LoadStops(ar, m_colors, colorCount, 0x00FFFFFF);
    // The counts are taken over only after both lists have loaded, so they do not cover stops that
    // failed to load.
    m_nOpacityCount = opacityCount;
    m_nColorCount = colorCount;
    m_strName = FromCp932(name);
}

// All values of the stops in use, then all their positions.
void CGradation::StoreStops(CArchive& ar, const Stops& stops, int count)
{
    for (int i = 0; i < count; ++i)
        ar << UINT(stops[size_t(i)].value);
    for (int i = 0; i < count; ++i)
        ar << stops[size_t(i)].position;
}

// Reads all values and then all positions, as StoreStops writes them. The limit is 100 for
// opacities and 0x00FFFFFF for colours, so a colour with its top byte set is refused. A throw can
// leave the array partly overwritten, which FromBytes confines to its temporary object.
void CGradation::LoadStops(CArchive& ar, Stops& stops, int count, DWORD maxValue)
{
    for (int i = 0; i < count; ++i) {
        UINT value = 0;
        ar >> value;
        if (value > maxValue)
            throw CArchiveException(CArchiveException::badSchema);
        stops[size_t(i)].value = value;
    }
    for (int i = 0; i < count; ++i) {
        const int position = ReadInt(ar);
        if (position < 0 || position > 100)
            throw CArchiveException(CArchiveException::badSchema);
        stops[size_t(i)].position = position;
    }
}
