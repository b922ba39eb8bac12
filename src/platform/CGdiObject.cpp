/*
 * Ends the life of drawing objects and hands out the shared stock ones. DeleteObject clears the
 * description but not the C++ object, which can then be created again.
 */
#include "platform/CGdiObject.h"

#include "platform/CBrush.h"
#include "platform/CFont.h"
#include "platform/CPen.h"

BOOL CGdiObject::DeleteObject()
{
    if (!m_created || m_permanent)
        return FALSE;
    ResetDescription();
    m_created = false;
    return TRUE;
}

namespace {

template <class T>
T* MakeStock(int index)
{
    auto* object = new T;
    object->CreateStockObject(index);
    return object;
}

} // namespace

CGdiObject* CGdiObject::GetStockObject(int index)
{
    // Built once and never freed: contexts keep pointers to them.
    struct Table {
        // Indices that no loop fills stay null, and GetStockObject returns that null for them.
        CGdiObject* objects[DEFAULT_GUI_FONT + 1] = {};
        Table()
        {
            for (int i = WHITE_BRUSH; i <= NULL_BRUSH; ++i)
                objects[i] = MakeStock<CBrush>(i);
            for (int i = WHITE_PEN; i <= NULL_PEN; ++i)
                objects[i] = MakeStock<CPen>(i);
            for (int i : {ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                          SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT})
                objects[i] = MakeStock<CFont>(i);
            // Marked only after creation; from then on DeleteObject refuses these shared objects.
            for (CGdiObject* o : objects)
                if (o)
                    o->MakePermanent();
        }
    };
    // The first call builds the whole table, even if its index is out of range.
    static const Table table;
    if (index < 0 || index > DEFAULT_GUI_FONT)
        return nullptr;
    return table.objects[index];
}
