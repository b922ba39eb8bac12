/*
 * Owns the presets through unique_ptr in list order and tracks the current one by index, so edits
 * that shift entries must also settle that index. Deleting reselects through the clamp in
 * SelectBrush, and moving finds the current preset again by its address. Callers get raw pointers,
 * which end with the preset they point to.
 */
#include "tools/BrushPresetList.h"

#include "platform/MessageBox.h"

#include <algorithm>
#include <iterator>

namespace {

struct DefaultBrush {
    const char* name;
    int size;
    int hardness;
};

// The brushes of a first start, in list order.
constexpr DefaultBrush kDefaultBrushes[] = {
    {"1 Pixel Brush", 1, 100},    {"2 Pixels Brush", 2, 100},   {"3 Pixels Brush", 3, 100},
    {"10 Pixels Brush", 10, 100}, {"15 Pixels Brush", 15, 100}, {"5 Pixels Brush", 5, 50},
    {"10 Pixels Brush", 10, 50},  {"15 Pixels Brush", 15, 0},   {"30 Pixels Brush", 30, 50},
    {"50 Pixels Brush", 50, 50},
};

std::unique_ptr<CBrushInfo> MakeDefault(const DefaultBrush& brush)
{
    auto preset = std::make_unique<CBrushInfo>();
    preset->m_strName = QString::fromLatin1(brush.name);
    preset->m_nSize = brush.size;
    preset->m_nHardness = brush.hardness;
    preset->m_nType = 0;
    preset->m_nRoundness = 100;
    preset->m_nAngle = 0;
    preset->m_fSpacing = 0.25f;
    preset->m_bSpacing = TRUE;
    preset->CreateStandardImages(BrushPresetList::kThumbSide, BrushPresetList::kThumbSide);
    return preset;
}

} // namespace

BrushPresetList::BrushPresetList() = default;
BrushPresetList::~BrushPresetList() = default;

CBrushInfo* BrushPresetList::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_presets[size_t(index)].get() : nullptr;
}

int BrushPresetList::SelectBrush(int index)
{
    // The inner max keeps the upper bound from becoming -1 on an empty list, where std::clamp
    // would be undefined; the index is then 0.
    m_nCurrent = std::clamp(index, 0, std::max(GetCount() - 1, 0));
    return m_nCurrent;
}

CBrushInfo* BrushPresetList::GetCurrentBrush() const
{
    CBrushInfo* current = GetAt(m_nCurrent);
    // An index of -1, or one past the end, falls back to the first preset; an empty list gives
    // nullptr.
    return current ? current : GetAt(0);
}

void BrushPresetList::ResetToDefaults()
{
    FreeAll();
    for (const DefaultBrush& brush : kDefaultBrushes)
        m_presets.push_back(MakeDefault(brush));
}

void BrushPresetList::FreeAll()
{
    // m_nCurrent keeps its value here, so it can lie outside the list until the next selection.
    m_presets.clear();
}

void BrushPresetList::AddBrush(std::unique_ptr<CBrushInfo> brush)
{
    if (brush)
        m_presets.push_back(std::move(brush));
}

bool BrushPresetList::DeleteCurrentBrush()
{
    if (GetCount() <= 1) {
        AfxMessageBox(QStringLiteral("1つ以上のﾌﾞﾗｼを登録する必要があります。"), MB_OK);
        return false;
    }
    // Before any selection the first preset is the one in use.
    const int current = std::clamp(m_nCurrent, 0, GetCount() - 1);
    m_presets.erase(m_presets.begin() + current);
    // The same index now names the following preset. With three presets and the last one deleted,
    // 2 is clamped to 1.
    SelectBrush(current);
    return true;
}

bool BrushPresetList::MoveBrush(int from, int to)
{
    if (!GetAt(from) || !GetAt(to) || from == to)
        return false;
    // Rotating moves the owning pointers but not the presets, so this address still identifies the
    // current one afterwards. It is null before a selection, and the index then stays -1.
    CBrushInfo* current = GetAt(m_nCurrent);
    auto first = m_presets.begin();
    // Moving 1 to 3 turns A B C D into A C D B: the entries between shift by one place.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    if (current) {
        const auto found = std::find_if(m_presets.begin(), m_presets.end(),
                                        [current](const auto& preset) { return preset.get() == current; });
        m_nCurrent = int(std::distance(m_presets.begin(), found));
    }
    return true;
}

void ReportLibraryError(UINT stringId)
{
    AfxMessageBox(stringId, MB_OK | MB_ICONSTOP);
}
