#pragma once

// Five 256 x 256 tables of a value v seen with coverage a over a grey g,
// T[v * 256 + a] = (g (255 - a) + v a) / 255, for g = 119, 227, 255, 191, 255.

#include "platform/WinTypes.h"

constexpr int kGreyBlendTableCount = 5;
constexpr int kGreyBlendTableSize = 256 * 256;

enum GreyBlendTable : int {
    GREY_TABLE_119 = 0,
    GREY_TABLE_227 = 1,
    GREY_TABLE_255_FIRST = 2,
    GREY_TABLE_191 = 3,
    GREY_TABLE_255 = 4,
};

struct GreyBlendTables {
    BYTE table[kGreyBlendTableCount][kGreyBlendTableSize];
};

// Built on first use, safely from any thread.
const GreyBlendTables& GetGreyBlendTables();

// g_GreyBlendTables[t][v * 256 + a], building the tables on first use.
struct GreyBlendTablesAccess {
    const BYTE* operator[](int table) const { return GetGreyBlendTables().table[table]; }
};
inline constexpr GreyBlendTablesAccess g_GreyBlendTables{};
